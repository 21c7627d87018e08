#pragma once

#include "platform/http/PostHttp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

class ConfiguracaoNFSe;

// The own-layout municipality (city code "0008233"): small XML files of its
// provider's own layout, uploaded as a multipart form, and its reply. No
// widgets here.

// The provider's city number: the seven-character code without its leading
// zeros ("0008233" → "8233").
QString CidadeIPM(const QString &codigoMunicipio);

// The invoice file of an NFSE row (`nota`, columns by name) and its NFSE_ITEM
// rows in item order; `cancelamento` adds the number and the situation "C"
// at the start of `nf`. One element per line, CR LF, ISO-8859-1 (characters
// beyond it as character references); "&", "<" and ">" escaped in values.
QByteArray XmlNotaIPM(const QVariantMap &nota, const QList<QVariantMap> &itens, const ConfiguracaoNFSe &configuracao, bool cancelamento);
// The query file: the note's verification code.
QByteArray XmlConsultaIPM(const QVariantMap &nota);

// "velquoraIPM_" + `meio` + the date and time as ddMMyyyyHHmmss + ".xml"
// (`meio`: "1_" for the first invoice of a run, "" for a cancellation,
// "CONSULTA_" for a query).
QString NomeArquivoIPM(const QString &meio, const QDateTime &quando);
// The file written whole under NC_PASTAARQUIVOS (empty: "NFSE" beside the
// executable); its path, or empty with `erro`.
QString GravarArquivoIPM(const ConfiguracaoNFSe &configuracao, const QString &nome, const QByteArray &conteudo, QString *erro);

// The provider's answer.
struct RespostaIPM
{
    bool legivel = false;  // well-formed XML
    bool aceita = false;   // "<codigo>00001 - Sucesso</codigo>"
    QString numero, dataHora, arquivo, codigoVerificacao, link, situacao;
    QString texto;         // the answer as text, for the "Comunicação" pages
};
RespostaIPM LerRespostaIPM(const QByteArray &corpo);

// Why the note's link (`link_nfse`) is neither stored nor opened: only an
// http or https address is; empty when it is one (or there is none).
QString ProblemaLinkNFSe(const QString &link);

// The form the upload posts: "login", "senha", "cidade", then the file as
// "f1" ("plain/text").
struct FormularioIPM
{
    QByteArray corpo;
    QByteArray tipoConteudo;  // multipart/form-data with its boundary
};
FormularioIPM MontarFormularioIPM(const QString &login, const QString &senha, const QString &cidade, const QString &nomeArquivo,
                                  const QByteArray &conteudo);

// The upload address: [NFSE] EnderecoIPM of Velquora.ini (the provider's
// host, https; plain http only to this machine) with the fixed path and query.
QString EnderecoUploadIPM();

struct EnvioIPM
{
    Http::Resposta http;
    RespostaIPM resposta;
    QString erro;  // no usable answer (address, connection, status); never the password
};
// Uploads `arquivo` with the agency's web-service login.
EnvioIPM EnviarArquivoIPM(const ConfiguracaoNFSe &configuracao, const QString &arquivo);
