#pragma once

#include "Recortados.h"

#include <QGroupBox>
#include <QStringList>
#include <QWidget>

// A window seen whole at the size it has: no shown button, edit or list cut
// off by the window or a panel holding it (Recortados), and no group
// squeezed below the room its contents need.
inline QStringList PartesCortadas(QWidget *janela)
{
    QStringList cortadas;
    for (QGroupBox *g : janela->findChildren<QGroupBox *>())
        if (g->isVisible() && (g->height() < g->minimumSizeHint().height() || g->width() < g->minimumSizeHint().width()))
            cortadas << (g->objectName().isEmpty() ? QStringLiteral("QGroupBox") : g->objectName()) + QStringLiteral(" squeezed");
    return cortadas + Recortados(janela);
}
