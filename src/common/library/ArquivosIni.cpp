/*
 * Reads and writes single INI values and resolves folders from them. The LerGravar functions
 * differ in how they pick the file, then share lerOuGravar, whose padraoOuValor is the default on
 * a read and the text to store on a write. The returning reads wrap them with the read operation,
 * and PastaSistema and the record-limit functions build on those wrappers.
 */
#include "common/library/ArquivosIni.h"

#include "common/library/Instalacao.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Le = QStringLiteral("LE");
const QString Grava = QStringLiteral("GRAVA");

void lerOuGravar(const QString &caminho, const QString &operacao, const QString &secao, const QString &chave,
                 const QString &padraoOuValor, QString &valor)
{
    IniFile ini(caminho);
    if (operacao == Le) {
        const QString lido = ini.readString(secao, chave, padraoOuValor);
        // A key that is present but empty counts as missing, so the default replaces it.
        valor = lido.isEmpty() ? padraoOuValor : lido;
    } else if (operacao == Grava) {
        // A write stores padraoOuValor and leaves valor as the caller passed it.
        ini.writeString(secao, chave, padraoOuValor);
    }
}

QString arquivoPersonalizado(const QString &arquivo)
{
    const QString pasta = PastaPersonalizada();
    // Runs for reads as well as writes, so the user's folder exists before the file is opened.
    QDir().mkpath(pasta);
    // "CONFIGURACAO" becomes "CONFIGURACAO.INI", while "REGISTROS_QTDE.ini" already contains the
    // extension in some case and stays as it is.
    const QString nome = arquivo.toUpper().contains(QStringLiteral(".INI")) ? arquivo : arquivo + QStringLiteral(".INI");
    return pasta + u'/' + nome;
}

// Joins a configured folder and a sub-folder: a folder that already ends with
// a separator takes the sub-folder as it is; a folder written the Windows way
// (backslashes only) keeps a backslash; any other takes "/".
QString juntar(const QString &pasta, const QString &subpasta)
{
    if (pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta + subpasta;
    // "D:\Dados" with "XML" gives "D:\Dados\XML"; "D:/Dados" falls through and gives
    // "D:/Dados/XML".
    if (pasta.contains(u'\\') && !pasta.contains(u'/'))
        return pasta + u'\\' + subpasta;
    return pasta + u'/' + subpasta;
}

bool pastaExiste(const QString &pasta)
{
    return !pasta.trimmed().isEmpty() && QFileInfo(pasta).isDir();
}

} // namespace

QString CaminhoIniSistema()
{
    return Instalacao::PastaExecutavel() + QStringLiteral("/Velquora.ini");
}

QString PastaPersonalizada()
{
    // The folder name takes at most 10 characters of the login: "ADMINISTRADOR" uses "ADMINISTRA".
    // With an empty login, the files go directly into PERSONALIZADO.
    const QString login = Instalacao::LoginUsuarioLogado().left(10);
    const QString base = Instalacao::PastaExecutavel() + QStringLiteral("/PERSONALIZADO");
    return login.isEmpty() ? base : base + u'/' + login;
}

void LerGravarIniSistema(const QString &operacao, const QString &secao, const QString &chave,
                         const QString &padraoOuValor, QString &valor)
{
    lerOuGravar(CaminhoIniSistema(), operacao, secao, chave, padraoOuValor, valor);
}

void LerGravarIniArquivo(const QString &arquivo, const QString &operacao, const QString &secao,
                         const QString &chave, const QString &padraoOuValor, QString &valor)
{
    // A blank path or a missing file ends the call with valor unchanged; this holds for writes
    // too, so no new file is created here.
    if (arquivo.trimmed().isEmpty() || !QFileInfo(arquivo).isFile())
        return;
    lerOuGravar(arquivo, operacao, secao, chave, padraoOuValor, valor);
}

void LerGravarIniPersonalizado(const QString &arquivo, const QString &operacao, const QString &secao,
                               const QString &chave, const QString &padraoOuValor, QString &valor)
{
    lerOuGravar(arquivoPersonalizado(arquivo), operacao, secao, chave, padraoOuValor, valor);
}

QString LerIniSistema(const QString &secao, const QString &chave, const QString &padrao)
{
    QString valor;
    LerGravarIniSistema(Le, secao, chave, padrao, valor);
    return valor;
}

QString LerIniPersonalizado(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao)
{
    QString valor;
    LerGravarIniPersonalizado(arquivo, Le, secao, chave, padrao, valor);
    return valor;
}

void PastaSistema(const QString &subpasta, QString &pasta)
{
    // The trailing "/" makes juntar append the sub-folder without adding a separator.
    const QString exe = Instalacao::PastaExecutavel() + u'/';
    QString base;
    if (Instalacao::ModoInstalacao() != QStringLiteral("INTERNET")) {
        // In this mode the configured folder is used without checking that it exists; the
        // executable's folder serves only when the key is missing or empty.
        base = LerIniSistema(QStringLiteral("INSTALACAO"), QStringLiteral("Caminho"), exe);
    } else {
        // In INTERNET mode the user's own setting comes first, then the program INI, then the
        // executable's folder; either configured folder is passed over unless it exists.
        base = LerIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("INSTALACAO"), QStringLiteral("Caminho"));
        if (!pastaExiste(base)) {
            base = LerIniSistema(QStringLiteral("INSTALACAO"), QStringLiteral("Caminho"));
            if (!pastaExiste(base))
                base = exe;
        }
    }
    pasta = juntar(base, subpasta);
}

void LerLimiteRegistros(const QString &chave, QString &quantidade)
{
    const QString padrao = QStringLiteral("20000");
    const QString lido = LerIniPersonalizado(QStringLiteral("REGISTROS_QTDE.ini"), QStringLiteral("QTDE"), chave, padrao);
    bool ok = false;
    lido.trimmed().toInt(&ok);
    // The conversion only validates: "500" is returned as the text that was read, while "abc" or a
    // number too large for an int gives "20000".
    quantidade = ok ? lido : padrao;
}

void GravarLimiteRegistros(const QString &chave, const QString &quantidade)
{
    QString nada;
    LerGravarIniPersonalizado(QStringLiteral("REGISTROS_QTDE.ini"), Grava, QStringLiteral("QTDE"), chave, quantidade, nada);
}
