#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoTipos.h"

#include <QString>

class TBoletoTitulo;

// Santander (shown on slips as "BANESPA"): the slip's our-number digit, free
// field and texts, the CNAB 400 and CNAB 240 remittances and returns, and the
// texts of its return codes.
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

    // The file by its layout, CNAB 240 or CNAB 400; any other layout writes
    // nothing (false).
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    // The file by the length of its first line.
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    // Header from the first title, per title its detail and up to six
    // records of its informative text in pieces of 50, trailer with the
    // record count and the total. A title of another bank, a command or kind
    // without a code, a fine percentage that is no number or a value wider
    // than its field raises EBoleto; Arquivo is then not a file.
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // Every line between header and trailer into a fresh title.
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;

    // One batch: file and batch headers from the first title (the batch
    // header carries its first 80 characters of instructions), per title a
    // segment P and, but for a write-off, a segment Q, numbered as written;
    // the trailers count what was written. Refusals as in CNAB 400.
    bool GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // One title per segment T and the segment U after it.
    bool LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;

    // The texts of a return's occurrence and motive codes by layout (CNAB
    // 240 or 400); empty when the bank gives none.
    static QString VerificaOcorrenciaOriginal(const QString &Codigo, TLayoutArquivo Layout);
    static QString VerificaMotivoRejeicaoComando(const QString &Ocorrencia, const QString &Motivo, TLayoutArquivo Layout);

    QList<const LayoutRegistro *> Layouts() const override;
};

namespace banco033 {

const QString &Codigo();
const QString &Nome();
// The our-number in the seven digits its check digit covers; more digits
// once leading zeros go raise EBoleto naming the title.
QString NossoNumero7(const TBoletoTitulo &Titulo);

// The CNAB 400 and CNAB 240 records.
QList<const LayoutRegistro *> LayoutsCNAB400();
QList<const LayoutRegistro *> LayoutsCNAB240();
// Segment P's write-off code and days (224-227): "1" and the days from the
// due date when the write-off date is later, else "2" and zeros; days wider
// than the field are refused.
QList<CampoRegistro> PrazoDeBaixa();

} // namespace banco033

void RegistrarBanco033();
