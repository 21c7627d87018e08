#pragma once

#include <QString>

class Cadeia;
class QWidget;

// Opens one record of another registry modally, as the client, prospect,
// reservation and property registries jump to a linked record: the window
// registered as `classe` is created owned by `dono`, made a normal window
// centred on the screen, given the code in its search box (EdtPesquisa) and
// its search run (BtnExecutaPesquisa); its record tab (TSCadastro) is shown
// and the window runs modally, then it is freed. `registros`, the data
// module's chain the window works on and another registry may be showing,
// is then left as it was found: its query's text and bound values, its
// filter and order, open or closed, on the same row; and each registry
// window over it on the tab it showed. False when no such window is registered.
bool AbrirRegistroModal(QWidget *dono, const QString &classe, const QString &codigo, Cadeia *registros = nullptr);
