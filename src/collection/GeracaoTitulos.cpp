#include "collection/GeracaoTitulos.h"

namespace {

ProcessarTitulos &Rotina()
{
    static ProcessarTitulos rotina;
    return rotina;
}

} // namespace

void DefinirProcessarTitulos(ProcessarTitulos rotina) { Rotina() = std::move(rotina); }

const ProcessarTitulos &RotinaProcessarTitulos() { return Rotina(); }
