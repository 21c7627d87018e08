#pragma once

#include "finance/movements/Movimento.h"

#include <QSqlDatabase>
#include <QStringList>

// What the movements screen tells of a record: the header (where the money
// is expected) and the lines read from the record's origin. A look-up that
// finds nothing gives its "NÃO ENCONTRADO" line or no lines, never an error.
struct InformacaoMovimento
{
    QString cabecalho;  // empty: the header is hidden
    QStringList linhas;  // the first one always empty
};

InformacaoMovimento InformarMovimento(const QSqlDatabase &db, const Movimento &m);
