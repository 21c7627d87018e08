#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoTipos.h"

#include <QString>

#include <functional>

class EBoleto;
class TBoletoRemessa;
class TBoletoTitulo;

// The generic bank (code "000" or none): modulo-10 our-number digit and free
// field, and the CNAB 400 remittance and return whose tables and code texts
// other banks of the same family take as they are, changing only the fields
// that differ.
class TBoletoBanco000 : public TBoletoBancoClasse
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
    bool GerarRemessaCNAB400(TBoletoRemessa &Remessa, QStringList &Arquivo) const;
    bool LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo) const override;
    bool LerRetornoCNAB400(TBoletoRemessa &Retorno, const QStringList &Arquivo) const;

    // "06" → "06-LIQUIDAÇÃO NORMAL"; blanks or an unknown code: empty.
    static QString VerificaOcorrenciaOriginal(const QString &Codigo);
    // Up to four two-digit codes: the text of the last one known.
    static QString VerificaMotivoRejeicaoComando(const QString &Codigo);

    QList<const LayoutRegistro *> Layouts() const override;
};

void RegistrarBanco000();

// The family's CNAB 400 tables, for the bank of three digits Banco.
namespace cnab400 {

LayoutRegistro CabecalhoRemessa(const QString &Banco, const QString &NomeBanco);
LayoutRegistro DetalheRemessa(const QString &Banco);
LayoutRegistro TrailerRemessa(const QString &Banco);
LayoutRegistro CabecalhoRetorno(const QString &Banco);
LayoutRegistro DetalheRetorno(const QString &Banco);

// Positions 109-110 of a remittance detail; a command the layout lacks
// raises EBoleto naming the title's our-number and own number.
QString CodigoMovimento(const TBoletoTitulo &Titulo);
// Positions 148-149 of a remittance detail.
QString CodigoEspecie(TEspecieDocumento Especie);
TTipoOcorrencia TipoOcorrenciaRetorno(int Codigo);
TEspecieDocumento EspecieRetorno(int Codigo);

// "01" a person, "02" a company, "03" any other (written), and the same
// codes read back: anything else is tiOutro.
QString TipoInscricao(TTipoInscricao Tipo);
TTipoInscricao TipoInscricaoLido(const QString &Codigo);

// Base with each of Novos in place of the fields it overlaps: a bank of the
// family states only the positions it writes or reads differently.
LayoutRegistro ComCampos(LayoutRegistro Base, const QList<CampoRegistro> &Novos);

// An our-number written without cutting: its leading zeros go, and what is
// still wider than the field stops the file naming bank, layout, title and
// field.
CampoRegistro NossoNumero(const QString &Nome, int Posicao, int Tamanho);

// A code of a return line read as a number; anything else stops the reading
// naming file, line and field.
int CodigoNumerico(const ContextoLeitura &Contexto, const QString &Campo, const QString &Texto);

// The engine's refusal of a title a field cannot carry, for the checks a
// field's type cannot make.
EBoleto RecusaDeCampo(const TBoletoTitulo &Titulo, const QString &Banco, const QString &Layout, const QString &Campo,
                      const QString &Motivo);

// The records that follow a title's detail, in file order.
using RegistrosDoTitulo = std::function<QList<const LayoutRegistro *>(const TBoletoTitulo &)>;

// Header, for each title its detail and the records Depois gives for it,
// trailer; a title of a bank other than Banco (or one of OutrosBancos, the
// codes of accounts whose files are Banco's) stops the file.
void GravarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo, const QString &Banco, const QString &NomeBanco,
                   const LayoutRegistro &Cabecalho, const LayoutRegistro &Detalhe, const LayoutRegistro &Trailer,
                   const RegistrosDoTitulo &Depois = {}, const QStringList &OutrosBancos = {});
// The same, for a bank whose detail layout depends on the title.
using DetalheDoTitulo = std::function<const LayoutRegistro &(const TBoletoTitulo &)>;
void GravarRemessa(TBoletoRemessa &Remessa, QStringList &Arquivo, const QString &Banco, const QString &NomeBanco,
                   const LayoutRegistro &Cabecalho, const DetalheDoTitulo &Detalhe, const LayoutRegistro &Trailer,
                   const RegistrosDoTitulo &Depois = {}, const QStringList &OutrosBancos = {});

// Sets the layout by the first line's length: a CNAB 240 file is refused
// naming the bank (the family reads none, and an empty list would look like a
// file applied with nothing in it), any length but 400 refused.
void ConferirTamanhoRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo, const QString &Banco);

// A bank whose return is CNAB 400 only, checked in this order: lines, record
// length (laOutro when not 400, laCNAB400 after), the collection return mark
// at 1-19 (NaoRetorno follows the file's name in the refusal), the bank at
// 77-79. The title list is emptied first.
void ConferirRetorno400(TBoletoRemessa &Retorno, const QStringList &Arquivo, const QString &Banco, const QString &NomeBanco,
                        const QString &NaoRetorno);

using CompletarTitulo = std::function<void(ContextoLeitura &, const QString &)>;

// The family's return: the header's checks and fields, one title per detail
// through Detalhe, with the header's beneficiary name and bank, the
// occurrence and rejection codes and their texts; Completar adds what the
// bank reads besides.
void LerRetorno(TBoletoRemessa &Retorno, const QStringList &Arquivo, const QString &Banco, const QString &NomeBanco,
                const LayoutRegistro &Cabecalho, const LayoutRegistro &Detalhe, const CompletarTitulo &Completar = {});
// No credit date (positions 296-301 blank): the occurrence date, its year
// always this century.
void CreditoNaOcorrencia(ContextoLeitura &Contexto, const QString &Linha);

} // namespace cnab400
