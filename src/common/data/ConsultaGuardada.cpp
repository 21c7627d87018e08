/*
 * Copies a chain query's text and named values, and later closes the chain before its query, sets
 * the text and only then binds the values again.
 */
#include "common/data/ConsultaGuardada.h"

#include "common/data/Cadeia.h"
#include "platform/data/SqlQuery.h"

void ConsultaGuardada::guardar(Cadeia &cadeia)
{
    const SqlQuery &q = cadeia.dst();
    m_texto = q.sql();
    m_valores.clear();
    for (const QString &nome : q.paramNames())
        m_valores.append({nome, q.param(nome)});
}

void ConsultaGuardada::devolver(Cadeia &cadeia, const QString &texto) const
{
    SqlQuery &q = cadeia.dst();
    cadeia.close();
    q.close();
    q.setSql(texto);
    for (const auto &[nome, valor] : m_valores)
        q.setParam(nome, valor);
}
