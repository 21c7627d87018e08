#pragma once

#include "platform/report/FonteDados.h"

#include <QHash>

class SqlQuery;

// The rows under each row of a listing (a contract's guarantors, a
// receipt's items), read in one statement when the listing starts and
// served as a sub-band's rows for the key of the row being printed.
class LinhasPorChave
{
public:
    // The first field is the key.
    explicit LinhasPorChave(QList<rel::Campo> campos);

    // Runs the prepared query and keeps its rows by key, in the query's order.
    void Ler(SqlQuery &consulta);
    // Orders each key's rows by the field, ascending; equal or empty values
    // keep the query's order.
    void OrdenarPor(const QString &campo);
    // The rows become those of `chave`.
    void Carregar(const QVariant &chave);
    rel::FonteMemoria &dados() { return m_dados; }

private:
    QList<rel::Campo> m_campos;
    QHash<QString, QList<QVariantList>> m_porChave;
    rel::FonteMemoria m_dados;
};
