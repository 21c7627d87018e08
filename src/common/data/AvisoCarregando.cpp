/*
 * Both checks do nothing without a callback; they read the list's state and never change it.
 */
#include "common/data/AvisoCarregando.h"

#include "platform/data/DataSet.h"

void AvisoCarregando::aoAbrir(const ds::DataSet &d, const std::function<void(int)> &mostrar) const
{
    // Strictly greater: with a limit of 100, exactly 100 rows show nothing.
    if (d.recordCount() > linhasSemAviso && mostrar)
        mostrar(milissegundos);
}

void AvisoCarregando::antesDoPacote(const ds::DataSet &d, const std::function<void(int)> &mostrar) const
{
    if (d.isActive() && mostrar)
        mostrar(milissegundos);
}
