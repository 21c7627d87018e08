#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QUrl;

// Synchronous HTTP calls: each waits (with a local event loop) for the answer
// or one of its limits. "http" and "https" addresses are accepted; an https
// peer is always verified (the system's CA store, plus an optional CA file)
// and no call turns that off.
namespace Http {

enum class Metodo { Get, Post, Delete };

// Why no usable answer came. `Status` is an answer whose HTTP status is not
// 2xx: its body is still there.
enum class Falha {
    Nenhuma,
    Endereco,         // not an http(s) address
    Conexao,          // refused, unknown host, unreachable
    Certificado,      // the TLS peer could not be verified
    TempoConexao,     // no connection within the connect limit
    TempoInatividade, // connected, then silent past the inactivity limit
    TempoTotal,       // the whole exchange outlasted the overall limit
    Transporte,       // the connection broke (dropped, reset)
    Status,
};

struct Resposta
{
    QByteArray corpo;        // the answer's body; empty when none came
    QByteArray tipoConteudo; // its Content-Type header
    QString erro;            // the connection or HTTP error, empty on success
    int status = 0;          // the HTTP status, 0 when no answer came
    Falha falha = Falha::Nenhuma;
};

// Further request headers, name and value.
using Cabecalhos = QList<QPair<QByteArray, QByteArray>>;

struct Pedido
{
    Metodo metodo = Metodo::Get;
    // Sent as built: nothing in it is encoded again or decoded.
    QByteArray endereco;
    Cabecalhos cabecalhos;
    QByteArray corpo;           // POST only
    QByteArray tipoConteudo;    // POST only
    int limiteConexaoMs = 15000;
    int limiteInatividadeMs = 30000;
    int limiteTotalMs = 120000;
    // Certificates trusted besides the system's (a test server's own).
    QString arquivoCa;
};

// The one request routine every call below goes through: HTTP/1.1 on a
// connection of its own, the request sent once (a broken connection is
// reported, never resent behind the caller's back), redirects not followed.
Resposta Enviar(const Pedido &pedido);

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
