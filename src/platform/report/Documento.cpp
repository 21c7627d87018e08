#include "platform/report/Documento.h"

#include "platform/report/Elementos.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace rel {
namespace {

// The font and pen last set on the painter: most items of a page share
// them, and setting a font again costs the painter a new look-up of it.
struct Ferramentas
{
    std::optional<QFont> fonte;
    std::optional<QPen> caneta;

    void usar(QPainter &p, const QFont &f)
    {
        if (fonte && *fonte == f)
            return;
        p.setFont(f);
        fonte = f;
    }
    void usar(QPainter &p, const QPen &c)
    {
        if (caneta && *caneta == c)
            return;
        p.setPen(c);
        caneta = c;
    }
};

// A one-line text laid out once for a font and a device resolution: the
// pages of a printed report repeat most of their texts (labels, dates,
// names, amounts), and laying a text out again costs more than drawing its
// glyphs. Positions are from the line's left edge, its top at 0.
struct TextoComposto
{
    QList<QGlyphRun> glifos;
    qreal avanco = 0;   // the line's advance, trailing blanks included
    qreal largura = 0;  // the ink's natural width
    qreal altura = 0;
    // Plain glyphs only (no underline, strike-out or overline): they may join
    // the page's batch.
    bool simples = true;
    // Right-to-left text goes through the painter's own layout.
    bool direitaParaEsquerda = false;
};

// The texts laid out so far, by font and resolution and then by text. A
// report prints in a handful of fonts, and its elements hand the same font
// object row after row: the fonts are kept in a short list, the last one
// found first, and a text costs one look-up of the text alone.
//
// Glyph runs hold the fonts' engines, which must go before the application
// does: the cache empties itself when the application ends and when it grows
// past a report's worth of distinct texts.
class Composicoes
{
public:
    static Composicoes &instancia()
    {
        static Composicoes composicoes;
        static const bool limpezaRegistrada = [] {
            qAddPostRoutine([] { composicoes.limpar(); });
            return true;
        }();
        Q_UNUSED(limpezaRegistrada);
        return composicoes;
    }

    const TextoComposto &composto(const QString &texto, const QFont &fonte, QPaintDevice *dispositivo)
    {
        QHash<QString, TextoComposto> &tabela = tabelaDe(fonte, dispositivo);
        const auto achado = tabela.constFind(texto);
        if (achado != tabela.cend())
            return *achado;
        if (m_textos >= 20000) {
            limpar();
            return composto(texto, fonte, dispositivo);
        }
        ++m_textos;
        return *tabela.insert(texto, compor(texto, fonte, dispositivo));
    }

private:
    struct Tabela
    {
        QFont fonte;
        int dpiX = 0, dpiY = 0;
        QHash<QString, TextoComposto> textos;
    };

    void limpar()
    {
        m_tabelas.clear();
        m_ultima = nullptr;
        m_textos = 0;
    }

    QHash<QString, TextoComposto> &tabelaDe(const QFont &fonte, QPaintDevice *dispositivo)
    {
        const int dpiX = dispositivo->logicalDpiX();
        const int dpiY = dispositivo->logicalDpiY();
        const auto dela = [&](const Tabela &t) { return t.dpiX == dpiX && t.dpiY == dpiY && t.fonte == fonte; };
        if (m_ultima && dela(*m_ultima))
            return m_ultima->textos;
        const auto achada = std::find_if(m_tabelas.begin(), m_tabelas.end(), [&](const auto &t) { return dela(*t); });
        if (achada != m_tabelas.end()) {
            m_ultima = achada->get();
        } else {
            m_tabelas.push_back(std::make_unique<Tabela>(Tabela{fonte, dpiX, dpiY, {}}));
            m_ultima = m_tabelas.back().get();
        }
        return m_ultima->textos;
    }

