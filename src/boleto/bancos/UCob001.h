#pragma once

#include "boleto/UBoletoBancos.h"

#include <QString>

class TBoletoTitulo;

// Banco do Brasil: the collection agreement (convênio) and the wallet decide
// the shape of the our-number and of the barcode's free field.
class TBoletoBanco001 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    // An agreement and wallet that cannot make 25 digits raise EBoleto naming
    // both and the title.
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;
};

void RegistrarBanco001();
