// 200 rental contracts with all their parties (a company owner with two
// representatives, two participants, a company tenant, three guarantors, two
// secondary tenants, two adjustments) generated into one document through the
// generation run, against the same template filled with values computed
// beforehand by a plain loop over the engine's replacements, written into the
// same .docx: "documents/bare ratio", target at most 3×.
#include "../ExecutarBenchmarks.h"
#include "CaminhosTeste.h"
#include "DataModuloTeste.h"
#include "LeituraDocx.h"
#include "LocacaoDocumentoTeste.h"
#include "common/data/UDMReport.h"
#include "documents/docx/DocumentoDocx.h"
#include "generator/ExecucaoGeracao.h"
#include "generator/GeradorLocacao.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>

namespace bench_geradorlocacao {

// Preparar fills the test database once with the contracts, and the benchmark then times two jobs
// one after the other in the same iteration: the generation run over the filtered contract list,
// and a plain loop that replaces the template's markers directly. Both start from one template
// written to a temporary folder. The times are summed over the iterations and reported as
// counters, so the ratio comes out of a single benchmark. main must set modulo and call Preparar
// before the benchmarks run.
constexpr int Contratos = 200;

DataModuloTeste *modulo = nullptr;

// The property 7, tenant 200, guarantors 300 to 302 and secondary tenants 400 and 401 that the
// rows refer to are not created here, so the fixture's own insert has to come first.
void Preparar(const DataModuloTeste &m)
{
    LocacaoDocumentoTeste::Inserir(m);
    // Codes run from 1000 to 1199; the benchmark's filter LO_CODIGO >= 1000 depends on that start.
    for (int c = 1000; c < 1000 + Contratos; ++c) {
        const QString n = QString::number(c);
        // %1 stands twice in the statement and one arg call fills both: contract 1000 gets its
        // code and a note that begins with "Contrato 1000". The note itself carries a marker.
        m.executar(QStringLiteral("INSERT INTO LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, "
                                  "LO_DATAINICIOLOCACAO, LO_VALOR, LO_DESCONTOVALOR, LO_DIABASE, LO_PERIODO, LO_INDICE, "
                                  "LO_OBS, LO_QTDMESESCONTRATO) VALUES (%1, 7, 200, 'N', '2021-03-05', '2021-03-10', 1500, "
                                  "200, 5, 12, 1, 'Contrato %1 entregue a @nomelocatario@.', 30)")
                       .arg(n));
        for (int fiador : {300, 301, 302})
            m.executar(QStringLiteral("INSERT INTO FIADLOC (FL_LOCACAO, FL_FIADOR, FL_DESCRICAOGARANTIA) VALUES (%1, %2, "
                                      "'garantia')")
                           .arg(n)
                           .arg(fiador));
        for (int secundario : {400, 401})
            m.executar(QStringLiteral("INSERT INTO LOCACOESOUTROSLOCATARIOS (LS_LOCACAO, LS_LOCATARIOSECUNDARIO) "
                                      "VALUES (%1, %2)")
                           .arg(n)
                           .arg(secundario));
        // c * 2 + r keeps the adjustment codes unique: contract 1000 takes 2000 and 2001, contract
        // 1001 takes 2002 and 2003. The two dates fall in 2022 and 2023.
        for (int r = 0; r < 2; ++r)
            m.executar(QStringLiteral("INSERT INTO REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, "
                                      "RJ_VALORREAJUSTADO, RJ_PERCENTUALREAJ, RJ_INDICE) VALUES (%1, %2, '%3-03-05', 1400, "
                                      "1500, 7.14, 1)")
                           .arg(c * 2 + r)
                           .arg(n)
                           .arg(2022 + r));
    }
}

QStringList Modelo()
{
    QFile arquivo(QStringLiteral(VELQ_SOURCE_DIR "/tests/generator/dados/modelo_locacao.txt"));
    arquivo.open(QIODevice::ReadOnly);
    return QString::fromUtf8(arquivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The text is escaped because it is placed inside XML, where a bare & or < would make the document
// unreadable.
void GravarModelo(const QString &arquivo, const QStringList &paragrafos)
{
    QString corpo;
    for (const QString &p : paragrafos)
        corpo += leitura_docx::Paragrafo(p.toHtmlEscaped());
    leitura_docx::PacoteDocx{corpo, {}, {}, {}, {}}.Gravar(arquivo);
}

void BM_DuzentosContratos(benchmark::State &state)
{
    QTemporaryDir pasta;
    const QStringList paragrafos = Modelo();
    const QString modelo = pasta.filePath(QStringLiteral("modelo.docx"));
    GravarModelo(modelo, paragrafos);
    QStringList marcadores;
    // A marker is a run of letters, digits, _ or / between @ or # signs, such as @nomelocatario@.
    // Repeats are kept, so a marker found in two paragraphs costs the plain loop two replacement
    // calls per contract.
    const QRegularExpression marcador(QStringLiteral("[@#][A-Za-z0-9_/]+[@#]"));
    for (const QString &p : paragrafos)
        for (const auto &m : marcador.globalMatch(p))
            marcadores << m.captured();

    TDMReport relatorios(modulo->dm);
    ds::DataSet &lista = relatorios.cds_locacoesdoc;
    lista.open();
    lista.setFilter(QStringLiteral("LO_CODIGO >= 1000"));
    lista.setFiltered(true);
    // The types have to be registered before "L" is looked up, as the result is dereferenced at
    // once.
    RegistrarGeradoresLocacao();
    GeradorDocumento gerador = *TipoGeracao(QStringLiteral("L"));
    gerador.PreencherRegistro = PreencherLocacao;
    DadosGeracao dados;
    dados.db = modulo->db();
    dados.pastaTrabalho = pasta.filePath(QStringLiteral("Documentos"));
    dados.escolha = 1;
    dados.arquivoModelo = modelo;

    double segundosGerador = 0;
    double segundosSimples = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ExecucaoGeracao execucao(gerador, dados);
        QString copia;
        execucao.Editar = [&](const QString &documento, bool, QString &) {
            copia = documento;
            return false;
        };
        lista.first();
        execucao.Executar(lista, lista);
        const auto t1 = std::chrono::steady_clock::now();

        docx::DocumentoDocx documento;
        documento.Abrir(modelo);
        // Kept before the first replacement, while the markers are still in the text.
        documento.GuardarModelo();
        for (int c = 0; c < Contratos; ++c) {
            // The opened document serves as contract 0, so 200 contracts take 199 new copies.
            if (c > 0)
                documento.NovaCopia();
            for (const QString &m : marcadores)
                documento.SubstituirTodos(m, QStringLiteral("VALOR DO CONTRATO %1").arg(c), docx::Escopo::CopiaAtual);
        }
        documento.Salvar(pasta.filePath(QStringLiteral("simples.docx")));
        const auto t2 = std::chrono::steady_clock::now();
        segundosGerador += std::chrono::duration<double>(t1 - t0).count();
        segundosSimples += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["documents/bare ratio"] = segundosGerador / segundosSimples;
    state.counters["documents s"] = benchmark::Counter(segundosGerador, benchmark::Counter::kAvgIterations);
    state.counters["bare s"] = benchmark::Counter(segundosSimples, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DuzentosContratos)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace bench_geradorlocacao

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so the variable must be set
    // before; offscreen lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto m = std::make_unique<DataModuloTeste>();
    bench_geradorlocacao::modulo = m.get();
    bench_geradorlocacao::Preparar(*m);
    RelatorioRazao relatorio({{"BM_DuzentosImoveisSimples", "BM_DuzentosImoveis", 3, "propertydocs"}});
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