    static TextoComposto compor(const QString &texto, const QFont &fonte, QPaintDevice *dispositivo)
    {
        // As the painter lays out a single-line text: line breaks become
        // blanks, nothing wraps.
        QString linha = texto;
        linha.replace(u'\n', u' ').replace(u'\r', u' ').replace(QChar::LineSeparator, u' ');
        QTextLayout layout(linha, fonte, dispositivo);
        // Kept past the layout's end: the glyph runs are read from the shaping
        // the layout did instead of shaping the text again.
        layout.setCacheEnabled(true);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(opcao);
        layout.beginLayout();
        QTextLine l = layout.createLine();
        TextoComposto composto;
        composto.direitaParaEsquerda = texto.isRightToLeft();
        if (l.isValid()) {
            l.setLineWidth(0x01000000);
            l.setPosition(QPointF(0, 0));
            composto.avanco = l.horizontalAdvance();
            composto.largura = l.naturalTextWidth();
            composto.altura = l.height();
        }
        layout.endLayout();
        if (l.isValid())
            composto.glifos = l.glyphRuns();
        composto.simples = std::all_of(composto.glifos.cbegin(), composto.glifos.cend(),
                                       [](const QGlyphRun &g) { return g.flags() == QGlyphRun::GlyphRunFlags(); });
        return composto;
    }

    std::vector<std::unique_ptr<Tabela>> m_tabelas;
    Tabela *m_ultima = nullptr;
    qsizetype m_textos = 0;
};

// The glyphs of the page's texts waiting to be drawn, one run per font, all
// of one colour: a printer or PDF pays for every run it is handed (state,
// font and matrix written out again), and a page holds hundreds of short
// texts. Anything else drawn on the page, or a text of another colour, first
// draws them: glyphs of a single colour cover the same whatever their order,
// and nothing drawn later goes beneath them.
class Lote
{
public:
    bool aceita(const QColor &cor) const { return m_vazio || cor == m_cor; }

    void adicionar(const QColor &cor, const QPointF &origem, const QGlyphRun &glifos)
    {
        m_cor = cor;
        m_vazio = false;
        const QRawFont rawFont = glifos.rawFont();
        qsizetype i = 0;
        while (i < m_fontes.size() && !(m_fontes.at(i).fonte == rawFont))
            ++i;
        if (i == m_fontes.size())
            m_fontes.append({rawFont, {}, {}});
        Fonte *fonte = &m_fontes[i];
        if (fonte->indices.isEmpty() && !m_ordem.contains(i))
            m_ordem.append(i);
        fonte->indices.append(glifos.glyphIndexes());
        const QList<QPointF> posicoes = glifos.positions();
        for (const QPointF &posicao : posicoes)
            fonte->posicoes.append(origem + posicao);
    }

