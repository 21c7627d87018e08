#pragma once

#include "boleto/UBoletoBancos.h"

#include <QString>

class TBoletoTitulo;

// Sicredi, slip side: the our-number of the document's year ("24", "2",
// five digits and a modulo-11 digit), the free field with a digit of its
// own, the slip texts. A title without DataDocumento, or whose number does
// not fit five digits once leading zeros go, raises EBoleto naming it.
class TBoletoBanco748 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;
};

void RegistrarBanco748();
