#pragma once

#include "boleto/UBoletoBancos.h"

#include <QString>

class TBoletoTitulo;

// Banrisul: the two check digits of the ASBACE key over the our-number and
// over the free field, and the slip's texts.
class TBoletoBanco041 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    // The two digits of a text of decimal digits; any other character raises
    // EBoleto naming the text.
    static QString CalculaDigitosChaveASBACE(const QString &Digitos);

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    // The two digits over the our-number in eight digits; a number of more
    // than eight digits once leading zeros go raises EBoleto naming the title.
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;
};

// Modulo 10 (weights 2, 1 from the right, products over 9 less 9).
int CalculaPrimeiroDigitoASBACE(const QString &Digitos);
// Modulo 11 (weights 2 to 7) over the digits and the first digit; a
// remainder of 1 moves the first digit up by one (9 becomes 0) and counts
// again.
int CalculaSegundoDigitoASBACE(const QString &Digitos, int &PrimeiroDigito);

void RegistrarBanco041();
