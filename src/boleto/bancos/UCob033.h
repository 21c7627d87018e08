#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoTipos.h"

#include <QString>

class TBoletoTitulo;

// Santander (shown on slips as "BANESPA"): the slip's our-number digit, free
// field and texts, and the texts of its return codes.
class TBoletoBanco033 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    // Modulo 11 over the number in seven digits; a number of more than seven
    // digits once leading zeros go raises EBoleto naming the title.
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    // "9", beneficiary code (7), our-number (12) and its digit, "0", wallet;
    // a wallet of other than three characters raises EBoleto naming it.
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;

    // The texts of a return's occurrence and motive codes by layout (CNAB
    // 240 or 400); empty when the bank gives none.
    static QString VerificaOcorrenciaOriginal(const QString &Codigo, TLayoutArquivo Layout);
    static QString VerificaMotivoRejeicaoComando(const QString &Ocorrencia, const QString &Motivo, TLayoutArquivo Layout);
};

void RegistrarBanco033();
