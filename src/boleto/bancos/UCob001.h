#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoTipos.h"

#include <QString>

#include <functional>

class TBoletoRemessa;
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

    // The file by its layout, CNAB 240 or CNAB 400; any other layout writes
    // nothing (false).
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

    // Header, one detail per title (type "7" for a seven-digit agreement's
    // our-number, "1" otherwise) and trailer. A title of another bank, a
    // command the bank has no code for, or protest days that do not fit two
    // digits raise EBoleto; Arquivo is then not a file.
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    // The "7" details between header and trailer into fresh titles; other
    // detail types are passed over. A refused header or field raises EBoleto.
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;
    // "06" → "06-Liquidação Normal"; two blanks or a code the bank does not
    // list: empty.
    static QString VerificaOcorrenciaOriginal(const QString &Codigo);
    static QString VerificaMotivoRejeicaoComando(const QString &Codigo);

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
// The CNAB 400 remittance header, detail and trailer, return header and
// detail.
QList<const LayoutRegistro *> LayoutsCNAB400();
LayoutRegistro DetalheRemessa400();
LayoutRegistro CabecalhoRetorno400();
LayoutRegistro DetalheRetorno400();

// A bank that writes both layouts: the remittance by its layout (laOutro
// writes nothing: false). Its return goes by the length of its first line
// through LerRetornoPorTamanho.
using GravacaoLayout = std::function<bool(TBoletoRemessa &, QStringList &)>;
bool GerarPorLayout(TBoletoRemessa &Remessa, QStringList &Arquivo, const GravacaoLayout &Cnab240, const GravacaoLayout &Cnab400);

// What a bank reading returns in Banco do Brasil's layouts states: the code
// its headers must carry (and its titles get), its name for the messages, the
// records, and where segment T holds the our-number (from 1).
struct Retorno240
{
    QString banco;
    QString nomeBanco;
    const LayoutRegistro &cabecalho;
    const LayoutRegistro &lote;
    const LayoutRegistro &t;
    const LayoutRegistro &u;
    int inicioNossoNumero;
    int tamanhoNossoNumero;
};
// Header and batch checked (cnab240::ConferirRetorno), then one fresh title
// per segment T and the segment U after it.
void LerRetornoCNAB240(TBoletoRemessa &Retorno, const QStringList &Arquivo, const Retorno240 &Leitura);

// A CNAB 400 return: the header checked and read, then every detail whose
// first character is Tipo into a fresh title, with the header's beneficiary
// name, the bank, the occurrence through Banco do Brasil's table and the
// texts of the occurrence and of the motive.
struct Retorno400
{
    QString banco;
    QString nomeBanco;
    const LayoutRegistro &cabecalho;
    const LayoutRegistro &detalhe;
    QChar tipo;
};
void LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo, const Retorno400 &Leitura);
// The occurrence codes of those returns (positions 109-110).
TTipoOcorrencia TipoOcorrenciaRetorno400(int Codigo);

} // namespace banco001

void RegistrarBanco001();
