#pragma once

#include "platform/data/TipoCampo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

// A dataset's labels and rows, ready for the spreadsheet export. Values are
// read by the column's type: texts, whole and floating numbers, Currency
// (QVariant::fromValue or its exact text), exact decimal texts, QDate,
// QTime, QDateTime and bools; a null value leaves its cell empty, and so
// does a blob.
struct ColunaExportacao
{
    QString rotulo;
    ds::FieldType tipo = ds::FieldType::String;
};

struct TabelaExportacao
{
    QList<ColunaExportacao> colunas;
    QList<QVector<QVariant>> linhas;  // one value per column
};

// Writes the .xlsx: the labels in row 1, one row per table row from row 2,
// numbers and dates as such, each column as wide as its longest text. The
// title goes into the document's properties. Throws std::runtime_error when
// the file cannot be written.
void GravaPlanilhaExcel(const QString &caminho, const QString &titulo, const TabelaExportacao &tabela);

// Writes the table into a new file named after the title in the scratch
// folder and opens it with the desktop's spreadsheet program; returns the
// file. Throws std::runtime_error when it cannot be written or opened.
QString ExportaExcel(const QString &titulo, const TabelaExportacao &tabela);
