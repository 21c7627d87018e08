#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on a free 127.0.0.1 port, served by the test's own
// event loop (the synchronous client waits in a local one). It records each
// request and answers from a script; a stalling server reads and never answers.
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

    // Answers for the next requests, in order; after them, `respostaPadrao`.
    void responder(const QByteArray &corpo, int status = 200) { m_respostas.append({corpo, status}); }
    QByteArray respostaPadrao = "OK";
    bool travar = false;

    const QList<Requisicao> &requisicoes() const { return m_requisicoes; }

private:
    void ler(QTcpSocket *socket);

    QTcpServer *m_servidor;
    QList<std::pair<QByteArray, int>> m_respostas;
    QList<Requisicao> m_requisicoes;
};
