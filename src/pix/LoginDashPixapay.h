#pragma once

#include <QString>

// The request that opens the provider's dashboard already logged in, on the
// page of the agency's instant Pix charges.
class TLoginDashPixapay
{
public:
    void SetEmail(const QString &valor) { m_email = valor; }
    void SetSenha(const QString &valor) { m_senha = valor; }
    void SetRedirectIdpk(int valor) { m_redirectIdpk = valor; }
    void SetDataInicio(const QString &valor) { m_dataInicio = valor; }
    void SetDataFim(const QString &valor) { m_dataFim = valor; }

    void GerarJSON(QString &Json) const;
    QString GerarJSON() const;

private:
    QString m_senha;
    QString m_email;
    int m_redirectIdpk = 0;
    QString m_dataInicio;
    QString m_dataFim;
};

// The dashboard's address for the request: the base, "/#/auth/login?encode=",
// then the request's JSON in Base64 between single quotes. It carries the
// password: it is opened on a click only and never written to a log.
QString EnderecoPainelPixapay(const QString &base, const TLoginDashPixapay &pedido);
