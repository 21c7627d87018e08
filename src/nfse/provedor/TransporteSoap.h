#pragma once

#include "platform/http/PostHttp.h"

#include <QByteArray>
#include <QString>

// A SOAP call over libcurl with the agency's client certificate, handed from
// memory (the key never reaches a file). The peer is always verified: the
// system's store plus, when set, a CA file (municipal chains outside the
// store); no setting turns verification off. Only https, or plain http to
// this machine's loopback, is called.
struct PedidoSoap
{
    QByteArray endereco;
    QByteArray acao;      // SOAPAction (1.1) or the action parameter (1.2)
    QByteArray envelope;  // the whole SOAP envelope
    bool soap12 = false;
    QByteArray certificadoPem;  // client certificate (and chain)
    QByteArray chavePem;        // its key: secret
    QString arquivoCa;
    QString proxyHost;
    int proxyPorta = 0;
    QString proxyUsuario;
    QString proxySenha;  // secret
    int limiteConexaoMs = 15000;
    int limiteInatividadeMs = 30000;
    int limiteTotalMs = 120000;
};

// Blocks the calling thread until the answer or a limit; the result carries
// Http's failure kinds.
Http::Resposta EnviarSoap(const PedidoSoap &pedido);
// The same on a worker thread while the caller's event loop keeps the windows
// painted (user input excluded).
Http::Resposta EnviarSoapAguardando(const PedidoSoap &pedido);

// The envelope of an ABRASF 2.04 operation: header and data messages as text
// (escaped) inside the operation element.
QByteArray EnvelopeAbrasf(const QByteArray &operacao, const QByteArray &cabecalho, const QByteArray &dados, bool soap12);
// The header message of version 2.04.
QByteArray CabecalhoAbrasf();
