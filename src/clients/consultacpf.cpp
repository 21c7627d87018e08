/*
 * Builds the SOAP request for one CPF query, posts it and turns the answer into a Resposta. Chamar
 * drives the path: it checks the address, has Envelope write the XML, posts it and hands the body,
 * HTTP status and transport error to LerResposta. No state is kept between calls, and the failures
 * found here come back in `erro` with chamadaOk left false.
 */
#include "clients/consultacpf.h"

#include "platform/http/PostHttp.h"
#include "platform/log/Mascaramento.h"

#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace consultacpf {

namespace {

const QString Soap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// What an operation answers, in the order the result type gives them.
const QStringList ElementosResultado = {QStringLiteral("Documento"),         QStringLiteral("Nome"),
                                        QStringLiteral("NomeMae"),           QStringLiteral("DataNasc"),
                                        QStringLiteral("SituacaoDocumento"), QStringLiteral("TotalOcorrencias"),
                                        QStringLiteral("Mensagem"),          QStringLiteral("Status")};

} // namespace

QString NomeOperacao(Operacao operacao)
{
    switch (operacao) {
    case Operacao::ConsultaSimplesSERASA:
        return QStringLiteral("ConsultaSimplesSERASA");
    case Operacao::ConsultaSinteseCadastralSERASA:
        return QStringLiteral("ConsultaSinteseCadastralSERASA");
    case Operacao::ConsultaDetalhadaSERASA:
        break;
    }
    return QStringLiteral("ConsultaDetalhadaSERASA");
}

QByteArray Envelope(Operacao operacao, const QString &email, const QString &senha, const QString &documento)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    // Declared before Envelope starts, so the declaration lands on that element and both SOAP
    // elements use the soap prefix.
    w.writeNamespace(Soap, QStringLiteral("soap"));
    w.writeStartElement(Soap, QStringLiteral("Envelope"));
    w.writeStartElement(Soap, QStringLiteral("Body"));
    w.writeStartElement(NomeOperacao(operacao));
    // Comes after the operation's start tag and before its first child, so the declaration sits on
    // the operation element and the three text elements inherit it.
    w.writeDefaultNamespace(Namespace);
    w.writeTextElement(QStringLiteral("EMail"), email);
    w.writeTextElement(QStringLiteral("Senha"), senha);
    w.writeTextElement(QStringLiteral("Documento"), documento);
    w.writeEndDocument();
    return xml;
}

QString Resposta::campo(const QString &nome) const
{
    for (const auto &[n, valor] : campos)
        if (n == nome)
            return valor;
    return {};
}

Resposta LerResposta(const QByteArray &corpo, int status, const QString &erroTransporte)
{
    Resposta r;
    r.xml = QString::fromUtf8(corpo);
    // The shallowest text element of each result name; a fault wherever it is.
    QHash<QString, QPair<int, QString>> achados;
    QString falha;
    bool temFalha = false;
    QXmlStreamReader x(corpo);
    int profundidade = 0;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++profundidade;
            const QString nome = x.name().toString();
            if (nome == QLatin1String("Fault")) {
                temFalha = true;
            } else if (nome == QLatin1String("faultstring")) {
                falha = x.readElementText(QXmlStreamReader::SkipChildElements);
                // readElementText has already consumed the matching end tag, so the EndElement
                // branch never lowers the depth for this element.
                --profundidade;
            } else if (ElementosResultado.contains(nome)) {
                const int nivel = profundidade;
                const QString texto = x.readElementText(QXmlStreamReader::SkipChildElements);
                --profundidade;
                // With Nome at depth 5 and again at depth 7, the one at 5 stays; at equal depth
                // the first one read stays, as the comparison is strict.
                if (!achados.contains(nome) || achados.value(nome).first > nivel)
                    achados.insert(nome, {nivel, texto});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --profundidade;
        }
    }
    // Tested before the HTTP status because SOAP 1.1 sends faults with status 500, and the plain
    // status message would hide the faultstring.
    if (temFalha) {
        r.erro = QStringLiteral("O serviço recusou a consulta: ") + falha;
        return r;
    }
    if (!erroTransporte.isEmpty() || status < 200 || status >= 300) {
        r.erro = erroTransporte.isEmpty() ? QStringLiteral("O serviço respondeu HTTP %1").arg(status) : erroTransporte;
        return r;
    }
    // An empty body also makes the reader report an error, but with a 2xx status it counts as a
    // good call without result; other broken XML drops even the fields already read.
    if (x.hasError() && !corpo.trimmed().isEmpty()) {
        r.erro = QStringLiteral("Resposta inválida do serviço: ") + x.errorString();
        return r;
    }
    r.chamadaOk = true;
    for (const QString &nome : ElementosResultado)
        if (achados.contains(nome))
            r.campos.append({nome, achados.value(nome).second});
    return r;
}

Resposta Chamar(const QString &endereco, Operacao operacao, const QString &email, const QString &senha,
                const QString &documento, int tempoLimiteMs)
{
    Resposta r;
    // Refused before the envelope is built, so the password never leaves for such an address.
    if (!Http::EnderecoPermitido(QUrl(endereco))) {
        r.erro = QStringLiteral("Endereço do serviço de consulta de CPF não permitido: ") + endereco;
        return r;
    }
    const Http::Resposta http =
        Http::Post(endereco, Envelope(operacao, email, senha, documento), QByteArrayLiteral("text/xml; charset=utf-8"),
                   {{QByteArrayLiteral("SOAPAction"), (u'"' + Namespace + u'/' + NomeOperacao(operacao) + u'"').toUtf8()}},
                   tempoLimiteMs);
    r = LerResposta(http.corpo, http.status, http.erro);
    // LerResposta does not know the password, so both texts are masked here before the caller sees
    // them.
    r.erro = MascararSegredos(r.erro, {senha});
    r.xml = MascararSegredos(r.xml, {senha});
    return r;
}

} // namespace consultacpf
