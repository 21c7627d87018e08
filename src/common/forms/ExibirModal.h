#pragma once

class QWidget;

// Shows the window modally as a top-level window (never an MDI child),
// centred on the screen when asked, and returns once it has been closed or
// freed.
void ExibirModal(QWidget *janela, bool centralizar = false);
