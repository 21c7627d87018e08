/*
 * Writes the dashboard login request as JSON and packs it into the address that the browser opens.
 */
#include "pix/LoginDashPixapay.h"

#include "platform/json/EscritorJson.h"

void TLoginDashPixapay::GerarJSON(QString &Json) const
{
    EscritorJson j;
    j.abrirObjeto()
        .texto(QStringLiteral("email"), m_email)
        .texto(QStringLiteral("senha"), m_senha)
        .texto(QStringLiteral("redirect"), QStringLiteral("cobranca-pix"))
        .inteiro(QStringLiteral("redirect_idpk"), m_redirectIdpk)
        .abrirObjeto(QStringLiteral("redirect_options"))
        .texto(QStringLiteral("tipo_pix"), QStringLiteral("instantaneo"))
        .texto(QStringLiteral("data_inicio"), m_dataInicio)
        .texto(QStringLiteral("data_fim"), m_dataFim)
        .fechar()
        .fechar();
    Json = j.json();
}

QString TLoginDashPixapay::GerarJSON() const
{
    QString json;
    GerarJSON(json);
    return json;
}

QString EnderecoPainelPixapay(const QString &base, const TLoginDashPixapay &pedido)
{
    // The JSON becomes UTF-8 before Base64, so accented characters survive; the Base64 text is
    // plain ASCII, which makes the Latin-1 conversion lossless.
    return base + QStringLiteral("/#/auth/login?encode='") + QString::fromLatin1(pedido.GerarJSON().toUtf8().toBase64())
        + QLatin1Char('\'');
}
