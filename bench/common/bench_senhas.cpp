#include "common/library/Senhas.h"

#include <benchmark/benchmark.h>

// A password hash should cost about 50 ms: slow enough against guessing,
// quick enough for a login. Raise the iteration count when this drops well
// below that on the agencies' machines.
static void GerarHash(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GerarHashSenha(QStringLiteral("uma senha qualquer")));
}
BENCHMARK(GerarHash)->Unit(benchmark::kMillisecond)->Iterations(10);
