/*
 * Accepts connections on a loopback port, gathers each request until it is whole, records it and
 * picks an answer. Bytes flow from the socket into a buffer kept as a property of that socket,
 * then into the request list, and the chosen answer is sent at once or from a timer. Everything
 * runs on the event loop of the thread that owns the server, so a client that blocks that thread
 * without running a loop would wait in vain.
 */
#include "ServidorHttpTeste.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// One certificate per test run, for 127.0.0.1.
const QTemporaryDir &PastaCertificado()
{
    static QTemporaryDir pasta;
    // The static initialiser runs openssl once per process, and later calls reuse its files. When
    // openssl fails they are absent, and reading them gives empty bytes.
    static const bool feito = [] {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-keyout"),
                       pasta.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       pasta.filePath(QStringLiteral("cert.pem")), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }();
    Q_UNUSED(feito);
    return pasta;
}

QByteArray Ler(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

QByteArray ServidorHttpTeste::Requisicao::cabecalho(const QByteArray &nome) const
{
    // The colon is part of the search, so "Accept" does not match "Accept-Encoding". The first
    // match wins, and trimming drops the CR that splitting at LF leaves.
    const QByteArray procurado = nome.toLower() + ':';
    for (const QByteArray &linhaCab : cabecalhos.split('\n'))
        if (linhaCab.toLower().startsWith(procurado))
            return linhaCab.mid(procurado.size()).trimmed();
    return {};
}

QString ServidorHttpTeste::Certificado()
{
    return PastaCertificado().filePath(QStringLiteral("cert.pem"));
}

ServidorHttpTeste::ServidorHttpTeste(bool tls)
    : m_tls(tls)
{
    if (tls) {
        auto *servidor = new QSslServer(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(Ler(Certificado())));
        // The key type has to match the elliptic curve key that openssl was asked for.
        config.setPrivateKey(QSslKey(Ler(PastaCertificado().filePath(QStringLiteral("key.pem"))), QSsl::Ec));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        servidor->setSslConfiguration(config);
        m_servidor = servidor;
    } else {
        m_servidor = new QTcpServer(this);
    }
    aceitar();
}

ServidorHttpTeste::ServidorHttpTeste(const QSslConfiguration &tls)
    : m_tls(true)
{
    auto *servidor = new QSslServer(this);
    servidor->setSslConfiguration(tls);
    m_servidor = servidor;
    aceitar();
}

void ServidorHttpTeste::aceitar()
{
    m_servidor->listen(QHostAddress::LocalHost, 0);
    connect(m_servidor, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_servidor->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ler(socket); });
            // Data may have arrived before readyRead was connected, and no further signal need
            // come for it.
            if (socket->bytesAvailable() > 0)
                ler(socket);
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
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(porta());
}

void ServidorHttpTeste::ler(QTcpSocket *socket)
{
    // A request can arrive in several pieces, so each call joins the new bytes to those kept on
    // the socket.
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
    // The 4 is the blank line's CR LF CR LF. With 100 bytes of headers and a Content-Length of 20,
    // nothing happens before 124 bytes are in. Without that header the body counts as empty.
    if (recebido.size() < fimCabecalho + 4 + tamanho)
        return;

    const QByteArray linha = cabecalhos.left(cabecalhos.indexOf("\r\n"));
    const QList<QByteArray> partes = linha.split(' ');
    const Requisicao requisicao{partes.value(0), partes.value(1), linha, cabecalhos, recebido.mid(fimCabecalho + 4, tamanho)};
    m_requisicoes.append(requisicao);
    socket->setProperty("recebido", QByteArray());
    // The request is already recorded, so a test can still see what was asked while all answers
    // are withheld.
    if (travar)
        return;
    Resposta r;
    if (!m_respostas.isEmpty())
        r = m_respostas.takeFirst();
    else if (atender)
        r = atender(requisicao);
    else
        r = Resposta{respostaPadrao};
    if (r.atrasoMs > 0) {
        // The client may hang up during the delay; the pointer turns null when the socket is
        // destroyed, and the answer is dropped.
        QPointer<QTcpSocket> alvo(socket);
        QTimer::singleShot(r.atrasoMs, this, [this, alvo, r] {
            if (alvo)
                enviar(alvo, r);
        });
        return;
    }
    enviar(socket, r);
}

void ServidorHttpTeste::enviar(QTcpSocket *socket, const Resposta &r)
{
    switch (r.modo) {
    case Modo::Travar:
        // The connection stays open and silent, so the client runs into its own timeout.
        return;
    case Modo::Derrubar:
        socket->disconnectFromHost();
        return;
    case Modo::Responder:
        socket->write("HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: " + r.tipo + "\r\nContent-Length: "
                      + QByteArray::number(r.corpo.size()) + "\r\nConnection: close\r\n\r\n" + r.corpo);
        // Closing this way first sends what is still waiting to be written.
        socket->disconnectFromHost();
        return;
    case Modo::Gotejar: {
        // Never quiet for long, never done.
        socket->write("HTTP/1.1 200 X\r\nContent-Type: application/json\r\nContent-Length: 1000000\r\n\r\n{");
        // The timer belongs to the socket and goes with it. One byte each 20 ms is 50 a second, so
        // the promised 1000000 bytes would take over five hours, while a limit on silence alone is
        // never reached.
        auto *gota = new QTimer(socket);
        connect(gota, &QTimer::timeout, socket, [socket] {
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write(" ");
        });
        gota->start(20);
        return;
    }
    }
}
