#include "platform/report/Documento.h"

#include "platform/report/Elementos.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <QPainter>

#include <optional>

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

void pintarItem(QPainter &p, const ItemImpresso &item, Ferramentas &ferramentas)
{
    switch (item.tipo) {
    case ItemImpresso::Tipo::Texto: {
        if (item.fundo.isValid())
            p.fillRect(item.area, item.fundo);
        ferramentas.usar(p, item.fonte);
        ferramentas.usar(p, QPen(item.cor.isValid() ? item.cor : QColor(Qt::black)));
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
    for (const BandaImpressa &banda : documento.paginas.at(indice).bandas) {
        for (const ItemImpresso &item : banda.itens) {
            if (tela || !item.somenteTela)
                pintarItem(pintor, item, ferramentas);
        }
    }
    pintor.restore();
}

} // namespace rel
