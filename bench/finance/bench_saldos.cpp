// The balance rule's four sums for one bank account of 20 over 200 000
// bank-account lines, against a bare sum of the whole book in the same run.
// The closing line gives the sums' time as a multiple of the bare sum's.
#include "../ModuloBenchmark.h"
#include "ledger/Saldos.h"

namespace {

// Fills the bank book and times Razao::LerSaldos for one account against a sum over the whole
// book, and holds the main() that also drives the movements centre's benchmarks. One
// DataModuloTeste serves both files through two raw pointers. main() creates it, fills it in three
// steps and then runs the benchmarks, so the filling stays outside the measured time.
constexpr int Linhas = 200000;
constexpr int Contas = 20;

DataModuloTeste *modulo = nullptr;

// The log trigger is off only during the bulk insert and must be switched on again afterwards.
// Line i = 6 falls on 2023-01-01 with sequence 7, type S, value 10.06 and account 7. Refreshing
// the index statistics last lets the optimiser plan with the filled table's figures.
void criarLinhas(const QSqlDatabase &db)
{
    SqlQuery::executarDireto(db, QStringLiteral("alter trigger LOG_CONTACORRENTE inactive"));
    SqlQuery::executarDireto(db, QStringLiteral("execute block as declare c integer = 1; begin "
                                                "while (c <= %1) do begin "
                                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (:c, 'N'); "
                                                "c = c + 1; end end")
                                     .arg(Contas));
    // 200 lines a day over 1 000 days from 01/01/2023, the accounts in turn.
    SqlQuery::executarDireto(db, QStringLiteral("execute block as declare i integer = 0; begin "
                                                "while (i < %1) do begin "
                                                "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values "
                                                "(dateadd(:i / 200 day to date '2023-01-01'), mod(:i, 200) + 1, "
                                                "iif(mod(:i, 3) = 0, 'S', 'E'), 10.00 + mod(:i, 997) / 100.00, mod(:i, %2) + 1); "
                                                "i = i + 1; end end")
                                     .arg(Linhas)
                                     .arg(Contas));
    SqlQuery::executarDireto(db, QStringLiteral("alter trigger LOG_CONTACORRENTE active"));
    SqlQuery::executarDireto(db, QStringLiteral("set statistics index IDX_CONTACORRENTE_CONTADATA"));
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    LerSqlRepetido(state, modulo->db(), QStringLiteral("select sum(CC_VALOR) from CONTACORRENTE"), 1);
}

void SaldosDeUmaConta(benchmark::State &state)
{
    Razao::FiltroSaldos filtro;
    filtro.conta = 7;
    for (auto _ : state) {
        // Account 7 has ten lines a day: 5 170 before the period, 2 140 in it and 2 690 after, so
        // the sums have to tell lines apart by date as well as by account.
        const Razao::Saldos s = Razao::LerSaldos(modulo->db(), Razao::Livro::ContaCorrente, QDate(2024, 6, 1), QDate(2024, 12, 31), filtro);
        benchmark::DoNotOptimize(s.saldoFinal());
        // Account 7 has type E lines before June 2024, so a zero here means that the filter
        // matched nothing.
        if (s.entradasAnteriores.isZero())
            state.SkipWithError("no lines counted");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(SaldosDeUmaConta)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

// The movements centre's benchmark (bench_central.cpp) shares this program's database.
extern DataModuloTeste *moduloCentral;
// Declared by hand, so the signatures must stay equal to the definitions or the program will not
// link.
void CriarContratosCentral(const QSqlDatabase &db);
void CriarContasCentral(const QSqlDatabase &db);

int main(int argc, char **argv)
{
    // Has to be set before QApplication is built, which picks its platform plugin then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared after app, so it is destroyed before it. The raw pointers are valid only while m
    // lives.
    auto m = std::make_unique<DataModuloTeste>();
    modulo = moduloCentral = m.get();
    criarLinhas(m->db());
    CriarContratosCentral(m->db());
    CriarContasCentral(m->db());
    // Each entry names the bare benchmark first and the measured one second, spelled as in the
    // BENCHMARK lines.
    RelatorioRazao relatorio({{"BareQSqlQueryLoop", "SaldosDeUmaConta", 1, "sums"},
                              {"BareCentralLoop", "CentroLocacoes12Meses", 3, "centre"},
                              {"BareCentroCompleto", "CentroCompleto12Meses", 3, "centre, every step"}});
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}

