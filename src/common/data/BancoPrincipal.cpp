/*
 * Keeps the name of the main connection rather than a connection object, so each read looks it up
 * again in Qt's connection registry.
 */
#include "common/data/BancoPrincipal.h"

namespace {

QString &nomePrincipal()
{
    // Built on the first call, so a static object elsewhere can call this during start-up without
    // depending on initialisation order.
    static QString nome;
    return nome;
}

} // namespace

QSqlDatabase BancoPrincipal()
{
    // The false keeps Qt from opening a closed connection as a side effect of this read.
    return QSqlDatabase::database(nomePrincipal(), false);
}

void DefinirBancoPrincipal(const QString &nomeConexao)
{
    nomePrincipal() = nomeConexao;
}
