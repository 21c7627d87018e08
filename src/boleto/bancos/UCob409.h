#pragma once

// Kept for the titles agencies still hold: Unibanco no longer issues slips.

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

class TBoletoTitulo;

// Unibanco: modulo-11 digit over 14 digits, a free field without digit, its
// CNAB 400 remittance and return with its own texts.
class TBoletoBanco409 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    static QString DescricaoOcorrencia(int Codigo);
    static QString DescricaoMotivo(const QString &Codigo);

    QList<const LayoutRegistro *> Layouts() const override;
};

void RegistrarBanco409();
