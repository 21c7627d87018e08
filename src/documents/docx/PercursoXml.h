#pragma once

#include <pugixml.hpp>

namespace docx {

// Every element below `raiz` in document order, without recursion: a part
// may nest elements a hundred thousand deep. `visitar(no)` returns whether to
// go on into the element's children.
template<class Funcao>
void PercorrerElementos(pugi::xml_node raiz, Funcao &&visitar)
{
    pugi::xml_node no = raiz.first_child();
    while (no) {
        if (no.type() == pugi::node_element && visitar(no) && no.first_child()) {
            no = no.first_child();
            continue;
        }
        while (no != raiz && !no.next_sibling())
            no = no.parent();
        if (no == raiz)
            break;
        no = no.next_sibling();
    }
}

} // namespace docx
