/*
 * Measures a grouped client list saved as PDF, once from a report assembled in code and once from
 * an XML template describing the same layout. Both read the in-memory rows of Dados and end in
 * rel::SalvarPdf, so the gap between them is what the template adds. The code-built report is
 * assembled once before timing, while the template is parsed and turned into a report in every
 * iteration. The two layouts have to be changed together or the comparison loses its meaning.
 */
#include "platform/core/Currency.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Saidas.h"
#include "user_reports/RelatorioUsuario.h"

#include <QApplication>
#include <QTemporaryDir>

#include "../ExecutarBenchmarks.h"

#include <benchmark/benchmark.h>

namespace benchrelatoriousuario {

// 2 000 clients in 20 cities, as a template reads them.
struct Dados
{
    Dados()
        : clientes({{QStringLiteral("CODIGO"), QStringLiteral("Código"), ds::FieldType::Integer},
                    {QStringLiteral("NOME"), QStringLiteral("Nome"), ds::FieldType::String},
                    {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), ds::FieldType::String},
                    {QStringLiteral("VALOR"), QStringLiteral("Valor"), ds::FieldType::Currency}})
    {
        // Integer division puts clients 1 to 100 in CIDADE 0 and the next hundred in CIDADE 1.
        // Rows of a city are therefore adjacent, which a group that breaks when the value changes
        // needs. Amounts run from 1234.56 to 1254.55.
        for (int i = 0; i < 2000; ++i)
            clientes.adicionar({i + 1, QStringLiteral("CLIENTE NÚMERO %1").arg(i + 1), QStringLiteral("CIDADE %1").arg(i / 100),
                                QVariant::fromValue(Currency::fromCents(123456 + i))});
    }
    rel::FonteMemoria clientes;
};

// The same list as the template below, built in code.
void MontarEmCodigo(rel::Relatorio &r, rel::FonteDados &dados)
{
    // The report is handed the address of the source, so the source has to outlive it; BM_Bare
    // declares dados first for that reason.
    r.setDados(&dados);
    // Measures here equal the template's times 96 / 25.4: the header height of 40 is 10.58 there,
    // and the column at 500 is 132.29.
    r.adicionarBanda(rel::TipoBanda::CabecalhoPagina, 40)->adicionar<rel::Rotulo>(QRectF(0, 0, 400, 24), QStringLiteral("Clientes"));
    auto *grupo = r.adicionarGrupo(QStringLiteral("CIDADE"));
    grupo->adicionarCabecalho(20)->adicionar<rel::TextoCampo>(QRectF(0, 2, 300, 16), QStringLiteral("CIDADE"));
    grupo->adicionarRodape(20)->adicionar<rel::Agregado>(QRectF(500, 2, 200, 16), rel::Agregado::Funcao::Soma,
                                                         QStringLiteral("VALOR"), QStringLiteral("###,###,###,##0.00"));
    auto *detalhe = r.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    detalhe->adicionar<rel::TextoCampo>(QRectF(0, 0, 60, 16), QStringLiteral("CODIGO"));
    detalhe->adicionar<rel::TextoCampo>(QRectF(70, 0, 400, 16), QStringLiteral("NOME"));
    detalhe->adicionar<rel::TextoCampo>(QRectF(500, 0, 200, 16), QStringLiteral("VALOR"), QStringLiteral("###,###,###,##0.00"));
    r.adicionarBanda(rel::TipoBanda::Resumo, 20)->adicionar<rel::Agregado>(QRectF(0, 2, 200, 16), rel::Agregado::Funcao::Contagem);
    r.adicionarBanda(rel::TipoBanda::RodapePagina, 20)
        ->adicionar<rel::TextoSistema>(QRectF(600, 2, 118, 16), rel::TextoSistema::Info::PaginaDeTotal, QStringLiteral("Página: "));
}

// The name "Clientes" ties three places together: the conjunto, the prefix of the expressions and
// the key under which BM_Modelo supplies the rows.
const QByteArray Modelo = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio titulo="Clientes">
  <pagina tamanho="A4" orientacao="retrato" margens="10 10 10 10" fonte="Arial" tamanhoFonte="10"/>
  <conjunto nome="Clientes"/>
  <grupo expressao="Clientes.CIDADE">
    <cabecalho altura="5.29">
      <texto x="0" y="0.53" largura="79.38" altura="4.23">[Clientes.CIDADE]</texto>
    </cabecalho>
    <rodape altura="5.29">
      <soma x="132.29" y="0.53" largura="52.92" altura="4.23" formato="###,###,###,##0.00" campo="VALOR"/>
    </rodape>
  </grupo>
  <banda tipo="cabecalhoPagina" altura="10.58">
    <texto x="0" y="0" largura="105.83" altura="6.35">Clientes</texto>
  </banda>
  <banda tipo="dados" altura="4.23" conjunto="Clientes">
    <campo x="0" y="0" largura="15.88" altura="4.23" expressao="Clientes.CODIGO"/>
    <campo x="18.52" y="0" largura="105.83" altura="4.23" expressao="Clientes.NOME"/>
    <campo x="132.29" y="0" largura="52.92" altura="4.23" expressao="Clientes.VALOR" formato="###,###,###,##0.00"/>
  </banda>
  <banda tipo="resumo" altura="5.29">
    <contagem x="0" y="0.53" largura="52.92" altura="4.23"/>
  </banda>
  <banda tipo="rodapePagina" altura="5.29">
    <pagina x="158.75" y="0.53" largura="31.22" altura="4.23" rotulo="Página: "/>
  </banda>
</relatorio>
)";

// Only generation and the PDF are timed; the same report object is generated again in each
// iteration and overwrites one file in a temporary folder.
void BM_Bare(benchmark::State &state)
{
    Dados dados;
    rel::Relatorio r;
    MontarEmCodigo(r, dados.clientes);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("relatorio.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(rel::SalvarPdf(r.gerar(), caminho));
}
BENCHMARK(BM_Bare)->Name("userreport/bare")->Unit(benchmark::kMillisecond);

// Parsing Modelo and building the report stay inside the loop, so their cost counts in the result,
// unlike the assembly in BM_Bare.
void BM_Modelo(benchmark::State &state)
{
    Dados dados;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("relatorio.pdf"));
    for (auto _ : state) {
        relusr::RelatorioUsuario r(relusr::LerModelo(Modelo), {{QStringLiteral("Clientes"), &dados.clientes}});
        benchmark::DoNotOptimize(rel::SalvarPdf(r.gerar(), caminho));
    }
}
BENCHMARK(BM_Modelo)->Name("userreport/template")->Unit(benchmark::kMillisecond);

} // namespace benchrelatoriousuario

int main(int argc, char **argv)
{
    return ExecutarBenchmarksComAplicacao(argc, argv);
}
