#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

class TBoletoTitulo;

// Banrisul: the two check digits of the ASBACE key over the our-number and
// over the free field, the slip's texts, and the CNAB 240 and CNAB 400
// remittances and returns.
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

    // The file by its layout, CNAB 240 or CNAB 400; any other layout writes
    // nothing (false). A title of another bank, a command without a code, an
    // our-number of more than eight digits or a value wider than its field
    // raises EBoleto; Arquivo is then not a file.
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    // The file by the length of its first line; a refused header or field
    // raises EBoleto.
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    QList<const LayoutRegistro *> Layouts() const override;

private:
    // One batch: file header ("REMESSA-TESTE" in a test remittance), batch
    // header, segments P and Q of every title, trailers.
    bool GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // One title per segment T and the segment U after it; a refusal's motive
    // as its text.
    bool LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;
    // Header, per title its detail and its instructions three lines a "98"
    // record (one blank record without any), trailer with the total.
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // The "1" lines between header and trailer; a refusal's motive field read
    // whole as one number.
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;
};

namespace banco041 {

const QString &Codigo();
const QString &Nome();
// The our-number in the eight digits its check digits cover; more digits
// once leading zeros go raise EBoleto naming the title.
QString NossoNumero8(const TBoletoTitulo &Titulo);

QList<const LayoutRegistro *> LayoutsCNAB240();
QList<const LayoutRegistro *> LayoutsCNAB400();

} // namespace banco041

// Modulo 10 (weights 2, 1 from the right, products over 9 less 9).
int CalculaPrimeiroDigitoASBACE(const QString &Digitos);
// Modulo 11 (weights 2 to 7) over the digits and the first digit; a
// remainder of 1 moves the first digit up by one (9 becomes 0) and counts
// again.
int CalculaSegundoDigitoASBACE(const QString &Digitos, int &PrimeiroDigito);

void RegistrarBanco041();
