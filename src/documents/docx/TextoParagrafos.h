#pragma once

#include <QString>

namespace pugi {
class xml_node;
}

namespace docx {

// Replaces up to `limite` occurrences (every one when negative) of `marcador`
// in the visible text of the WordprocessingML paragraph `paragrafo`; the
// number replaced. The rules are DocumentoDocx's.
int SubstituirNoParagrafo(pugi::xml_node paragrafo, const QString &marcador, const QString &valor, int limite);

} // namespace docx
