/*
 * Carries out HTTP/1.1 requests directly over a socket and waits for each answer in a local event
 * loop. The Post, Get and PostHttp helpers fill a Pedido and pass it, directly or through one
 * another, to Enviar, which checks the address and runs a Troca. There, socket and timer signals
 * feed the parser until encerrar or concluir sets m_fim, the flag that lets the first outcome win,
 * and resultado turns the final state into a Resposta. EnderecoPermitido and TextoResposta stand
 * apart from that path, for use before and after a call.
 */
#include "platform/http/PostHttp.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace Http {
namespace {

bool EsquemaWeb(const QUrl &url)
{
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

// The address as built: strict parsing keeps every escape as it stands;
// only bytes a URL cannot carry raw (a blank, a quote) fall back to the
// tolerant reading, which escapes them.
QUrl UrlExata(const QByteArray &endereco)
{
    // The parsed form supplies only scheme, host and port; the path and query sent are cut from
    // the original bytes by Alvo.
    QUrl url = QUrl::fromEncoded(endereco, QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl::fromEncoded(endereco, QUrl::TolerantMode);
    return url;
}

// The request target: the address's own bytes after the authority, without
// the fragment; only bytes a request line cannot carry are escaped.
QByteArray Alvo(const QByteArray &endereco)
{
    const qsizetype autoridade = endereco.indexOf("://") + 3;
    qsizetype inicio = autoridade;
    while (inicio < endereco.size() && endereco.at(inicio) != '/' && endereco.at(inicio) != '?' && endereco.at(inicio) != '#')
        ++inicio;
    QByteArray alvo = endereco.mid(inicio);
    const qsizetype fragmento = alvo.indexOf('#');
    if (fragmento >= 0)
        alvo.truncate(fragmento);
    if (alvo.isEmpty() || alvo.startsWith('?'))
        alvo.prepend('/');
    QByteArray saida;
    for (const char c : std::as_const(alvo)) {
        const auto u = static_cast<unsigned char>(c);
        // "%" is not in the list, so escapes already present are not encoded twice. The padding
        // matters for low bytes: a tab is 9 in hexadecimal and must become "%09".
        if (u <= 0x20 || u >= 0x7f || QByteArrayView("\"<>\\^`{|}").contains(c))
            saida += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            saida += c;
    }
    return saida;
}

// Compared with the bytes held in m_recebido, chunk framing included, not with the decoded body.
constexpr qsizetype TamanhoMaximo = 64 * 1024 * 1024;

// One HTTP/1.1 exchange on its own connection, read as it arrives. The
// request is sent once: a connection that breaks is reported, never
// silently retried (a charge posted twice is money).
class Troca
{
public:
    // Keeps a reference only, so the Pedido must outlive the exchange.
    explicit Troca(const Pedido &pedido) : m_pedido(pedido) {}

    // Good for one run per object: m_fim, the header flags and the buffers are not reset. The
    // socket and timers live on this stack frame, and the member pointers to them are valid only
    // while it runs.
    Resposta executar(const QUrl &url)
    {
        const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        const QString host = url.host();
        const int porta = url.port(tls ? 443 : 80);
        m_requisicao = montarRequisicao(url, tls, porta);

        QSslSocket socket;
        m_socket = &socket;
        QTimer conexao, inatividade, total;
        for (QTimer *t : {&conexao, &inatividade, &total})
            t->setSingleShot(true);
        m_inatividade = &inatividade;
        QObject::connect(&conexao, &QTimer::timeout, &socket, [this] { encerrar(Falha::TempoConexao); });
        QObject::connect(&inatividade, &QTimer::timeout, &socket, [this] { encerrar(Falha::TempoInatividade); });
        QObject::connect(&total, &QTimer::timeout, &socket, [this] { encerrar(Falha::TempoTotal); });
        // Runs once the channel is ready, which for https means after the TLS handshake, so the
        // connect limit covers the handshake too. The inactivity clock starts only here.
        const auto conectado = [this, &conexao] {
            conexao.stop();
            m_inatividade->start(m_pedido.limiteInatividadeMs);
            m_socket->write(m_requisicao);
        };
        if (tls) {
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setPeerVerifyMode(QSslSocket::VerifyPeer);
            if (!m_pedido.arquivoCa.isEmpty())
                config.addCaCertificates(m_pedido.arquivoCa);
            socket.setSslConfiguration(config);
            QObject::connect(&socket, &QSslSocket::encrypted, &socket, conectado);
            // The errors are only recorded, not ignored, so the handshake still fails;
            // falhaDoSocket then reports these texts in place of the socket's general one.
            QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [this](const QList<QSslError> &erros) {
                QStringList textos;
                for (const QSslError &e : erros)
                    textos << e.errorString();
                m_errosTls = textos.join(QStringLiteral("; "));
            });
        } else {
            QObject::connect(&socket, &QTcpSocket::connected, &socket, conectado);
        }
        // Sending counts as activity: a large body going out slowly does not trip the inactivity
        // limit while bytes keep leaving.
        QObject::connect(&socket, &QIODevice::bytesWritten, &socket, [this] { m_inatividade->start(m_pedido.limiteInatividadeMs); });
        QObject::connect(&socket, &QIODevice::readyRead, &socket, [this] { ler(); });
        QObject::connect(&socket, &QAbstractSocket::disconnected, &socket, [this] { fimDaConexao(); });
        QObject::connect(&socket, &QAbstractSocket::errorOccurred, &socket,
                         [this](QAbstractSocket::SocketError erro) { falhaDoSocket(erro); });

        conexao.start(m_pedido.limiteConexaoMs);
        total.start(m_pedido.limiteTotalMs);
        if (tls)
            socket.connectToHostEncrypted(host, quint16(porta));
        else
            socket.connectToHost(host, quint16(porta));
        // A failure may be signalled while connecting, before the loop runs. That quit() would
        // have no effect on a later exec(), and with m_fim set no handler would call it again, so
        // the wait would not end. User input is held back during the loop, so a click cannot start
        // other work in the middle of the call.
        if (!m_fim)
            m_laco.exec(QEventLoop::ExcludeUserInputEvents);
        for (QTimer *t : {&conexao, &inatividade, &total})
            t->stop();
        // Handlers are detached before the abort, so closing the socket here cannot call back into
        // this object.
        socket.disconnect();
        socket.abort();
        m_socket = nullptr;
        return resultado();
    }

private:
    QByteArray montarRequisicao(const QUrl &url, bool tls, int porta) const
    {
        // Indexed by the value of Metodo, so the order must match the enum.
        static const char *nomes[] = {"GET", "POST", "DELETE"};
        QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
        // An IPv6 host needs its brackets back to tell its colons from the port's: "::1" on port
        // 8080 becomes "[::1]:8080". The default port of the scheme is left out.
        if (host.contains(':'))
            host = '[' + host + ']';
        if (porta != (tls ? 443 : 80))
            host += ':' + QByteArray::number(porta);
        QByteArray r = QByteArray(nomes[int(m_pedido.metodo)]) + ' ' + Alvo(m_pedido.endereco) + " HTTP/1.1\r\nHost: " + host + "\r\n";
        for (const auto &[nome, valor] : m_pedido.cabecalhos)
            r += nome + ": " + valor + "\r\n";
        if (m_pedido.metodo == Metodo::Post) {
            if (!m_pedido.tipoConteudo.isEmpty())
                r += "Content-Type: " + m_pedido.tipoConteudo + "\r\n";
            // Sent for an empty body as well, so the server knows that nothing follows.
            r += "Content-Length: " + QByteArray::number(m_pedido.corpo.size()) + "\r\n";
        }
        // One connection serves one request, which is what lets a body without a length end when
        // the server closes.
        r += "Connection: close\r\n\r\n";
        if (m_pedido.metodo == Metodo::Post)
            r += m_pedido.corpo;
        return r;
    }

    // Ends the exchange with a failure. Later calls are dropped, so a disconnect that follows a
    // timeout does not overwrite the first reason.
    void encerrar(Falha falha, const QString &erro = {})
    {
        if (m_fim)
            return;
        m_fim = true;
        m_falha = falha;
        m_erro = erro;
        m_laco.quit();
    }

    // Ends the exchange with a complete answer, leaving m_falha at Nenhuma; resultado may still
    // turn it into Falha::Status.
    void concluir()
    {
        if (m_fim)
            return;
        m_fim = true;
        m_laco.quit();
    }

    // Status line and headers; then the body by its length, in chunks, or
    // up to the end of the connection.
    void ler()
    {
        if (m_fim)
            return;
        m_inatividade->start(m_pedido.limiteInatividadeMs);
        m_recebido += m_socket->readAll();
        if (m_recebido.size() > TamanhoMaximo)
            return encerrar(Falha::Transporte, QStringLiteral("Resposta grande demais"));
        // Loops because an interim 1xx answer has a head of its own, with the real one after it,
        // perhaps already in the buffer. An incomplete head stays there until more bytes arrive.
        while (!m_cabecalhosLidos) {
            const qsizetype fim = m_recebido.indexOf("\r\n\r\n");
            if (fim < 0)
                return;
            const QList<QByteArray> linhas = m_recebido.left(fim).split('\n');
            // From here on the buffer holds only what follows the head, which is why resultado can
            // return it as the body.
            m_recebido.remove(0, fim + 4);
            const QList<QByteArray> partes = linhas.value(0).trimmed().split(' ');
            bool ok = false;
            // "HTTP/1.1 404 Not Found" splits into four parts: status 404 and, joined again, the
            // reason "Not Found".
            m_status = partes.value(1).toInt(&ok);
            if (!partes.value(0).startsWith("HTTP/") || !ok)
                return encerrar(Falha::Transporte, QStringLiteral("Resposta HTTP inválida"));
            if (m_status >= 100 && m_status < 200)
                continue;
            m_motivo = QString::fromLatin1(partes.mid(2).join(' '));
            for (const QByteArray &linha : linhas.mid(1)) {
                const qsizetype doisPontos = linha.indexOf(':');
                const QByteArray nome = linha.left(doisPontos).trimmed().toLower();
                const QByteArray valor = linha.mid(doisPontos + 1).trimmed();
                if (nome == "content-type")
                    m_tipo = valor;
                else if (nome == "content-length")
                    m_tamanho = valor.toLongLong();
                else if (nome == "transfer-encoding" && valor.toLower().contains("chunked"))
                    m_chunked = true;
            }
            m_cabecalhosLidos = true;
            // These statuses carry no body, so waiting for one would only run into a limit or the
            // end of the connection.
            if (m_status == 204 || m_status == 304)
                return concluir();
        }
        // Chunked framing takes precedence over a Content-Length when both are present.
        if (m_chunked) {
            bool completo = false;
            if (!Dechunk(completo))
                return encerrar(Falha::Transporte, QStringLiteral("Corpo em partes inválido"));
            if (completo)
                concluir();
        } else if (m_tamanho >= 0 && m_recebido.size() >= m_tamanho) {
            // Bytes beyond the announced length are not part of the body.
            m_recebido.truncate(m_tamanho);
            concluir();
        }
    }

    // Decodes from the start of the buffer on each call and leaves the buffer untouched, so a
    // partial chunk needs no saved state. False means a malformed size; true with completo still
    // false means more bytes are needed.
    bool Dechunk(bool &completo)
    {
        QByteArray corpo;
        qsizetype pos = 0;
        while (true) {
            const qsizetype nl = m_recebido.indexOf("\r\n", pos);
            if (nl < 0)
                return true;
            bool ok = false;
            // The size is hexadecimal and may be followed by extensions after ";", which are
            // ignored: "1A;x=y" is 26 bytes.
            const qsizetype tamanho = m_recebido.mid(pos, nl - pos).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok || tamanho < 0)
                return false;
            if (tamanho == 0) {
                m_corpo = corpo;
                completo = true;
                return true;
            }
            // The chunk must be whole, with its closing line break. For "5", CRLF, "hello", CRLF:
            // nl is 1, the data starts at 3 and the next size line at 10.
            if (m_recebido.size() < nl + 2 + tamanho + 2)
                return true;
            corpo += m_recebido.mid(nl + 2, tamanho);
            pos = nl + 2 + tamanho + 2;
        }
    }

    void fimDaConexao()
    {
        if (m_fim)
            return;
        // The last bytes can still be waiting in the socket. If ler completes the answer with
        // them, the calls below find m_fim set and do nothing.
        if (m_socket->bytesAvailable() > 0)
            ler();
        // Without a length, the body ends with the connection.
        if (m_cabecalhosLidos && !m_chunked && m_tamanho < 0)
            return concluir();
        encerrar(Falha::Transporte, QStringLiteral("A conexão foi encerrada antes da resposta completa"));
    }

    // A close by the server is not an error in itself: fimDaConexao decides whether the answer was
    // already complete.
    void falhaDoSocket(QAbstractSocket::SocketError erro)
    {
        if (m_fim)
            return;
        switch (erro) {
        case QAbstractSocket::RemoteHostClosedError:
            return fimDaConexao();
        case QAbstractSocket::SslHandshakeFailedError:
            return encerrar(Falha::Certificado, m_errosTls.isEmpty() ? m_socket->errorString() : m_errosTls);
        case QAbstractSocket::ConnectionRefusedError:
        case QAbstractSocket::HostNotFoundError:
        case QAbstractSocket::NetworkError:
        case QAbstractSocket::SocketAccessError:
        case QAbstractSocket::ProxyConnectionRefusedError:
        case QAbstractSocket::ProxyNotFoundError:
            // Reported as Conexao only when nothing was received and the socket is not connected;
            // otherwise the same error counts as a broken exchange.
            if (!m_cabecalhosLidos && m_recebido.isEmpty() && m_socket->state() != QAbstractSocket::ConnectedState)
                return encerrar(Falha::Conexao, m_socket->errorString());
            [[fallthrough]];
        default:
            return encerrar(Falha::Transporte, m_socket->errorString());
        }
    }

    Resposta resultado() const
    {
        Resposta r;
        // The status is kept even when the body failed: a 200 that then goes silent returns 200
        // with TempoInatividade and an empty body. Callers must look at falha, not at the status
        // alone.
        r.status = m_cabecalhosLidos ? m_status : 0;
        r.tipoConteudo = m_tipo;
        r.falha = m_falha;
        switch (m_falha) {
        case Falha::Nenhuma:
            r.corpo = m_chunked ? m_corpo : m_recebido;
            // Only 400 and above count as a failure, and the body is kept. A redirect comes back
            // as a plain answer with its 3xx status.
            if (m_status >= 400) {
                r.falha = Falha::Status;
                r.erro = QStringLiteral("O servidor respondeu %1 %2").arg(m_status).arg(m_motivo).trimmed();
            }
            break;
        case Falha::TempoConexao:
            r.erro = QStringLiteral("Sem conexão em %1 ms").arg(m_pedido.limiteConexaoMs);
            break;
        case Falha::TempoInatividade:
            r.erro = QStringLiteral("Tempo limite de %1 ms esgotado").arg(m_pedido.limiteInatividadeMs);
            break;
        case Falha::TempoTotal:
            r.erro = QStringLiteral("Resposta não concluída em %1 ms").arg(m_pedido.limiteTotalMs);
            break;
        default:
            r.erro = m_erro;
        }
        return r;
    }

    const Pedido &m_pedido;
    QByteArray m_requisicao;
    QSslSocket *m_socket = nullptr;
    QTimer *m_inatividade = nullptr;
    QEventLoop m_laco;
    bool m_fim = false;
    Falha m_falha = Falha::Nenhuma;
    QString m_erro;
    QString m_errosTls;
    QByteArray m_recebido;
    QByteArray m_corpo;
    QByteArray m_tipo;
    QString m_motivo;
    int m_status = 0;
    // -1 while no Content-Length was read; 0 is a real length and completes at once.
    qint64 m_tamanho = -1;
    bool m_chunked = false;
    bool m_cabecalhosLidos = false;
};

} // namespace