    void desenhar(QPainter &p, Ferramentas &ferramentas)
    {
        if (m_vazio)
            return;
        ferramentas.usar(p, QPen(m_cor));
        // In the order the fonts came in this batch.
        for (qsizetype i : std::as_const(m_ordem)) {
            Fonte &f = m_fontes[i];
            {
                QGlyphRun run;
                run.setRawFont(f.fonte);
                run.setGlyphIndexes(f.indices);
                run.setPositions(f.posicoes);
                p.drawGlyphRun(QPointF(), run);
            }
            // Emptied in place: the next batch of the page reuses the room.
            f.indices.clear();
            f.posicoes.clear();
        }
        m_ordem.clear();
        m_vazio = true;
    }

private:
    struct Fonte
    {
        QRawFont fonte;
        QList<quint32> indices;
        QList<QPointF> posicoes;
    };
    QColor m_cor;
    bool m_vazio = true;
    QList<Fonte> m_fontes;
    QList<qsizetype> m_ordem;
};

// What QPainter::drawText(area, alignment | Qt::TextSingleLine) draws, from
// the text's laid-out glyphs: aligned in the area, clipped to it only when
// asked and when the text leaves it. Plain glyphs join the page's batch; a
// clipped text or decorated glyphs are drawn at once. False: right-to-left
// text, left to the painter.
bool DesenharTexto(QPainter &p, const ItemImpresso &item, const QColor &cor, Lote &lote, Ferramentas &ferramentas)
{
    const TextoComposto &t = Composicoes::instancia().composto(item.texto, item.fonte, p.device());
    if (t.direitaParaEsquerda)
        return false;
    const QRectF &r = item.area;
    qreal x = 0;
    qreal y = 0;
    if (item.alinhamento & Qt::AlignBottom)
        y = r.height() - t.altura;
    else if (item.alinhamento & Qt::AlignVCenter)
        y = (r.height() - t.altura) / 2;
    if (item.alinhamento & Qt::AlignRight)
        x = r.width() - t.avanco;
    else if (item.alinhamento & Qt::AlignHCenter)
        x = (r.width() - t.avanco) / 2;
    const QPointF origem(r.x() + x, r.y() + y);
    const bool recortar = item.recortar && (r.width() < t.largura || r.height() < t.altura);
    if (!lote.aceita(cor))
        lote.desenhar(p, ferramentas);
    if (!recortar && t.simples) {
        for (const QGlyphRun &g : t.glifos)
            lote.adicionar(cor, origem, g);
        return true;
    }
    lote.desenhar(p, ferramentas);
    ferramentas.usar(p, QPen(cor));
    if (recortar) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    for (const QGlyphRun &g : t.glifos)
        p.drawGlyphRun(origem, g);
    if (recortar)
        p.restore();
    return true;
}

// `compor`: one-line texts are drawn from their cached glyphs (the cache
// belongs to the application's thread, and the screen's preview goes through
// the painter's own layout).
void pintarItem(QPainter &p, const ItemImpresso &item, Ferramentas &ferramentas, Lote &lote, bool compor)
{
    if (item.tipo != ItemImpresso::Tipo::Texto || item.fundo.isValid())
        lote.desenhar(p, ferramentas);
    switch (item.tipo) {
    case ItemImpresso::Tipo::Texto: {
        if (item.fundo.isValid())
            p.fillRect(item.area, item.fundo);
        const QColor cor = item.cor.isValid() ? item.cor : QColor(Qt::black);
        // Justified text goes through the painter's own layout.
        if (compor && !(item.alinhamento & Qt::AlignJustify) && DesenharTexto(p, item, cor, lote, ferramentas))
            break;
        lote.desenhar(p, ferramentas);
        ferramentas.usar(p, item.fonte);
        ferramentas.usar(p, QPen(cor));
        int flags = int(item.alinhamento) | Qt::TextSingleLine;
        if (!item.recortar)
            flags |= Qt::TextDontClip;
        p.drawText(item.area, flags, item.texto);
        break;
    }
    case ItemImpresso::Tipo::Linha:
        ferramentas.usar(p, QPen(item.cor, item.espessura));
        p.drawLine(item.area.topLeft(), item.area.bottomRight());
        break;
    case ItemImpresso::Tipo::Retangulo:
        ferramentas.usar(p, item.espessura > 0 ? QPen(item.cor, item.espessura) : QPen(Qt::NoPen));
        p.setBrush(item.fundo.isValid() ? QBrush(item.fundo) : QBrush(Qt::NoBrush));
        p.drawRect(item.area);
        p.setBrush(Qt::NoBrush);
        break;
    case ItemImpresso::Tipo::Imagem:
        p.drawImage(item.area, item.imagem);
        break;
    case ItemImpresso::Tipo::TextoRico: {
        if (item.fundo.isValid())
            p.fillRect(item.area, item.fundo);
        const std::unique_ptr<QTextDocument> documento = DocumentoRico(item.html, item.fonte, item.area.width());
        const QRectF fatia(0, item.deslocamento, item.area.width(), item.area.height());
        p.save();
        p.translate(item.area.left(), item.area.top() - item.deslocamento);
        p.setClipRect(fatia.adjusted(-2, 0, 2, 0));
        QAbstractTextDocumentLayout::PaintContext contexto;
        // Lines ending exactly on the slice's edge belong to the other slice.
        contexto.clip = fatia.adjusted(-2, 0.5, 2, -0.5);
        contexto.palette.setColor(QPalette::Text, item.cor);
        documento->documentLayout()->draw(&p, contexto);
        p.restore();
        break;
    }
    }
}

} // namespace

void PintarPagina(QPainter &pintor, const Documento &documento, int indice, bool tela)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    Ferramentas ferramentas;
    Lote lote;
    const bool compor = !tela && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    for (const BandaImpressa &banda : documento.paginas.at(indice).bandas) {
        for (const ItemImpresso &item : banda.itens) {
            if (tela || !item.somenteTela)
                pintarItem(pintor, item, ferramentas, lote, compor);
        }
    }
    lote.desenhar(pintor, ferramentas);
    pintor.restore();
}

} // namespace rel
