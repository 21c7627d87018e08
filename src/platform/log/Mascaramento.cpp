#include "platform/log/Mascaramento.h"

#include <QRegularExpression>

namespace {

const QString Mascara = QStringLiteral("***");

// A name that says its value is secret, as a word or part of a compound
// name (client_secret, senhaCertificado, access-token, X-Api-Key).
const QString NomeSecreto =
    QStringLiteral(R"([\w.-]*(?:senha|password|passwd|passphrase|pwd|token|secret|segredo|api[_-]?key|private[_-]?key|chave[_-]?privada|credential|credencial)[\w.-]*)");

struct Regra
{
    QRegularExpression padrao;
    QString troca;
};

const QList<Regra> &Regras()
{
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QList<Regra> regras = {
        // PEM private keys, whole.
        {QRegularExpression(QStringLiteral(R"(-----BEGIN ([A-Z ]*PRIVATE KEY)-----.*?-----END \1-----)"),
                            QRegularExpression::DotMatchesEverythingOption),
         Mascara},
        // An Authorization header (or member) keeps its scheme only.
        {QRegularExpression(QStringLiteral(R"((authorization"?\s*[:=]\s*"?\s*)(?:(bearer|basic|digest)\s+)?[^\s",;}]+)"), ci),
         QStringLiteral("\\1\\2 ") + Mascara},
        {QRegularExpression(QStringLiteral(R"(\b(bearer)\s+[A-Za-z0-9._~+/=-]+)"), ci), QStringLiteral("\\1 ") + Mascara},
        // JSON members: "senha": "…", "token": 123.
        {QRegularExpression(QStringLiteral(R"(("%1"\s*:\s*)(?:"(?:[^"\\]|\\.)*"|[^\s,}\]]+))").arg(NomeSecreto), ci),
         QStringLiteral("\\1\"") + Mascara + u'"'},
        // XML elements: <Senha>…</Senha>, with or without a prefix.
        {QRegularExpression(QStringLiteral(R"((<((?:\w+:)?%1)(?:\s[^>]*)?>)[^<]*(</\2>))").arg(NomeSecreto), ci),
         QStringLiteral("\\1") + Mascara + QStringLiteral("\\3")},
        // A password inside a URL.
        {QRegularExpression(QStringLiteral(R"((\b[a-z][a-z0-9+.-]*://[^\s:/@]+:)[^\s@/]+@)"), ci),
         QStringLiteral("\\1") + Mascara + u'@'},
        // name=value and name: value (query strings, forms, headers, INI lines).
        {QRegularExpression(QStringLiteral(R"((\b%1\s*[=:]\s*)(?!\s)(?!\*\*\*)[^\s&;,"'<>]+)").arg(NomeSecreto), ci),
         QStringLiteral("\\1") + Mascara},
    };
    return regras;
}

QString EscapeXml(QString texto)
{
    texto.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    return texto;
}

} // namespace

QString MascararSegredos(const QString &texto)
{
    QString resultado = texto;
    for (const Regra &regra : Regras())
        resultado.replace(regra.padrao, regra.troca);
    return resultado;
}

QString MascararSegredos(const QString &texto, const QStringList &segredos)
{
    QString resultado = texto;
    for (const QString &segredo : segredos) {
        if (segredo.isEmpty())
            continue;
        const QString xml = EscapeXml(segredo);
        for (const QString &forma : {segredo, QString::fromLatin1(segredo.toUtf8().toBase64()), xml,
                                     QString(xml).replace(u'"', QStringLiteral("&quot;"))})
            resultado.replace(forma, Mascara);
    }
    return MascararSegredos(resultado);
}
