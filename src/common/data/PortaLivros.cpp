/*
 * Holds the one process-wide set of ledger functions: Instalar replaces it whole, and Instalada
 * throws while `lancar` is empty.
 */
#include "common/data/PortaLivros.h"

#include <stdexcept>

namespace {

PortaLivros &porta()
{
    static PortaLivros p;
    return p;
}

} // namespace

const PortaLivros &PortaLivros::Instalada()
{
    if (!porta().lancar)
        throw std::logic_error("os livros financeiros não foram ligados ao módulo de dados");
    return porta();
}

void PortaLivros::Instalar(PortaLivros p)
{
    porta() = std::move(p);
}