// A rejected address returns before any socket is opened, with status 0.
Resposta Enviar(const Pedido &pedido)
{
    const QUrl url = UrlExata(pedido.endereco);
    if (!EsquemaWeb(url) || url.host().isEmpty()) {
        Resposta resposta;
        resposta.erro = QStringLiteral("Endereço inválido: %1").arg(QString::fromUtf8(pedido.endereco));
        resposta.falha = Falha::Endereco;
        return resposta;
    }
    return Troca(pedido).executar(url);
}

// Only the inactivity limit follows tempoLimiteMs; the others keep the defaults of Pedido. With
// 300000 here, the exchange still ends at the overall 120000.
Resposta Post(const QString &endereco, const QByteArray &corpo, const QByteArray &tipoConteudo, const Cabecalhos &cabecalhos,
              int tempoLimiteMs)
{
    Pedido pedido;
    pedido.metodo = Metodo::Post;
    pedido.endereco = QUrl(endereco).toEncoded();
    pedido.corpo = corpo;
    pedido.tipoConteudo = tipoConteudo;
    pedido.cabecalhos = cabecalhos;
    pedido.limiteInatividadeMs = tempoLimiteMs;
    return Enviar(pedido);
}

Resposta Post(const QString &endereco, const QByteArray &corpo, const QString &token, int tempoLimiteMs)
{
    Cabecalhos cabecalhos;
    // The token is the entire header value: a scheme word such as "Bearer" must already be part of
    // it.
    if (!token.isEmpty())
        cabecalhos.append({QByteArrayLiteral("Authorization"), token.toUtf8()});
    return Post(endereco, corpo, QByteArrayLiteral("application/json; charset=utf-8"), cabecalhos, tempoLimiteMs);
}

