#pragma once

#include <QByteArray>
#include <QString>

// One synchronous HTTP POST: waits (with a local event loop) for the answer
// or the time-out. "http" and "https" addresses are accepted; an https peer
// is verified against the system's CA store.
namespace Http {

struct Resposta
{
    QByteArray corpo;   // the answer's body; empty when none came
    QString erro;       // the connection or HTTP error, empty on success
    int status = 0;     // the HTTP status, 0 when no answer came
};

// `token`, when not empty, goes in the Authorization header.
Resposta Post(const QString &endereco, const QByteArray &corpo, const QString &token = {},
              int tempoLimiteMs = 30000);

// The maker's library entry as the program calls it: the answer's text, or an
// empty text when no answer came.
QString PostHttp(const QString &endereco, const QString &token, const QString &requisicao,
                 int tempoLimiteMs = 30000);

} // namespace Http
