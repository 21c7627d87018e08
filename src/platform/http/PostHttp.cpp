#include "platform/http/PostHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace Http {

Resposta Post(const QString &endereco, const QByteArray &corpo, const QString &token, int tempoLimiteMs)
{
    Resposta resposta;
    const QUrl url(endereco);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))) {
        resposta.erro = QStringLiteral("Endereço inválido: %1").arg(endereco);
        return resposta;
    }

    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    if (!token.isEmpty())
        pedido.setRawHeader("Authorization", token.toUtf8());
    pedido.setTransferTimeout(tempoLimiteMs);

    QNetworkReply *reply = rede.post(pedido, corpo);
    QEventLoop laco;
    QObject::connect(reply, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    laco.exec(QEventLoop::ExcludeUserInputEvents);

    resposta.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    resposta.corpo = reply->readAll();
    if (reply->error() != QNetworkReply::NoError)
        resposta.erro = reply->errorString();
    delete reply;
    return resposta;
}

QString PostHttp(const QString &endereco, const QString &token, const QString &requisicao, int tempoLimiteMs)
{
    const Resposta resposta = Post(endereco, requisicao.toUtf8(), token, tempoLimiteMs);
    return QString::fromUtf8(resposta.corpo);
}

} // namespace Http
