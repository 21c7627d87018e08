#pragma once

#include <functional>

class QSqlDatabase;
class QString;
class QWidget;

// Shows the window modally as a top-level window (never an MDI child),
// centred on the screen when asked (at the size it shows with, after its own
// showEvent; a window larger than the screen at its top-left), and returns
// once it has been closed or freed.
void ExibirModal(QWidget *janela, bool centralizar = false);

// The window registered under `classe` (nothing while none is), prepared by
// `preparar` (its title and what it is given), shown modally and freed.
void ExibirJanelaRegistrada(QWidget *dono, const QString &classe, const std::function<void(QWidget &)> &preparar);
// The same, shown only when `preparar` says yes.
void ExibirJanelaPreparada(QWidget *dono, const QString &classe, const std::function<bool(QWidget &)> &preparar);
