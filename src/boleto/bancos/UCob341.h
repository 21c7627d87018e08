#pragma once

#include "boleto/bancos/UCob000.h"

// Itaú: the generic bank's slip rules and CNAB 400 tables under code 341, a
// plain remittance with e-mail and fine records, and one with message
// records ("7") for accounts that send flash messages.
class TBoletoBanco341 : public TBoletoBanco000
{
public:
    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    // laCNAB400 plain, laOutro with message records; no CNAB 240.
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    bool GerarRemessaCNAB400COMMENSAGEM(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;

    QList<const LayoutRegistro *> Layouts() const override;
};

void RegistrarBanco341();

namespace cnab400 {
// Itaú's return detail: the family's with the amount paid, which bank 399
// reads from the same skeleton at its own positions.
LayoutRegistro DetalheRetorno341();
}
