/*
 * Runs one SQL statement with named values, setting the text before binding because a new text
 * drops bound values; a read gives the first column, a write the count of changed rows.
 */
#include "common/data/ComandosSql.h"

#include "platform/data/SqlQuery.h"

namespace {

void preparar(SqlQuery &q, const QString &sql, const ParametrosSql &parametros)
{
    q.setSql(sql);
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
}

} // namespace

QVariant LerValorSql(const QSqlDatabase &db, const QString &sql, const ParametrosSql &parametros)
{
    SqlQuery q(db);
    preparar(q, sql, parametros);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

int ExecutarSql(const QSqlDatabase &db, const QString &sql, const ParametrosSql &parametros)
{
    SqlQuery q(db);
    preparar(q, sql, parametros);
    return q.execSql();
}