Resposta Get(const QUrl &endereco, int tempoLimiteMs)
{
    Pedido pedido;
    pedido.endereco = endereco.toEncoded();
    pedido.cabecalhos.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    pedido.limiteInatividadeMs = tempoLimiteMs;
    return Enviar(pedido);
}

// The error itself is dropped: after a failed connection the text is empty, while a 4xx or 5xx
// answer still returns its body.
QString PostHttp(const QString &endereco, const QString &token, const QString &requisicao, int tempoLimiteMs)
{
    const Resposta resposta = Post(endereco, requisicao.toUtf8(), token, tempoLimiteMs);
    return QString::fromUtf8(resposta.corpo);
}

bool EnderecoPermitido(const QUrl &endereco)
{
    if (!EsquemaWeb(endereco) || endereco.host().isEmpty())
        return false;
    if (endereco.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    const QString host = endereco.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString TextoResposta(const Resposta &resposta)
{
    const QByteArray tipo = resposta.tipoConteudo.toLower();
    const qsizetype pos = tipo.indexOf("charset=");
    if (pos >= 0) {
        // Quotes and further parameters are cut off: charset="ISO-8859-1"; x=y gives iso-8859-1. A
        // name the decoder does not know falls through to the UTF-8 attempt.
        const QByteArray nome = tipo.mid(pos + 8).split(';').first().trimmed().replace('"', "");
        QStringDecoder nomeado(nome.constData());
        if (nomeado.isValid())
            return nomeado.decode(resposta.corpo);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Stored as a QString on purpose: decode() converts lazily, and hasError() is meaningful only
    // after the conversion. A lone byte E9, for example, is no UTF-8 and is read again as Latin-1
    // "é".
    const QString texto = utf8.decode(resposta.corpo);
    return utf8.hasError() ? QString::fromLatin1(resposta.corpo) : texto;
}

} // namespace Http
