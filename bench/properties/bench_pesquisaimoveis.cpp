// The property registry's search ("rua das flores": address or owner, every
// property matches) over 20 000 properties with contracts and groups, opened
// through the chain and walked through the grid's item model, against a bare
// QSqlQuery loop reading the same statement with the same bound values. The
// closing line gives the registry's time as a multiple of the bare loop's.
#include "DataModuloTeste.h"
#include "../ExecutarBenchmarks.h"
#include "../data/ImoveisBench.h"
#include "platform/data/DataSetModel.h"
#include "properties/RegrasImoveis.h"

namespace {

DataModuloTeste *modulo = nullptr;
ConsultaMontada pesquisa;

void BarePesquisa(benchmark::State &state)
{
    for (auto _ : state) {
        if (LerDiretamente(modulo->db(), pesquisa.sql, pesquisa.parametros) != Imoveis)
            state.SkipWithError("wrong row count");
    }
}

void PesquisaDoCadastro(benchmark::State &state)
{
    Cadeia &imoveis = modulo->dm.cds_imoveis;
    for (auto _ : state) {
        ds::DataSource fonte(&imoveis);
        ds::DataSetModel modelo(&fonte);
        imoveis.dst().setSql(pesquisa.sql);
        for (const auto &[nome, valor] : pesquisa.parametros)
            imoveis.dst().setParam(nome, valor);
        imoveis.open();
        const int lidas = PercorrerModelo(modelo);
        imoveis.close();
        if (lidas != Imoveis)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BarePesquisa)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(PesquisaDoCadastro)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

DataModuloTeste *ModuloImoveisBench()
{
    return modulo;
}

int main(int argc, char **argv)
{
    RelatorioRazao relatorio({{"BarePesquisa", "PesquisaDoCadastro", 2}, {"BareFotos", "MarcaDAguaFotos", 1.5, "marca"},
                               {"BareOrdens", "ListaOrdens", 2, "os", "leitura"},
                               {"LeituraSituacao", "SituacaoImoveis", 2, "situacao", "leitura"},
                               {"BareOferta", "PesquisaOferta", 3, "oferta", "leitura"}});
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            auto m = std::make_shared<DataModuloTeste>();
            modulo = m.get();
            criarImoveis(m->db());
            pesquisa = MontarPesquisaImoveis(m->dm.cds_imoveis.dst().sql(), 0, {}, QStringLiteral("rua das flores"));
            return std::static_pointer_cast<void>(m);
        },
        &relatorio);
}
