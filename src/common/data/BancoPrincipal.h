#pragma once

#include <QSqlDatabase>

// The main database connection of the process (the main data module's
// SQLConnect). The data module sets it when it connects; routines that run
// SQL "on the main connection" read it here.
QSqlDatabase BancoPrincipal();
void DefinirBancoPrincipal(const QString &nomeConexao);
