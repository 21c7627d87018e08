#pragma once

#include <QString>
#include <pugixml.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace docx {

// A value cut into the pieces a match receives, once for all the paragraphs
// a replacement visits, with the buffers the search reuses from one
// paragraph to the next. Its texts are kept beside the document element of
// the first paragraph it fills until it is destroyed.
class ValorPreparado
{
public:
    explicit ValorPreparado(const QString &valor);
    ~ValorPreparado();
    ValorPreparado(const ValorPreparado &) = delete;
    ValorPreparado &operator=(const ValorPreparado &) = delete;

    // About the most bytes one replacement adds to its part: the value's
    // text, escaped, and the markup of its pieces.
    quint64 Acrescimo() const;

    struct Peca;
    struct Area;

private:
    friend int SubstituirNoParagrafo(pugi::xml_node, std::string_view, ValorPreparado &, int);
    std::vector<Peca> m_pecas;
    pugi::xml_node m_suporte;
    std::unique_ptr<Area> m_area;
};

// Replaces up to `limite` occurrences (every one when negative) of the
// placeholder in the visible text of the WordprocessingML paragraph
// `paragrafo`; the number replaced. `marcador` is the placeholder in UTF-8
// with its ASCII letters in lower case. The rules are DocumentoDocx's.
int SubstituirNoParagrafo(pugi::xml_node paragrafo, std::string_view marcador, ValorPreparado &valor, int limite);

} // namespace docx
