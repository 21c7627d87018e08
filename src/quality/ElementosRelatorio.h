#pragma once

#include "platform/report/Relatorio.h"

// The small pieces the quality reports lay out their bands with.
namespace relqualidade {

QFont Fonte(int pixels, bool negrito = false);
// A label in bold (or not) of 11 pixels.
rel::Rotulo *Rotulo(rel::Banda *banda, const QRectF &area, const QString &texto, bool negrito = true);
// A field of the current row, 11 pixels.
rel::TextoCampo *Campo(rel::Banda *banda, const QRectF &area, const char *campo);
// A field's text over several lines, growing its band.
rel::Memo *Texto(rel::Banda *banda, const QRectF &area, const char *campo);

} // namespace relqualidade
