#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "common/data/AtualizacaoBanco.h"
#include "platform/firebird/CriacaoBanco.h"

#include "../ExecutarBenchmarks.h"

#include <benchmark/benchmark.h>

namespace {

// What a test's fixture costs: its own copy of the model databases (built
// once per build folder and content of db/, outside the measure).
void BM_InstalacaoCopiada(benchmark::State &state)
{
    { InstalacaoTeste modelo; }
    for (auto _ : state) {
        InstalacaoTeste inst;
        benchmark::DoNotOptimize(inst.banco().isOpen());
    }
}
BENCHMARK(BM_InstalacaoCopiada)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same with the main data module started on it, as most data tests do.
void BM_DataModuloCopiado(benchmark::State &state)
{
    { InstalacaoTeste modelo; }
    for (auto _ : state) {
        DataModuloTeste m;
        benchmark::DoNotOptimize(m.db().isOpen());
    }
}
BENCHMARK(BM_DataModuloCopiado)->Unit(benchmark::kMillisecond)->Iterations(20);

// The installation built from nothing: five new databases and every schema
// script run, as each test paid before the copy.
void BM_InstalacaoConstruida(benchmark::State &state)
{
    for (auto _ : state) {
        InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
        CriacaoBanco::CriarBancosInstalacao(inst.caminhoBanco());
        inst.copiarScripts();
        GravadorDialogos semFalhas;
        semFalhas.aceitarTodos();
        AtualizacaoBanco::Atualizar(inst.banco(), inst.pastaSql());
    }
}
BENCHMARK(BM_InstalacaoConstruida)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarBenchmarksComAplicacao(argc, argv);
}
