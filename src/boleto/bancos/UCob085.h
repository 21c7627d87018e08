#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

class TBoletoRemessa;
class TBoletoTitulo;

// AILOS: bank 999's digit and slip texts, its own free field and payment
// place; CNAB 240 with segments P, Q and R on Sicoob's records, CNAB 400 and
// both readers as Banco do Brasil's with the code "085". The account's file
// agreement (6 digits) comes in the title's CodigoTransmissao.
class TBoletoBanco085 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    // Agreement (6), account, its digit, the number from its ninth character
    // and the wallet; anything but 25 digits raises EBoleto naming them.
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    // Sets the title's LocalPagamento to the cooperatives' text.
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;

    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    // Interest and fine dates on or before today (Relogio) are written as
    // zeros; the batch trailer's count is "000000".
    bool GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    bool LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;

    QList<const LayoutRegistro *> Layouts() const override;
};

void RegistrarBanco085();
