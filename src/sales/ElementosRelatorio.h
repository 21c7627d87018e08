#pragma once

#include "platform/report/Relatorio.h"

#include <QFont>

// What the sales reports lay out their bands with.
namespace elementos_vendas {

inline QFont Arial(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// A fixed text of the band, cut at its width; `direita` for amounts.
inline rel::Rotulo *Texto(rel::Banda *banda, const QRectF &area, const QString &texto, const QFont &fonte, bool direita = false)
{
    auto *r = banda->adicionar<rel::Rotulo>(area, texto);
    r->setFonte(fonte);
    r->setAjustarLargura(false);
    if (direita)
        r->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    return r;
}

} // namespace elementos_vendas
