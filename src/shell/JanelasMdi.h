#pragma once

#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Child windows of the main window's MDI area: one per class and the
// standard arrangements (modal use outside the area: ExibirModal).
namespace JanelasMdi {

// The open child window of the class (the last one opened when several
// match), or null. A window is of the class when it inherits it or was
// opened here under that class.
QMdiSubWindow *Procurar(QMdiArea *area, const QString &classe);

// One window per class: an open one is brought forward; otherwise `criar`
// makes the window, which becomes a visible, focused child of the area and
// is freed when closed (its child window with it, however it closed).
// Returns the window either way; null when `criar` made none.
QWidget *AbrirUnica(QMdiArea *area, const QString &classe, const std::function<QWidget *()> &criar);

// Child windows stacked one above the other, full width (horizontal), or
// side by side, full height (vertical); minimized ones are left alone.
void LadoALadoHorizontal(QMdiArea *area);
void LadoALadoVertical(QMdiArea *area);
// Qt's cascade, each window then kept inside the area: no larger than it and
// moved back in where it would run off.
void Cascata(QMdiArea *area);
void MinimizarTodas(QMdiArea *area);
// Lines the minimized windows up along the bottom of the area.
void AlinharIcones(QMdiArea *area);

} // namespace JanelasMdi
