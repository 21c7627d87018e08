#pragma once

#include <QString>

// The program's captions for its columns ("CL_NOME" → "Nome"), from the data
// file RotulosColunas.tsv that travels inside the program. A grid column with
// no caption of its own shows this one, so that no grid shows the database's
// column name to the user.
namespace RotulosColunas {

// The caption of the column (any case), or empty when the table has none.
QString Rotulo(const QString &coluna);

// Whether a header text is a column name rather than a caption: upper case
// letters and digits with at least one underscore ("CL_NOME", "VE_VALOR2").
bool EhNomeDeColuna(const QString &texto);

} // namespace RotulosColunas
