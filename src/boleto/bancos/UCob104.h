#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

class TBoletoRemessa;
class TBoletoTitulo;

namespace banco104 {
enum class Sistema { SICOB, SIGCB };
}

// Caixa Econômica Federal runs two collection systems: SICOB, whose
// beneficiary codes are longer than six characters, and SIGCB, with six-digit
// codes. Every operation that depends on the system chooses it from the title
// it is given (a file: from its first title) and calls its SICOB or SIGCB
// variant.
class TBoletoBanco104 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;

    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    // SICOB: over the number at 18 digits for wallet "SR", at 10 otherwise.
    QString CalcularDigitoNossoNumeroSICOB(const TBoletoTitulo &Titulo) const;
    // SIGCB: over "24" and the number at 15 digits, whatever the modality.
    QString CalcularDigitoNossoNumeroSIGCB(const TBoletoTitulo &Titulo) const;

    // A number or beneficiary code with more digits than its system takes
    // (leading zeros aside) raises EBoleto naming the title; so does, for
    // SIGCB, an issue form without a prefix and a beneficiary digit that is
    // not one character.
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarraSICOB(const TBoletoTitulo &Titulo) const;
    QString GetCampoLivreCodigoBarraSIGCB(const TBoletoTitulo &Titulo) const;

    // The SIGCB number as printed: modality, the number at 15 digits, "-" and
    // its own digit; empty for a wallet without modality.
    QString FormataNossoNumero(const TBoletoTitulo &Titulo) const;

    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;
    void FormatarBoletoSICOB(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                             QString &EspecieDocumento) const;
    void FormatarBoletoSIGCB(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                             QString &EspecieDocumento) const;

    // The file by its layout; any other layout writes nothing (false).
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    // The file by the length of its first line, and by the layout version
    // at 164-166 ("040" or "050": SIGCB).
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    // Header, one detail per title (a registration: any other command is
    // refused, the file would register the title again) and trailer, the
    // same for both systems. A title of another bank or a value that does
    // not fit its field raises EBoleto; Arquivo is then not a file.
    // One batch: headers from the first title, whose system makes the whole
    // file SICOB (segments P, Q and, for a title with instructions, S) or
    // SIGCB (P, Q and R); trailers. A title of another bank, a command or
    // issue form without a code, a SIGCB wallet without modality, protest
    // or write-off days that do not fit, or a value that does not fit its
    // field raises EBoleto; Arquivo is then not a file.
    bool GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // One title per segment T and the U after it, by the system's rules: SICOB
    // passes over a blank line between them and a U of 200 characters or
    // fewer; SIGCB needs the collection batch "T01" and leaves the amount
    // received zero.
    bool LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo, banco104::Sistema Sistema) const;

    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // One title per detail "1"; the SIGCB return carries no due date and no
    // amount received.
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo, banco104::Sistema Sistema) const;

    QList<const LayoutRegistro *> Layouts() const override;
};

namespace banco104 {

const QString &Codigo();
const QString &Nome();

// SICOB when the trimmed beneficiary code is longer than six characters.
Sistema SistemaDoTitulo(const TBoletoTitulo &Titulo);

// The two digits in front of a SIGCB number: "14"/"11" for the registered
// wallets "RG" and "CR", "24"/"21" for "SR" (the first when the beneficiary
// issues the slip); empty for any other wallet.
QString Modalidade(const TBoletoTitulo &Titulo);

// The CNAB 240 records of both systems, remittance and return.
QList<const LayoutRegistro *> LayoutsCNAB240();

// The CNAB 400 records: remittance header, detail and trailer; return
// header and the detail of each system.
QList<const LayoutRegistro *> LayoutsCNAB400();

} // namespace banco104

void RegistrarBanco104();
