#pragma once

#include "platform/data/SqlQuery.h"

#include <QSqlDatabase>
#include <QVariant>

// The first value `sql` reads through a connection of its own to the same
// database, as another workstation would read it: what is stored, not what
// the program's connection holds in its transaction.
inline QVariant LerNaOutraConexao(const QSqlDatabase &db, const QString &sql)
{
    const QString nome = QStringLiteral("OUTRA_ESTACAO");
    QVariant valor;
    {
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(db, nome);
        if (outra.open()) {
            SqlQuery q(outra);
            q.setSql(sql);
            q.open();
            if (!q.eof())
                valor = q.value(0);
            outra.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return valor;
}
