#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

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

    // The file by its layout: CNAB 240 here; CNAB 400 is refused as not
    // available, and any other layout writes nothing (false).
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    // The file by the length of its first line.
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    // One batch: file and batch headers from the first title, segments P and
    // Q per title, batch and file trailers. A title of another bank, a
    // command without a code or a value that does not fit its field raises
    // EBoleto; Arquivo is then not a file.
    bool GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // One title per segment T and the segment U after it; a refused header
    // or field raises EBoleto.
    bool LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;

    QList<const LayoutRegistro *> Layouts() const override;
};

// Banco do Brasil's CNAB 240 records, for the bank that writes its files
// with a few fields changed.
namespace banco001 {

LayoutRegistro CabecalhoArquivo240();
LayoutRegistro CabecalhoLote240();
LayoutRegistro SegmentoP();
LayoutRegistro SegmentoQ();
LayoutRegistro TrailerLote240();
LayoutRegistro TrailerArquivo240();
// The return: the file header's beneficiary (into the title read), the batch
// header's date and number (into the file), segments T and U.
LayoutRegistro CabecalhoArquivoRetorno240();
LayoutRegistro CabecalhoLoteRetorno240();
LayoutRegistro SegmentoT();
LayoutRegistro SegmentoU();

} // namespace banco001

void RegistrarBanco001();
