#pragma once

#include <functional>

class QLineEdit;
class QString;

// The box's whole text is selected whenever it takes the focus, by a click
// too: typing then replaces a masked date or hour instead of being dropped
// at the end of a mask already full of blanks.
void SelecionarAoFocar(QLineEdit *caixa);

// `conferir` runs when the focus leaves the box for another control of the
// window (not when the window itself loses it, nor for a popup menu).
void ConferirAoSair(QLineEdit *caixa, std::function<void()> conferir);

// Marks the box as holding what cannot be used, `motivo` as its tooltip; an
// empty `motivo` takes the mark away. No dialog: the keys typed next go on
// to whatever control they were typed into.
void MarcarCaixa(QLineEdit *caixa, const QString &motivo);
