// The main data module's property chain over 20 000 properties, opened and
// walked through the grid's item model (packet by packet, as a grid asks),
// against a bare QSqlQuery loop reading the same statement. The closing line
// gives the chain's time as a multiple of the bare loop's.
#include "DataModuloTeste.h"
#include "../ExecutarBenchmarks.h"
#include "ImoveisBench.h"
#include "platform/data/DataSetModel.h"


namespace {

DataModuloTeste *modulo = nullptr;

void BareQSqlQueryLoop(benchmark::State &state)
{
    const QString sql = modulo->dm.cds_imoveis.commandText();
    for (auto _ : state) {
        if (LerDiretamente(modulo->db(), sql) != Imoveis)
            state.SkipWithError("wrong row count");
    }
}

void ChainThroughItemModel(benchmark::State &state)
{
    Cadeia &imoveis = modulo->dm.cds_imoveis;
    for (auto _ : state) {
        ds::DataSource fonte(&imoveis);
        ds::DataSetModel modelo(&fonte);
        imoveis.open();
        const int lidas = PercorrerModelo(modelo);
        imoveis.close();
        if (lidas != Imoveis)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ChainThroughItemModel)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    RelatorioRazao relatorio("BareQSqlQueryLoop", "ChainThroughItemModel", 2);
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            auto m = std::make_shared<DataModuloTeste>();
            modulo = m.get();
            criarImoveis(m->db());
            return std::static_pointer_cast<void>(m);
        },
        &relatorio);
}
