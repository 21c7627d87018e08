#pragma once

#include <QString>
#include <pugixml.hpp>
#include <vector>

namespace docx {

// A value cut into the pieces a match receives, once for all the paragraphs
// a replacement visits. Its texts are kept beside the document element of
// the first paragraph it fills until it is destroyed.
class ValorPreparado
{
public:
    explicit ValorPreparado(const QString &valor);
    ~ValorPreparado();
    ValorPreparado(const ValorPreparado &) = delete;
    ValorPreparado &operator=(const ValorPreparado &) = delete;

    struct Peca;

private:
    friend int SubstituirNoParagrafo(pugi::xml_node, const QString &, ValorPreparado &, int);
    std::vector<Peca> m_pecas;
    pugi::xml_node m_suporte;
};

// Replaces up to `limite` occurrences (every one when negative) of `marcador`
// in the visible text of the WordprocessingML paragraph `paragrafo`; the
// number replaced. The rules are DocumentoDocx's.
int SubstituirNoParagrafo(pugi::xml_node paragrafo, const QString &marcador, ValorPreparado &valor, int limite);

} // namespace docx
