#pragma once

#include "boleto/UBoletoBancos.h"
#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoTipos.h"

#include <QString>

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

// Header, one detail per title and trailer, numbered 1 … n + 2, into
// Arquivo (cleared first); a title of another bank than the layouts' stops
// with "Titulo não pertence ao banco …" naming the layouts' bank and NomeBanco.
void GerarArquivo(TBoletoRemessa &Remessa, QStringList &Arquivo, const LayoutRegistro &Cabecalho,
                  const LayoutRegistro &Detalhe, const LayoutRegistro &Trailer, const QString &NomeBanco);
// A code of a return line read as a number; blanks or anything else raise
// EBoleto naming file, line and field.
int CodigoNumerico(const ContextoLeitura &Contexto, const QString &Campo, const QString &Texto);
// "01" a person, "02" a company, anything else tiOutro.
TTipoInscricao TipoInscricaoLido(const QString &Codigo);

} // namespace cnab400
