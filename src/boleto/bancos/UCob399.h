#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

class TBoletoTitulo;

// HSBC's CNR collection: a three-character check text, the free field with
// the Julian due date, its own CNAB 400 remittance (whatever layout is asked)
// and Itaú's return skeleton, codes and texts at HSBC's positions.
class TBoletoBanco399 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    // d1, "4" (due date) or "5" (none), d2; a beneficiary code of more than
    // seven digits is refused naming the title.
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;

    // "0325" for 1 February 2025: day of the year and the year's last digit;
    // "0000" without a date.
    static QString DataJuliana(const QDate &Data);

    QList<const LayoutRegistro *> Layouts() const override;
};

void RegistrarBanco399();
