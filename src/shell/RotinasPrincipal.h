#pragma once

#include <QString>

class QComboBox;
class TDM;
namespace ds {
class DataSet;
}

// Small shared routines the screens call through the main window; none keeps
// state between calls.

// Sets the text field "Marcado" of the current row, or of every row with
// `todos`, to "a" (marked) or to the empty text. Only a browsing dataset with
// rows is touched; with `todos` it is left on its first row. Errors of the
// dataset reach the caller, with its controls enabled again.
void MarcarRegistros(ds::DataSet &dataSet, bool marcar, bool todos);

// Opens a file, folder or web address with the desktop's associated program.
// A failure is not reported.
void AbrirArquivoOuSite(const QString &caminho);
// Opens a folder in the desktop's file manager; true when the desktop took the
// request.
bool AbrirPastaExplorer(const QString &pasta);

// The right-hand side of the SQL comparison for the agency chosen in an agency
// combo: " <> '-1'" for the item of every agency ("TOD…"), " IS NULL" for the
// item of no agency ("SEM…"), else " = " and the item's three-character code.
// Throws std::out_of_range when no item is selected and std::invalid_argument
// when the item's code is not a number (the result goes into SQL text).
QString CondicaoAgenciaSQL(const QComboBox &comboAgencia);

// A document text in the letter case the agency chose (CF_DOCUMENTOSCHARCASE),
// by CaixaNome.
QString AjustarCaixaTexto(const QString &texto, const QString &caixaDocumentos);
// The same with the setting of the data module's settings row.
QString AjustarCaixaTexto(TDM &dm, const QString &texto);
