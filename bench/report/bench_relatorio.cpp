/*
 * Measures how long a grouped list report takes from data in memory to a PDF on disk. The rows and
 * the band layout are built once; each iteration then generates the whole document from them and
 * saves it, so layout and PDF writing are timed together. The report holds a pointer to the data
 * source, which must therefore outlive it.
 */
#include "platform/core/Currency.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Saidas.h"

#include <QApplication>
#include <QTemporaryDir>

#include "../ExecutarBenchmarks.h"

#include <benchmark/benchmark.h>

namespace {

// A list report of 2 000 rows grouped by city, with group and report totals
// and "Página: n/N" in the footer, written to PDF.
void BM_Relatorio2000LinhasEmPdf(benchmark::State &state)
{
    // Each row added below gives its values in this column order, and the bands refer to the
    // columns by these names.
    rel::FonteMemoria dados({{QStringLiteral("CODIGO"), QStringLiteral("Código"), ds::FieldType::Integer},
                             {QStringLiteral("NOME"), QStringLiteral("Nome"), ds::FieldType::String},
                             {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), ds::FieldType::String},
                             {QStringLiteral("VALOR"), QStringLiteral("Valor"), ds::FieldType::Currency}});
    // Integer division puts 100 consecutive rows in each city: rows 0 to 99 in CIDADE 0, rows 1900
    // to 1999 in CIDADE 19. That makes 20 groups with no city coming back later. Amounts rise by a
    // cent, from 1234.56 to 1254.55.
    for (int i = 0; i < 2000; ++i)
        dados.adicionar({i + 1, QStringLiteral("CLIENTE NÚMERO %1").arg(i + 1), QStringLiteral("CIDADE %1").arg(i / 100),
                         QVariant::fromValue(Currency::fromCents(123456 + i))});

    rel::Relatorio r;
    r.setDados(&dados);
    r.adicionarBanda(rel::TipoBanda::CabecalhoPagina, 40)->adicionar<rel::Rotulo>(QRectF(0, 0, 400, 24), QStringLiteral("Clientes"));
    auto *grupo = r.adicionarGrupo(QStringLiteral("CIDADE"));
    grupo->adicionarCabecalho(20)->adicionar<rel::TextoCampo>(QRectF(0, 2, 300, 16), QStringLiteral("CIDADE"));
    auto *totalGrupo = grupo->adicionarRodape(20);
    totalGrupo->adicionar<rel::Agregado>(QRectF(500, 2, 200, 16), rel::Agregado::Funcao::Soma, QStringLiteral("VALOR"),
                                         QStringLiteral("###,###,###,##0.00"));
    auto *detalhe = r.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    detalhe->adicionar<rel::TextoCampo>(QRectF(0, 0, 60, 16), QStringLiteral("CODIGO"));
    detalhe->adicionar<rel::TextoCampo>(QRectF(70, 0, 400, 16), QStringLiteral("NOME"));
    detalhe->adicionar<rel::TextoCampo>(QRectF(500, 0, 200, 16), QStringLiteral("VALOR"), QStringLiteral("###,###,###,##0.00"))
        ->setAlinhamento(Qt::AlignRight);
    r.adicionarBanda(rel::TipoBanda::Resumo, 20)
        ->adicionar<rel::Agregado>(QRectF(0, 2, 200, 16), rel::Agregado::Funcao::Contagem);
    r.adicionarBanda(rel::TipoBanda::RodapePagina, 20)
        ->adicionar<rel::TextoSistema>(QRectF(600, 2, 118, 16), rel::TextoSistema::Info::PaginaDeTotal, QStringLiteral("Página: "));

    // The directory and the PDF in it are removed when the function returns. All iterations write
    // to the same path, so at most one file is left to remove.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("relatorio.pdf"));
    for (auto _ : state) {
        const rel::Documento documento = r.gerar();
        benchmark::DoNotOptimize(rel::SalvarPdf(documento, caminho));
    }
}
BENCHMARK(BM_Relatorio2000LinhasEmPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarBenchmarksComAplicacao(argc, argv);
}
