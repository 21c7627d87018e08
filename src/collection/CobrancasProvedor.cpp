#include "collection/CobrancasProvedor.h"

#include <stdexcept>

void TratarTituloProvedor(const QSqlDatabase &, ExecucaoGeracao &, InterlocutorGeracao &, int)
{
    throw std::runtime_error("provedor");
}
