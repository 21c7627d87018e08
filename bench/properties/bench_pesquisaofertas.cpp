// The offer search ("&Alugar", rent 900 to 1 100, one or two bedrooms) over
// the 20 000 properties: its statement built, the four alternatives counted
// and the result read through a chain and a grid's model, against a bare
// read of the same result statement with the same bound values.
#include "DataModuloTeste.h"
#include "../ExecutarBenchmarks.h"
#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "properties/search/PesquisaOfertas.h"

namespace bench_pesquisaofertas {

// The shared properties are untyped and have no bedrooms: made active,
// typed and given one to three bedrooms once.
CriteriosPesquisa criteriosOferta()
{
    static const bool preparado = [] {
        SqlQuery::executarDireto(BancoPrincipal(), QStringLiteral("update IMOVEIS set IM_ATIVO = 'S', IM_TIPO = 'AP', "
                                                                  "IM_QUANTQUARTOS = mod(IM_CODIGO, 4)"));
        return true;
    }();
    Q_UNUSED(preparado);
    CriteriosPesquisa c;
    c.para = FinalidadePesquisa::Alugar;
    c.tipos = TiposPesquisa();
    c.valorDe = 900;
    c.valorAte = 1100;
    c.quartosDe = 1;
    c.quartosAte = 2;
    return c;
}

void BareOferta(benchmark::State &state)
{
    const ConsultaOfertas consulta = MontarPesquisaOfertas(criteriosOferta());
    for (auto _ : state)
        if (LerDiretamente(BancoPrincipal(), consulta.sql, consulta.valores) == 0)
            state.SkipWithError("no rows");
}

void PesquisaOferta(benchmark::State &state)
{
    const CriteriosPesquisa c = criteriosOferta();
    Cadeia resultado(nullptr, QStringLiteral("Cds_Geral"), QString(), QString());
    resultado.dst().setDatabase(BancoPrincipal());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ContarAlternativas(BancoPrincipal(), c));
        const ConsultaOfertas consulta = MontarPesquisaOfertas(c);
        ds::DataSource fonte(&resultado);
        ds::DataSetModel modelo(&fonte);
        resultado.dst().setSql(consulta.sql);
        for (const auto &[nome, valor] : consulta.valores)
            resultado.dst().setParam(nome, valor);
        resultado.setIndexFieldNames(QStringLiteral("IM_VALORESPLOCACAO"));
        resultado.open();
        const int lidas = PercorrerModelo(modelo);
        resultado.close();
        if (lidas == 0)
            state.SkipWithError("no rows");
    }
}

BENCHMARK(BareOferta)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(PesquisaOferta)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace bench_pesquisaofertas
