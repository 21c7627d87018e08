#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

class QPainter;

namespace rel {

// Every length of the layer is in pixels at 96 dots per inch, the unit the
// report designs were drawn in; outputs scale to their own resolution.
constexpr qreal PixelsPorPolegada = 96.0;
constexpr qreal PixelsPorMm = PixelsPorPolegada / 25.4;

enum class TipoBanda {
    Titulo,
    CabecalhoPagina,
    CabecalhoColunas,
    CabecalhoGrupo,
    Detalhe,
    SubDetalhe,
    RodapeGrupo,
    Resumo,
    RodapePagina,
};

// One thing drawn on a page, in page coordinates.
struct ItemImpresso
{
    enum class Tipo { Texto, Linha, Retangulo, Imagem, TextoRico };

    Tipo tipo = Tipo::Texto;
    QRectF area;  // a line runs from topLeft to bottomRight
    QString texto;
    QFont fonte;
    QColor cor = Qt::black;
    QColor fundo;  // invalid: none
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop;
    bool recortar = false;
    qreal espessura = 1;
    QImage imagem;
    // For spreadsheets: the number behind a text, its number format, and the
    // left edge of the element the text came from (its column).
    QVariant numero;
    QString formatoNumero;
    qreal coluna = 0;
    // Drawn in the preview only (printer paper shown on screen), never
    // printed or saved.
    bool somenteTela = false;
    // Formatted text: the HTML laid out `area.width()` wide, of which this
    // item shows the slice starting `deslocamento` down; `cortes` are the
    // heights (from the slice's top) between its lines, where a page may
    // break it.
    QString html;
    qreal deslocamento = 0;
    QList<qreal> cortes;
};

struct BandaImpressa
{
    TipoBanda tipo = TipoBanda::Detalhe;
    qreal topo = 0;
    qreal altura = 0;
    QList<ItemImpresso> itens;
};

struct Pagina
{
    QList<BandaImpressa> bandas;
};

// A report laid out on its pages, ready for any output.
struct Documento
{
    QString titulo;
    QPageLayout layout;
    QSizeF tamanho;  // the page, orientation applied
    QList<Pagina> paginas;
};

// Paints one page on a painter whose coordinates are 96-dpi pixels; the
// screen also gets the items meant only for it.
void PintarPagina(QPainter &pintor, const Documento &documento, int indice, bool tela = false);

} // namespace rel

// Every member is one of Qt's implicitly shared or plain types: a band's
// items move when their list grows instead of being copied one by one.
Q_DECLARE_TYPEINFO(rel::ItemImpresso, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(rel::BandaImpressa, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(rel::Pagina, Q_RELOCATABLE_TYPE);
