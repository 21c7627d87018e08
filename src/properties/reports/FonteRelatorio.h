#pragma once

#include <QFont>

// The property reports' Arial of `pixels` height.
inline QFont ArialRelatorio(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}
