#include "InstalacaoTeste.h"
#include "platform/firebird/CriacaoBanco.h"
#include "shell/InicioPrograma.h"
#include "shell/UPrincipal.h"

#include <QApplication>
#include <QElapsedTimer>

#include "../ExecutarBenchmarks.h"

#include <benchmark/benchmark.h>

namespace {

// Start-up to the end of the main window's first show, on an installation
// whose embedded databases already exist (every start after the first).
// Runs the real sequence: runtime check, update check, splash, connection,
// schema check, settings row, the data modules and the windows.
bool iniciarAtePrimeiraExibicao()
{
    bool exibida = false;
    Ganchos().VerificarFechamentoSistema = [&exibida](TFrm_Principal &) { exibida = true; };
    InicioPrograma inicio;
    if (inicio.Executar() != InicioPrograma::Resultado::Iniciado)
        return false;
    while (!exibida)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return true;
}

void BM_InicioAteJanelaPrincipal(benchmark::State &state)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    CriacaoBanco::CriarBancosInstalacao(inst.caminhoBanco());
    inst.copiarScripts();
    // The first start applies the schema scripts; the measured ones find them applied.
    if (!iniciarAtePrimeiraExibicao()) {
        state.SkipWithError("o sistema não iniciou");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(iniciarAtePrimeiraExibicao());
    Ganchos() = {};
}
BENCHMARK(BM_InicioAteJanelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarBenchmarksComAplicacao(argc, argv);
}
