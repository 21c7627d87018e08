#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QUrl;

// Synchronous HTTP calls: each waits (with a local event loop) for the answer
// or the time-out. "http" and "https" addresses are accepted; an https peer
// is always verified against the system's CA store (no call turns that off).
namespace Http {

struct Resposta
{
    QByteArray corpo;        // the answer's body; empty when none came
    QByteArray tipoConteudo; // its Content-Type header
    QString erro;            // the connection or HTTP error, empty on success
    int status = 0;          // the HTTP status, 0 when no answer came
};

// Further request headers, name and value.
using Cabecalhos = QList<QPair<QByteArray, QByteArray>>;

// A POST of `corpo` with its content type and further headers.
Resposta Post(const QString &endereco, const QByteArray &corpo, const QByteArray &tipoConteudo, const Cabecalhos &cabecalhos,
              int tempoLimiteMs = 30000);
// A JSON POST; `token`, when not empty, goes in the Authorization header.
Resposta Post(const QString &endereco, const QByteArray &corpo, const QString &token = {},
              int tempoLimiteMs = 30000);
Resposta Get(const QUrl &endereco, int tempoLimiteMs = 30000);

// The maker's library entry as the program calls it: the answer's text, or an
// empty text when no answer came.
QString PostHttp(const QString &endereco, const QString &token, const QString &requisicao,
                 int tempoLimiteMs = 30000);

// Whether a public service may be called at this address: https, or plain
// http only to this machine's loopback (a local test server).
bool EnderecoPermitido(const QUrl &endereco);

// The body as text: the charset the answer names, else UTF-8, else (bytes
// that are no UTF-8) Latin-1, as older services answer.
QString TextoResposta(const Resposta &resposta);

} // namespace Http
