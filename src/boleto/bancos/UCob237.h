#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

class TBoletoTitulo;

// Bradesco: modulo-11 digit with weights up to 7 ("P" for remainder 1), its
// CNAB 400 remittance ("MX") and return; CNAB 240 refused both ways.
class TBoletoBanco237 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    // Also the bank's payment place, when the title still has the default.
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    // "06" → "06-Liquidação normal"; an unknown code: empty.
    static QString DescricaoOcorrencia(int Codigo);
    // "48" → "48-CEP irregular"; an unknown code: the code and "-Outros motivos".
    static QString DescricaoMotivo(const QString &Codigo);

    QList<const LayoutRegistro *> Layouts() const override;
};

void RegistrarBanco237();
