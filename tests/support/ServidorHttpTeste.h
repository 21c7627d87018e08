#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;

// A small HTTP server on a free 127.0.0.1 port, plain or over TLS with a
// certificate made for this run (openssl), served by the test's own event
// loop (the synchronous client waits in a local one). It records each
// request and answers from a script, else through `atender`: an answer
// (status, body, content type, at once or after a delay), a stall (reads and
// never answers), a drop (closes without a word) or a trickle (a long body
// sent a byte at a time, never finished).
class ServidorHttpTeste : public QObject
{
public:
    struct Requisicao
    {
        QByteArray metodo;
        QByteArray caminho;
        QByteArray linha;       // the raw request line
        QByteArray cabecalhos;  // the request line and the headers, raw
        QByteArray corpo;
        // A header's value (the name without regard to case), empty when absent.
        QByteArray cabecalho(const QByteArray &nome) const;
    };

    explicit ServidorHttpTeste(bool tls = false);
    // Over TLS with a configuration of the caller's (its own certificate, a
    // client certificate required).
    explicit ServidorHttpTeste(const QSslConfiguration &tls);
    ~ServidorHttpTeste() override;

    QString endereco() const;  // "http://127.0.0.1:<porta>" or "https://…"
    quint16 porta() const;
    // The per-run certificate (PEM) the TLS server presents; a client trusts
    // the server by taking it as its CA file.
    static QString Certificado();

    enum class Modo { Responder, Travar, Derrubar, Gotejar };
    struct Resposta
    {
        QByteArray corpo;
        int status = 200;
        QByteArray tipo = "text/plain";
        Modo modo = Modo::Responder;
        int atrasoMs = 0;  // the answer leaves this long after the request came
    };

    // Answers for the next requests, in order; after them `atender` when set,
    // else `respostaPadrao` (or a stall for every request while `travar` is set).
    void responder(const QByteArray &corpo, int status = 200, const QByteArray &tipo = "text/plain")
    {
        m_respostas.append({corpo, status, tipo, Modo::Responder});
    }
    void programar(const Resposta &resposta) { m_respostas.append(resposta); }
    void travarProxima() { m_respostas.append({{}, 0, {}, Modo::Travar}); }
    void derrubarProxima() { m_respostas.append({{}, 0, {}, Modo::Derrubar}); }
    std::function<Resposta(const Requisicao &)> atender;
    QByteArray respostaPadrao = "OK";
    bool travar = false;

    const QList<Requisicao> &requisicoes() const { return m_requisicoes; }

private:
    void aceitar();
    void ler(QTcpSocket *socket);
    void enviar(QTcpSocket *socket, const Resposta &r);

    QTcpServer *m_servidor;
    bool m_tls;
    QList<Resposta> m_respostas;
    QList<Requisicao> m_requisicoes;
};
