#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"

#include <QString>

class TBoletoRemessa;
class TBoletoTitulo;

// Sicoob: the our-number digit over agency, beneficiary code and number
// (weights 3, 7, 9, 1), CNAB 240 with segments P, Q and R, and CNAB 400.
class TBoletoBanco756 : public TBoletoBancoClasse
{
public:
    OperacoesBanco Operacoes() const override;

    QString GetNomeBanco() const override;
    quint8 GetImagem() const override;
    // A character that is not a digit raises EBoleto naming the title.
    QString CalcularDigitoNossoNumero(const TBoletoTitulo &Titulo) const override;
    // A wallet that is not a number raises EBoleto naming it.
    QString GetCampoLivreCodigoBarra(const TBoletoTitulo &Titulo) const override;
    void FormatarBoleto(TBoletoTitulo &Titulo, QString &AgenciaCodigoCedente, QString &NossoNumero, QString &Carteira,
                        QString &EspecieDocumento) const override;

    // By the remittance's layout; laOutro writes nothing (false).
    bool GerarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo) const override;
    // By the length of the first line.
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;

    // File and batch headers, segments P, Q and R per title, trailers. A
    // title of another bank, a command without a code or a value that does
    // not fit its field raises EBoleto.
    bool GerarRemessaCNAB240(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // Header, one detail per title, trailer.
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    bool LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;
    static QString VerificaOcorrenciaOriginal(const QString &Codigo);
    static QString VerificaMotivoRejeicaoComando(const QString &Codigo);

    QList<const LayoutRegistro *> Layouts() const override;
};

// Sicoob's CNAB 240 records, for the bank that writes them with a few fields
// changed.
namespace banco756 {

QString DigitoNossoNumero(const TBoletoTitulo &Titulo);

LayoutRegistro CabecalhoArquivo240();
LayoutRegistro CabecalhoLote240();
LayoutRegistro SegmentoP();
LayoutRegistro SegmentoQ();
LayoutRegistro SegmentoR();
LayoutRegistro TrailerLote240();
LayoutRegistro TrailerArquivo240();

} // namespace banco756

void RegistrarBanco756();
