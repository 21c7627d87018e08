#include "ServidorHttpTeste.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

ServidorHttpTeste::ServidorHttpTeste()
    : m_servidor(new QTcpServer(this))
{
    m_servidor->listen(QHostAddress::LocalHost, 0);
    connect(m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_servidor->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ler(socket); });
        }
    });
}

ServidorHttpTeste::~ServidorHttpTeste() = default;

quint16 ServidorHttpTeste::porta() const
{
    return m_servidor->serverPort();
}

QString ServidorHttpTeste::endereco() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(porta());
}

void ServidorHttpTeste::ler(QTcpSocket *socket)
{
    QByteArray recebido = socket->property("recebido").toByteArray() + socket->readAll();
    socket->setProperty("recebido", recebido);
    const qsizetype fimCabecalho = recebido.indexOf("\r\n\r\n");
    if (fimCabecalho < 0)
        return;
    const QByteArray cabecalhos = recebido.left(fimCabecalho);
    qsizetype tamanho = 0;
    for (const QByteArray &linha : cabecalhos.split('\n'))
        if (linha.toLower().startsWith("content-length:"))
            tamanho = linha.mid(15).trimmed().toLongLong();
    if (recebido.size() < fimCabecalho + 4 + tamanho)
        return;

    const QList<QByteArray> primeira = cabecalhos.left(cabecalhos.indexOf("\r\n")).split(' ');
    m_requisicoes.append({primeira.value(0), primeira.value(1), cabecalhos, recebido.mid(fimCabecalho + 4, tamanho)});
    socket->setProperty("recebido", QByteArray());
    if (travar)
        return;
    const Resposta r = m_respostas.isEmpty() ? Resposta{respostaPadrao} : m_respostas.takeFirst();
    if (r.modo == Modo::Travar)
        return;
    if (r.modo == Modo::Responder)
        socket->write("HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: " + r.tipo + "\r\nContent-Length: "
                      + QByteArray::number(r.corpo.size()) + "\r\nConnection: close\r\n\r\n" + r.corpo);
    socket->disconnectFromHost();
}
