/*
 * Builds the names and folders of bank remittance files and of boleto PDFs, creating folders as
 * needed. Parts taken from settings are refused when they hold path characters, while names of
 * local copies have such characters replaced. CaminhoArquivoRemessa chains the remittance steps:
 * name, dated folder, then a free path. A refused part or a folder that cannot be created throws
 * std::runtime_error.
 */
#include "collection/ArquivosRemessa.h"

#include "boleto/UBoletoTitulo.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Utilitarios.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Tells whether a text is blank, would name another folder or would split into several path
// levels; "a..b" passes, ".." does not.
bool ParteInsegura(const QString &parte)
{
    if (parte.trimmed().isEmpty() || parte == QLatin1String(".") || parte == QLatin1String(".."))
        return true;
    for (const QChar c : parte)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A path part from settings: used as given, or refused.
QString ParteSegura(const QString &parte, const QString &oque)
{
    if (ParteInsegura(parte))
        throw std::runtime_error(
            QStringLiteral("%1 \"%2\" não pode formar o nome de uma pasta ou arquivo de remessa.").arg(oque, parte).toStdString());
    return parte;
}

// A local copy's name: the offending characters become "_".
QString NomeLocal(QString nome)
{
    for (QChar &c : nome)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
    if (nome.trimmed().isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        nome = QStringLiteral("_");
    return nome;
}

QString Dia(const QDate &d) { return d.toString(QStringLiteral("dd")); }

// Compared with the account's whole bank text, so any difference in spelling gives the general
// .TXT naming.
const QString Sicredi = QStringLiteral("748 - Sicredi");
const QString Ailos = QStringLiteral("085 - AILOS");

QString CriarPasta(const QString &pasta)
{
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta).toStdString());
    return pasta;
}

void ConferirDentro(const QString &base, const QString &caminho)
{
    // The slash added at the end keeps /a/rem2 from passing as inside /a/rem; the base itself does
    // not pass either.
    const QString b = QDir::cleanPath(QDir(base).absolutePath()) + u'/';
    if (!QDir::cleanPath(QDir(caminho).absolutePath()).startsWith(b))
        throw std::runtime_error(QStringLiteral("O caminho %1 sai da pasta %2.").arg(caminho, base).toStdString());
}

} // namespace

QString CodigoMesRemessa(const QDate &data)
{
    if (!data.isValid())
        return QStringLiteral("1");
    // One character per month, so October to December take letters: 5 October gives "O", and
    // account 12345 the name 12345O05.CRM at Sicredi.
    switch (data.month()) {
    case 10:
        return QStringLiteral("O");
    case 11:
        return QStringLiteral("N");
    case 12:
        return QStringLiteral("D");
    default:
        return QString::number(data.month());
    }
}

QString NomeArquivoRemessa(const ContaArquivoRemessa &conta, const QDate &hoje)
{
    const QString numero = ParteSegura(conta.numeroConta.trimmed(), QStringLiteral("A conta"));
    if (conta.banco == Sicredi)
        return numero + CodigoMesRemessa(hoje) + Dia(hoje) + QStringLiteral(".CRM");
    // For agreement 1234, account 567 and 9 March 2024 the name is 00012340000056709032024.TXT;
    // longer numbers are not cut.
    if (conta.banco == Ailos)
        return ParteSegura(conta.convenio.trimmed(), QStringLiteral("O convênio")).rightJustified(7, u'0')
               + numero.rightJustified(8, u'0') + hoje.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".TXT");
    return numero + CodigoMesRemessa(hoje) + Dia(hoje) + QStringLiteral(".TXT");
}

QString PastaRemessa(const QString &base, const ContaArquivoRemessa &conta, const QDate &hoje)
{
    QString pasta = base;
    // Both parts are checked while the list is built, before a folder is made. In 2024 account
    // 12345 gives base/748 - Sicredi/12345/24.
    for (const QString &nivel : {ParteSegura(conta.banco, QStringLiteral("O banco")),
                                 ParteSegura(conta.numeroConta, QStringLiteral("A conta")), hoje.toString(QStringLiteral("yy"))}) {
        pasta += u'/' + nivel;
        CriarPasta(pasta);
    }
    ConferirDentro(base, pasta);
    return pasta;
}

