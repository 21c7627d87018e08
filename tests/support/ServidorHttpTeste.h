#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on a free 127.0.0.1 port, served by the test's own
// event loop (the synchronous client waits in a local one). It records each
// request and answers from a script: an answer (status, body, content type),
// a stall (reads and never answers) or a drop (closes without a word).
class ServidorHttpTeste : public QObject
{
public:
    struct Requisicao
    {
        QByteArray metodo;
        QByteArray caminho;
        QByteArray cabecalhos;
        QByteArray corpo;
    };

    ServidorHttpTeste();
    ~ServidorHttpTeste() override;

    QString endereco() const;  // "http://127.0.0.1:<porta>"
    quint16 porta() const;

    enum class Modo { Responder, Travar, Derrubar };
    struct Resposta
    {
        QByteArray corpo;
        int status = 200;
        QByteArray tipo = "text/plain";
        Modo modo = Modo::Responder;
    };

    // Answers for the next requests, in order; after them, `respostaPadrao`
    // (or a stall for every request while `travar` is set).
    void responder(const QByteArray &corpo, int status = 200, const QByteArray &tipo = "text/plain")
    {
        m_respostas.append({corpo, status, tipo, Modo::Responder});
    }
    void travarProxima() { m_respostas.append({{}, 0, {}, Modo::Travar}); }
    void derrubarProxima() { m_respostas.append({{}, 0, {}, Modo::Derrubar}); }
    QByteArray respostaPadrao = "OK";
    bool travar = false;

    const QList<Requisicao> &requisicoes() const { return m_requisicoes; }

private:
    void ler(QTcpSocket *socket);

    QTcpServer *m_servidor;
    QList<Resposta> m_respostas;
    QList<Requisicao> m_requisicoes;
};
