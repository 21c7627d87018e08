#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoTipos.h"

#include <QString>

class TBoletoRemessa;
class TBoletoTitulo;

// Sicredi: the our-number of the document's year ("24", "2", five digits and
// a modulo-11 digit), the free field with a digit of its own, the slip texts,
// and the CNAB 400 remittance and return. A title without DataDocumento, or
// whose number does not fit five digits once leading zeros go, raises
// EBoleto naming it.
class TBoletoBanco748 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;

    // CNAB 400 only; any other layout writes nothing (false).
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    // CNAB 400 only; an empty file or another record length raises EBoleto.
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    // Header; per title its detail, one instruction record when it has
    // instruction lines and one informative record for each four of its
    // first twenty informative lines; trailer; one sequence over all. A
    // title of another bank or a value wider than its field raises EBoleto.
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // The "1" lines between header and trailer, the letter at 14 choosing
    // the reading; "B" and "C" lines refused for the listed motives are
    // passed over.
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;
    // Two blanks or an unlisted code: empty; a code that is no number raises
    // EBoleto.
    static QString VerificaOcorrenciaOriginal(const QString &Codigo);
    // Two blanks, a code that is no number or an unlisted one: empty.
    static QString VerificaMotivoRejeicaoComando(const QString &Codigo);

    QList<const LayoutRegistro *> Layouts() const override;
};

namespace banco748 {

const QString &Codigo();
const QString &Nome();
// YY, "2", the five digits and the check digit.
QString NossoNumero9(const TBoletoTitulo &Titulo);
// The document-kind letter of slip and remittance, "A" for the kinds not
// listed.
QString LetraEspecie(TEspecieDocumento Especie);

} // namespace banco748

void RegistrarBanco748();
