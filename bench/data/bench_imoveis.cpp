// The main data module's property chain over 20 000 properties, opened and
// walked through the grid's item model (packet by packet, as a grid asks),
// against a bare QSqlQuery loop reading the same statement. The closing line
// gives the chain's time as a multiple of the bare loop's.
#include "../ModuloBenchmark.h"
#include "ImoveisBench.h"

namespace {

DataModuloTeste *modulo = nullptr;

void BareQSqlQueryLoop(benchmark::State &state)
{
    LerSqlRepetido(state, modulo->db(), modulo->dm.cds_imoveis.commandText(), Imoveis);
}

void ChainThroughItemModel(benchmark::State &state)
{
    PercorrerCadeia(state, modulo->dm.cds_imoveis, Imoveis);
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ChainThroughItemModel)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, criarImoveis, "ChainThroughItemModel");
}
