#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

class TBoletoRemessa;
class TBoletoTitulo;

// Banco do Brasil through a collection account of code 999: files that carry
// "001" in every record, with the account's barcode agreement, our-number
// prefix and collecting agency. The title brings those settings: the
// agreement (7 digits) in Cedente.ContaBancaria.Convenio, the prefix (4
// digits) in CodigoTransmissao, the collecting agency (5 digits and its
// digit) in CodAgenciaCobradora; one that is missing or malformed raises
// EBoleto naming it and the title.
class TBoletoBanco999 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;

    // By the remittance's layout; laOutro writes nothing (false). Titles of
    // accounts 999 and 001 are taken, any other bank refused.
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    // Banco do Brasil's returns (code "001"), read by bank 001's readers.
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    // File and batch headers, segments P and Q per title, trailers.
    bool GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // Header, one detail per title ("7" for a seven-digit agreement's
    // our-number, "1" otherwise), trailer.
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;

    QList<const LayoutRegistro *> Layouts() const override;
};

// The CNAB 400 remittance records, for the bank that writes them with its
// own code.
namespace banco999 {

LayoutRegistro CabecalhoRemessa400();
LayoutRegistro DetalheRemessa400();
LayoutRegistro TrailerRemessa400();

} // namespace banco999

void RegistrarBanco999();
