#pragma once

#include <QString>

class QWidget;
class SqlQuery;

// Opens one record of another registry modally, as the client, prospect,
// reservation and property registries jump to a linked record: the window
// registered as `classe` is created owned by `dono`, made a normal window
// centred on the screen, given the code in its search box (EdtPesquisa) and
// its search run (BtnExecutaPesquisa); its record tab (TSCadastro) is shown
// and the window runs modally, then it is freed. `consulta`, the data
// module's query the window works on, is closed afterwards and given back
// the text it had. False when no such window is registered.
bool AbrirRegistroModal(QWidget *dono, const QString &classe, const QString &codigo, SqlQuery *consulta = nullptr);
