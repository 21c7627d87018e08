/*
 * Independent helpers for random text, one contract query, scratch files and folders, the
 * machine's address, the version and heap memory, with no state kept here between calls.
 * GravaSQLTemp writes through gravar, first beside the executable and then in the user's folder;
 * PastaTrabalhoUsuario extends PastaTemporaria, and VersaoPrograma formats the numbers from
 * VersaoArquivo. The two scratch-folder functions only compose a path and create nothing on disk.
 */
#include "common/library/Utilitarios.h"

#include "common/library/ArquivosIni.h"
#include "common/data/BancoPrincipal.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "platform/data/SqlQuery.h"

#include <QDir>
#include <QHostAddress>
#include <QLibraryInfo>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QSaveFile>

#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The pools are joined before drawing, so a larger pool weighs more: with lower case and digits,
// 10 of the 16 characters are digits. A chosen pool may still be absent from a short result.
QString GeraTextoAleatorio(int tamanho, bool minusculas, bool maiusculas, bool digitos)
{
    QString caracteres;
    if (minusculas)
        caracteres += QStringLiteral("abcdef");
    if (maiusculas)
        caracteres += QStringLiteral("ABCDEF");
    if (digitos)
        caracteres += QStringLiteral("1234567890");
    QString texto;
    // An empty pool has no valid index to draw, so it must leave before the loop.
    if (caracteres.isEmpty())
        return texto;
    QRandomGenerator *aleatorio = QRandomGenerator::system();
    for (int i = 0; i < tamanho; ++i)
        texto += caracteres.at(aleatorio->bounded(int(caracteres.size())));
    return texto;
}

// Any stored end date counts, even a future one, since it is not compared with today. A null date
// reads as empty text and gives false.
bool LocacaoEncerrada(int codigoLocacao)
{
    SqlQuery q(BancoPrincipal());
    q.setSql(QStringLiteral("SELECT LO_DATAFIMLOCACAO FROM LOCACOES WHERE LO_CODIGO = :LO_CODIGO"));
    q.setParam(QStringLiteral("LO_CODIGO"), codigoLocacao);
    q.open();
    return !q.eof() && !q.value(0).toString().isEmpty();
}

namespace {

bool gravar(const QString &caminho, const QByteArray &conteudo, QString &erro)
{
    // QSaveFile replaces the target only at commit, so a failed write leaves the previous file
    // whole.
    QSaveFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(conteudo) == conteudo.size() && arquivo.commit())
        return true;
    erro = arquivo.errorString();
    return false;
}

} // namespace

QString GravaSQLTemp(const QString &texto)
{
    const QString nome = QStringLiteral("SQL_Temp.txt");
    const QByteArray conteudo = (texto + u'\n').toUtf8();
    QString erro;
    const QString beiraExecutavel = Instalacao::PastaExecutavel() + u'/' + nome;
    if (gravar(beiraExecutavel, conteudo, erro))
        return beiraExecutavel;
    const QString pastaUsuario = PastaPersonalizada();
    const QString doUsuario = pastaUsuario + u'/' + nome;
    if (QDir().mkpath(pastaUsuario) && gravar(doUsuario, conteudo, erro))
        return doUsuario;
    throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(doUsuario, erro).toStdString());
}

QString PastaTemporaria()
{
    return QDir::tempPath() + QStringLiteral("/Velq/Temp/");
}

QString PastaTrabalhoUsuario(const QString &agencia, const QString &usuario, const QString &subpasta)
{
    // Separators become "_", and a name that ends up empty, "." or ".." becomes "_" too, so
    // neither name can add or climb a folder level.
    const auto seguro = [](const QString &nome) {
        QString s = AjustaNomeArquivo(nome).trimmed();
        s.replace(u'/', u'_').replace(u'\\', u'_');
        return s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..") ? QStringLiteral("_") : s;
    };
    return PastaTemporaria() + seguro(agencia) + u'/' + seguro(usuario) + u'/' + subpasta;
}

QString IPLocal()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    // With several suitable addresses, the order in which the system lists the interfaces decides.
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entrada : interface.addressEntries()) {
            const QHostAddress ip = entrada.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return {};
}

void VersaoArquivo(int &maior, int &menor, int &revisao, int &compilacao)
{
    maior = VELQ_VERSAO_MAIOR;
    menor = VELQ_VERSAO_MENOR;
    revisao = VELQ_VERSAO_REVISAO;
    compilacao = VELQ_VERSAO_COMPILACAO;
}

QString VersaoPrograma()
{
    int maior = 0, menor = 0, revisao = 0, compilacao = 0;
    VersaoArquivo(maior, menor, revisao, compilacao);
    return QStringLiteral("%1.%2.%3.%4").arg(maior).arg(menor).arg(revisao).arg(compilacao);
}

QString DiretorioSistema()
{
    return QLibraryInfo::path(QLibraryInfo::LibrariesPath);
}

void LiberaMemoria()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool TemAtributo(quint32 valor, quint32 mascara)
{
    // Comparing with the mask demands all its bits: value 5 with mask 6 shares only bit 4 and
    // gives false. A zero mask gives true.
    return (valor & mascara) == mascara;
}
