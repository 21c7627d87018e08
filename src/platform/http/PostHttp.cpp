#include "platform/http/PostHttp.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QUrl>

namespace Http {
namespace {

bool EsquemaWeb(const QUrl &url)
{
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https"));
}

template <typename Envio>
Resposta Enviar(QNetworkRequest pedido, int tempoLimiteMs, Envio envio)
{
    Resposta resposta;
    QSslConfiguration tls = pedido.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    pedido.setSslConfiguration(tls);
    pedido.setTransferTimeout(tempoLimiteMs);

    QNetworkAccessManager rede;
    QNetworkReply *reply = envio(rede, pedido);
    QEventLoop laco;
    QObject::connect(reply, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    laco.exec(QEventLoop::ExcludeUserInputEvents);

    resposta.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        resposta.corpo = reply->readAll();
    resposta.tipoConteudo = reply->rawHeader("Content-Type");
    if (reply->error() == QNetworkReply::OperationCanceledError)
        resposta.erro = QStringLiteral("Tempo limite de %1 ms esgotado").arg(tempoLimiteMs);
    else if (reply->error() != QNetworkReply::NoError)
        resposta.erro = reply->errorString();
    delete reply;
    return resposta;
}

Resposta EnderecoInvalido(const QString &endereco)
{
    Resposta resposta;
    resposta.erro = QStringLiteral("Endereço inválido: %1").arg(endereco);
    return resposta;
}

} // namespace

Resposta Post(const QString &endereco, const QByteArray &corpo, const QByteArray &tipoConteudo, const Cabecalhos &cabecalhos,
              int tempoLimiteMs)
{
    const QUrl url(endereco);
    if (!EsquemaWeb(url))
        return EnderecoInvalido(endereco);
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, tipoConteudo);
    for (const auto &[nome, valor] : cabecalhos)
        pedido.setRawHeader(nome, valor);
    return Enviar(pedido, tempoLimiteMs, [&corpo](QNetworkAccessManager &rede, const QNetworkRequest &p) {
        return rede.post(p, corpo);
    });
}

Resposta Post(const QString &endereco, const QByteArray &corpo, const QString &token, int tempoLimiteMs)
{
    Cabecalhos cabecalhos;
    if (!token.isEmpty())
        cabecalhos.append({QByteArrayLiteral("Authorization"), token.toUtf8()});
    return Post(endereco, corpo, QByteArrayLiteral("application/json; charset=utf-8"), cabecalhos, tempoLimiteMs);
}

Resposta Get(const QUrl &endereco, int tempoLimiteMs)
{
    if (!EsquemaWeb(endereco))
        return EnderecoInvalido(endereco.toString());
    QNetworkRequest pedido(endereco);
    pedido.setRawHeader("Accept", "application/json");
    return Enviar(pedido, tempoLimiteMs, [](QNetworkAccessManager &rede, const QNetworkRequest &p) { return rede.get(p); });
}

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
        const QByteArray nome = tipo.mid(pos + 8).split(';').first().trimmed().replace('"', "");
        QStringDecoder nomeado(nome.constData());
        if (nomeado.isValid())
            return nomeado.decode(resposta.corpo);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(resposta.corpo);
    return utf8.hasError() ? QString::fromLatin1(resposta.corpo) : texto;
}

} // namespace Http
