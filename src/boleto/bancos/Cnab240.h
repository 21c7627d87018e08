#pragma once

#include "boleto/UBoletoRegistros.h"
#include "boleto/UBoletoTipos.h"
#include "boleto/bancos/TabelaCodigos.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class TBoletoRemessa;
class TBoletoTitulo;

// What the CNAB 240 banks share: the code tables of their records and the
// walk over the segments T and U of a return. A bank whose table differs
// takes a variant of the shared one (a row added or replaced, another answer
// for what is not listed); a bank whose walk differs adds its rule to
// `LeituraSegmentos`, never a walk of its own.
namespace cnab240 {

using ::TabelaCodigos;

using TabelaMovimentos = TabelaCodigos<TTipoOcorrencia, QString>;
using TabelaEspecies = TabelaCodigos<TEspecieDocumento, QString>;
using TabelaOcorrencias = TabelaCodigos<int, TTipoOcorrencia>;

// Positions 16-17 of segments P and Q; a command without a code has none.
const TabelaMovimentos &Movimentos();
// Positions 107-108 of segment P; "99" for kinds not listed.
const TabelaEspecies &Especies();
// The same with the insurance policy "20" (Banrisul, Caixa).
const TabelaEspecies &EspeciesComApolice();
// Positions 16-17 of segment T read as a number; others are
// toRetornoOutrasOcorrencias.
const TabelaOcorrencias &OcorrenciasRetorno();

using ::CodigoMovimento;

// The kinds of inscription in a header ("1", "2", "3" other) and in a
// segment Q ("9" other).
QString TipoInscricaoCabecalho(TTipoInscricao Tipo);
QString TipoInscricaoPagador(TTipoInscricao Tipo);
// "1" person, "2" company, anything else other.
TTipoInscricao TipoInscricaoLido(QStringView Codigo);

// A two-digit code of a return line: anything but digits (blanks included)
// stops the reading naming file, line and field.
int CodigoLido(const ContextoLeitura &Contexto, const QString &Campo, QStringView Texto);

// What a bank's return checks differ in: the fewest lines it reads, the
// return marks it accepts at 143 ("2", or with marcasDoMotor the engine's
// "2" to "5") and whether the second line must be the collection batch.
struct ConferenciaRetorno
{
    int minimoLinhas = 1;
    bool marcasDoMotor = false;
    bool loteCobranca = true;
};

// The checks every CNAB 240 return passes before its header is read, in this
// order: lines, record length (laOutro when wrong, laCNAB240 after), the
// collection return mark at 143, the bank at 1-3, the file header at 8, the
// collection batch ("T01" at 9-11 of the second line).
void ConferirRetorno(TBoletoRemessa &Retorno, const QStringList &Linhas, const QString &Banco, const QString &NomeBanco,
                     const ConferenciaRetorno &Conferencia = {});

// A title of another bank's account stops the remittance before any record.
void ConferirBancoDoTitulo(const TBoletoTitulo &t, const QString &Banco, const QString &NomeBanco);

// How a bank reads its details: the segments' tables (their destinations
// fill the title) and what a table cannot say, run after each segment.
struct LeituraSegmentos
{
    const LayoutRegistro &segmentoT;
    const LayoutRegistro &segmentoU;
    std::function<void(ContextoLeitura &, const QString &)> completarT = {};
    std::function<void(ContextoLeitura &, const QString &)> completarU = {};
    // A bank that lets a blank line stand between a T and its U.
    bool passarLinhaVaziaAposT = false;
    // A U for which it answers false is passed over unread.
    std::function<bool(const QString &)> lerU = {};
};

// The details between the two headers and the two trailers: in each pass a
// new, blank title reads a segment T when the line is one (letter at 14),
// then a segment U when the next line is one, and is appended when it read
// either; a line that is neither is passed over, and so is a U the bank does
// not read. Nothing passes from one
// title to the next.
void LerSegmentosTU(TBoletoRemessa &Retorno, const QStringList &Linhas, const LeituraSegmentos &Leitura);

// A bank's record built on another bank's: its code at 1-3 and the fields of
// Trocas in place of those they overlap.
LayoutRegistro NoBanco(const LayoutRegistro &Base, const QString &Banco, const QList<CampoRegistro> &Trocas = {});

// The records of a one-batch remittance: file and batch headers, the
// segments of each title in list order (numbered in the batch from 1), batch
// trailer (its sequence: the lines before it) and file trailer (the lines
// before it and itself). Conferir sees each title before its segments are
// written and refuses it by raising EBoleto.
struct GravacaoLote
{
    const LayoutRegistro &cabecalhoArquivo;
    const LayoutRegistro &cabecalhoLote;
    QList<const LayoutRegistro *> segmentos;
    const LayoutRegistro &trailerLote;
    const LayoutRegistro &trailerArquivo;
    std::function<void(const TBoletoTitulo &)> conferir;
};
void GravarLote(TBoletoRemessa &Remessa, QStringList &Arquivo, const GravacaoLote &Gravacao);

} // namespace cnab240
