#include "platform/report/Documento.h"

#include <QPainter>

namespace rel {
namespace {

void pintarItem(QPainter &p, const ItemImpresso &item)
{
    switch (item.tipo) {
    case ItemImpresso::Tipo::Texto: {
        if (item.fundo.isValid())
            p.fillRect(item.area, item.fundo);
        p.setFont(item.fonte);
        p.setPen(item.cor);
        int flags = int(item.alinhamento) | Qt::TextSingleLine;
        if (!item.recortar)
            flags |= Qt::TextDontClip;
        p.drawText(item.area, flags, item.texto);
        break;
    }
    case ItemImpresso::Tipo::Linha:
        p.setPen(QPen(item.cor, item.espessura));
        p.drawLine(item.area.topLeft(), item.area.bottomRight());
        break;
    case ItemImpresso::Tipo::Retangulo:
        p.setPen(item.espessura > 0 ? QPen(item.cor, item.espessura) : QPen(Qt::NoPen));
        p.setBrush(item.fundo.isValid() ? QBrush(item.fundo) : QBrush(Qt::NoBrush));
        p.drawRect(item.area);
        p.setBrush(Qt::NoBrush);
        break;
    case ItemImpresso::Tipo::Imagem:
        p.drawImage(item.area, item.imagem);
        break;
    }
}

} // namespace

void PintarPagina(QPainter &pintor, const Documento &documento, int indice, bool tela)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const BandaImpressa &banda : documento.paginas.at(indice).bandas) {
        for (const ItemImpresso &item : banda.itens) {
            if (tela || !item.somenteTela)
                pintarItem(pintor, item);
        }
    }
    pintor.restore();
}

} // namespace rel
