/*
 * Looks up a city's official name from a typed code, in whichever of the two tables the caller
 * picks.
 */
#include "common/data/CidadesOficiais.h"

#include "platform/data/SqlQuery.h"

namespace CidadesOficiais {

QString NomeDoCodigo(const QSqlDatabase &db, Tabela tabela, const QString &codigo)
{
    bool ok = false;
    const qint64 numero = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    // Stored as text, compared as the number typed (leading zeros aside).
    SqlQuery q(db);
    // Both sides lose their leading zeros: a typed " 0035" is parsed to 35 and sent as the text
    // "35", which matches a stored "0035" or "35".
    q.setSql(tabela == Tabela::IBGE
                 ? QStringLiteral("select CIDADE FROM CIDADE_IBGE where trim(leading '0' from MUNICIPIO) = :CODIGO")
                 : QStringLiteral("select CIDADE FROM CIDADE_RECEITA_TOM where trim(leading '0' from CODIGO) = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), numero == 0 ? QString() : QString::number(numero));
    q.open();
    return q.eof() ? QString() : q.value(0).toString().trimmed();
}

} // namespace CidadesOficiais
