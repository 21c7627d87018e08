#pragma once

#include "platform/ui/DbGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>

// The titles of a grid's shown columns, in the order the user sees them.
inline QStringList TitulosVisiveis(const QTableView &grade)
{
    QStringList titulos;
    const QAbstractItemModel *modelo = grade.model();
    const QHeaderView *cabecalho = grade.horizontalHeader();
    for (int v = 0; modelo && v < modelo->columnCount(); ++v) {
        const int i = cabecalho->logicalIndex(v);
        if (!grade.isColumnHidden(i))
            titulos << modelo->headerData(i, Qt::Horizontal).toString();
    }
    return titulos;
}

// The shown titles that are column names ("CL_ATIVO") rather than labels.
inline QStringList TitulosCrus(const QTableView &grade)
{
    static const QRegularExpression nomeDeColuna(QStringLiteral("^[A-Z0-9]+_[A-Z0-9_]+$"));
    return TitulosVisiveis(grade).filter(nomeDeColuna);
}
