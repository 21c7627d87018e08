#pragma once

#include <functional>

namespace ds {
class DataSet;
}

// The main window's loading notice for a list handed out in packets: shown
// for `milissegundos` when opening already brought more than `linhasSemAviso`
// rows, and before every further packet. `mostrar` may be empty (no window).
struct AvisoCarregando
{
    int linhasSemAviso;
    int milissegundos;
    void aoAbrir(const ds::DataSet &d, const std::function<void(int)> &mostrar) const;
    void antesDoPacote(const ds::DataSet &d, const std::function<void(int)> &mostrar) const;
};
