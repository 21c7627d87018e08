#pragma once

#include "common/library/ExportacaoExcel.h"

#include <QString>
#include <QStringList>

class QWidget;
namespace ds {
class DbGrid;
class DataSet;
}

// Before a post: at the first required field (in field order) that is null,
// tells the user which one ("Por Favor, informe o campo "Nome" antes de
// gravar!"), moves the focus to its control and returns false.
bool VerificaCamposObrigatorios(ds::DataSet &dataSet);

// Appends a copy of row `registro` (1-based) and leaves it being inserted for
// the caller to save or cancel: the dataset's own new-record rules run first
// (the copy gets its new key), then every field except `excluidos`, the key
// field and the calculated ones takes the copied value, read-only fields
// included. The dataset's tag is 1 while the values are copied. The wait
// dialog the caller shows (Frm_Aguarde) counts the fields.
void DuplicaRegistro(ds::DataSet &dataSet, int registro, const QStringList &excluidos, const QString &campoChave);

// Every row of the dataset from the first one (opened when closed), one
// column per field with its display label (but the `omitidos`): what the
// spreadsheet export takes.
TabelaExportacao TabelaDoDataSet(ds::DataSet &dataSet, const QStringList &omitidos = {});

// The grid shows only `colunas`, in that order.
void MostrarSoColunas(ds::DbGrid &grade, const QStringList &colunas);

// A record shown, not edited, under `raiz`: only the controls tied to a field
// can change, as far as their data source lets them; the plain boxes are
// locked, the push buttons (look-ups and actions) hidden, other buttons
// disabled.
void SoCamposDoRegistro(QWidget *raiz);