QString CaminhoLivreRemessa(const QString &caminho, const QString &banco)
{
    QString livre = caminho;
    // Each try starts from `caminho` again, so suffixes do not pile up. At Sicredi X.CRM becomes
    // X.RM2, then X.RM3, the dot being kept; elsewhere X.TXT becomes X_2.TXT. The fixed cuts rely
    // on three-letter extensions.
    for (int n = 2; QFileInfo::exists(livre); ++n)
        livre = banco == Sicredi ? caminho.chopped(3) + QStringLiteral("RM") + QString::number(n)
                                 : caminho.chopped(4) + u'_' + QString::number(n) + QStringLiteral(".TXT");
    return livre;
}

QString CaminhoArquivoRemessa(const QString &base, const ContaArquivoRemessa &conta, const QDate &hoje)
{
    // Comes before the folder so that a bad account or agreement is refused with nothing created
    // on disk.
    const QString nome = NomeArquivoRemessa(conta, hoje);
    const QString pasta = PastaRemessa(base, conta, hoje);
    return CaminhoLivreRemessa(pasta + u'/' + nome, conta.banco);
}

QString PastaBaseRemessas()
{
    QString pasta;
    PastaSistema(QStringLiteral("Cobranca"), pasta);
    return pasta;
}

QStringList RemessasNaoConcluidas(const QString &base)
{
    QStringList arquivos;
    QDirIterator i(base, {QStringLiteral("*.parcial")}, QDir::Files, QDirIterator::Subdirectories);
    while (i.hasNext())
        arquivos << i.next();
    // The iterator promises no order, so sorting keeps the list stable between calls.
    arquivos.sort();
    return arquivos;
}

QString PastaEmailBoletos(const QString &nomeImobiliaria, const QString &usuario)
{
    const QString pasta = PastaTrabalhoUsuario(nomeImobiliaria, usuario, QStringLiteral("email/"));
    CriarPasta(pasta);
    ConferirDentro(PastaTemporaria(), pasta);
    return pasta;
}

QString NomeArquivoLocal(const QString &nome) { return NomeLocal(nome); }

QString NomePdfBoleto(const QString &numeroDocumento)
{
    // Cleaned as a whole: document 12/3 gives BOLETO12_3.PDF.
    return NomeLocal(QStringLiteral("BOLETO") + numeroDocumento.trimmed() + QStringLiteral(".PDF"));
}

QString NomePdfBoletoConta(const QDate &mes, const QString &nossoNumero)
{
    return NomeLocal(QStringLiteral("CR - BOLETO") + mes.toString(QStringLiteral("yyyyMM")) + u'-' + nossoNumero.trimmed() +
                     QStringLiteral(".PDF"));
}

QString NomePdfPixapay(bool pixCobranca, const QString &cobranca)
{
    return NomeLocal((pixCobranca ? QStringLiteral("PixapayPixCobranca") : QStringLiteral("PixapayBoleto")) + cobranca.trimmed()
                     + QStringLiteral(".PDF"));
}

QString PastaPdfPixapay(const QString &pastaExecutavel, bool pixCobranca)
{
    return CriarPasta(QDir(pastaExecutavel).filePath(pixCobranca ? QStringLiteral("Pixapay/PixCobranca/")
                                                                 : QStringLiteral("Pixapay/PixBoleto/")));
}

QString NomeDownloadPdfPixapay(const QString &link)
{
    // A link shorter than 18 characters is used whole; slashes in the part taken become "_".
    return NomeLocal(link.right(18));
}

TLayoutNN LayoutNossoNumero(const QString &texto)
{
    static const struct
    {
        const char *codigo;
        TLayoutNN layout;
    } layouts[] = {{"lnC4_N7", lnC4_N7}, {"lnC6_N5", lnC6_N5}, {"lnC7_N10", lnC7_N10}, {"lnLIVRE", lnLIVRE},
                   {"lnN11", lnN11},     {"lnN16", lnN16},     {"lnN17", lnN17}};
    const qsizetype traco = texto.indexOf(u'-');
    // Expects a blank before the dash: in "lnN11 - x" the dash is at 6, so left(5) gives "lnN11".
    // Without a usable dash the code is empty, matches nothing and falls to lnC7_N10.
    const QString codigo = traco >= 2 ? texto.left(traco - 1) : QString();
    for (const auto &l : layouts)
        if (codigo == QLatin1String(l.codigo))
            return l.layout;
    return lnC7_N10;
}

void AplicarLayoutNossoNumero(TBoletoTitulo &titulo, const QString &texto)
{
    titulo.LayoutNN = LayoutNossoNumero(texto);
}
