#pragma once

#include "user_reports/Expressao.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QString>
#include <stdexcept>

// A user report template as the .vrel file holds it: page, datasets,
// queries, bands and their objects. Lengths are millimetres.
namespace relusr {

enum class TipoObjeto {
    Texto,      // a text with [expressions]
    Campo,      // one expression, with a number/date format or an edit mask
    Memo,       // several lines with [expressions], growing its band
    TextoRico,  // HTML with [expressions], growing its band
    Linha,
    Retangulo,
    Imagem,     // from a blob expression or a file beside the template
    Marcacao,   // a check box, ticked when its expression is true
    Pagina,     // "n" or "n/N" after an optional label
    Data,       // the date (and time) of the run
    Soma,       // sum, count and average of a field of the master data,
    Contagem,   // per group on a group band, over the report elsewhere
    Media,
};

enum class Alinhamento { Esquerda, Centro, Direita };

struct ObjetoModelo
{
    TipoObjeto tipo = TipoObjeto::Texto;
    qreal x = 0;
    qreal y = 0;
    qreal largura = 0;
    qreal altura = 0;
    QString texto;       // Texto, Memo, TextoRico: the text; Campo, Marcacao, Imagem: the expression
    QString formato;     // Campo, Soma, Media: FormatFloat or FormatDateTime; Pagina: "n" or "n/N"; Data: FormatDateTime
    QString mascara;     // Campo: an edit mask
    QString campo;       // Soma, Contagem, Media: a field of the master data
    QString arquivo;     // Imagem: a file beside the template
    QString rotulo;      // Pagina, Data: the text before the value
    QString fonte;       // empty: the band's
    qreal tamanhoFonte = 0;
    bool negrito = false;
    bool italico = false;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    QString cor;         // "#rrggbb"; empty: black
    QString fundo;       // empty: none
    qreal espessura = 0.3;
    bool cresce = true;  // Memo, TextoRico

    // Read when the template loads.
    TextoComExpressoes textoLido;
    Expressao expressaoLida;
    int linha = 0;
};

enum class TipoBandaModelo {
    Titulo,
    CabecalhoPagina,
    CabecalhoColunas,
    Dados,    // the master data: one print per row
    Detalhe,  // rows of another dataset linked to the master row
    Resumo,
    RodapePagina,
};

struct BandaModelo
{
    TipoBandaModelo tipo = TipoBandaModelo::Titulo;
    qreal altura = 0;
    QString conjunto;         // Dados, Detalhe
    QString ligacao;          // Detalhe: "CAMPO_DETALHE=CAMPO_MESTRE"
    bool divisivel = false;   // continues on the next page instead of moving whole
    QString condicao;         // printed only when true; empty: always
    QList<ObjetoModelo> objetos;

    Expressao condicaoLida;
    int linha = 0;
};

struct GrupoModelo
{
    QString expressao;
    bool quebraPagina = false;
    BandaModelo cabecalho;
    BandaModelo rodape;
    bool temCabecalho = false;
    bool temRodape = false;

    Expressao expressaoLida;
    int linha = 0;
};

struct ParametroModelo
{
    QString nome;
    QString valor;  // an expression
    Expressao valorLido;
};

// A template's own query: one SELECT, its parameters bound from expressions.
struct ConsultaModelo
{
    QString nome;
    QString sql;
    QList<ParametroModelo> parametros;
    int linha = 0;
};

struct PaginaModelo
{
    QString tamanho = QStringLiteral("A4");
    bool paisagem = false;
    QMarginsF margens = QMarginsF(10, 10, 10, 10);
    QString fonte = QStringLiteral("Arial");
    qreal tamanhoFonte = 10;
};

struct Modelo
{
    QString titulo;
    PaginaModelo pagina;
    QStringList conjuntos;  // the datasets the template prints, by user name
    QList<ConsultaModelo> consultas;
    QList<BandaModelo> bandas;
    QList<GrupoModelo> grupos;  // outermost first
};

class ErroModelo : public std::runtime_error
{
public:
    ErroModelo(const QString &motivo, int linha);
    QString motivo() const { return m_motivo; }
    int linha() const { return m_linha; }

private:
    QString m_motivo;
    int m_linha;
};

// Reads a template; throws ErroModelo for malformed XML, an unknown band or
// object, a band without its dataset, a dataset the template does not
// declare, or an expression that does not parse.
Modelo LerModelo(const QByteArray &xml);
// The canonical text: fixed order, defaults left out, so that a template
// read and written again is the same file.
QByteArray EscreverModelo(const Modelo &modelo);

// Parses every expression of the template again (after the designer changed
// a text); throws ErroModelo naming the line or, for a template not read
// from a file, 0.
void ValidarModelo(Modelo &modelo);

// Whether an image's file name stays within the template's folder as
// written: no absolute path, drive, leading separator or ".." part (the
// canonical place is checked again when the file is read).
bool ArquivoDeImagemNaPasta(const QString &arquivo);

} // namespace relusr
