// The rent forecast of 02/25 for 5 000 rentals (two tenant entries and an
// owner entry each, a schedule on every third, an adjustment in the month and
// two co-owners on every fifth, the property's fee on every other) computed
// to report rows, against a bare read of the same rentals by the forecast
// select with its in-force condition. The closing line gives the forecast's
// time as a multiple of the read's.
#include "../ModuloBenchmark.h"
#include "common/data/UDMReport.h"
#include "finance/forecast/PrevisaoMes.h"
#include "finance/forecast/UFiltroPrevisaoFinanceiraAlugueis.h"
#include "platform/data/SqlQuery.h"

namespace {

// Times the whole path of a month's forecast, from opening the rentals' dataset to the computed
// rows, against reading the same select alone. main() creates the test database, fills it through
// CriarLocacoes and builds the TDMReport whose cds_locacoes the forecast uses. Both benchmarks
// share the select, the condition and the two dates, so their row counts must both equal Locacoes.
constexpr int Locacoes = 5000;
DataModuloTeste *modulo = nullptr;
TDMReport *relatorios = nullptr;

// Keeps a rental whose term touches the month at all: begun by its last day and not ended before
// its first. One ending on 2025-02-10 still counts for February. A NULL in LO_EXCLUIDA would fail
// the comparison and drop the row, which is why the inserts write N.
const QString Condicao = QStringLiteral(" where (LO.LO_EXCLUIDA <> 'S') and (LO.LO_DATAINICIOLOCACAO <= :PFIMMES) and "
                                        "((LO.LO_DATAFIMLOCACAO is null) or (LO.LO_DATAFIMLOCACAO >= :PINICIOMES))");
// The two dates, the text 02/25 given to CalcularPrevisaoMes and the month of the inserted entries
// describe the same month and must move together.
const QDate Inicio(2025, 2, 1);
const QDate Fim(2025, 2, 28);

void BareQSqlQueryLoop(benchmark::State &state)
{
    const QString sql = TFrm_FiltroPrevisaoFinanceiraAlugueis::SqlPrevisao() + Condicao;
    for (auto _ : state) {
        if (LerDiretamente(modulo->db(), sql, {{QStringLiteral("PINICIOMES"), Inicio}, {QStringLiteral("PFIMMES"), Fim}}) != Locacoes)
            state.SkipWithError("wrong row count");
    }
}

void PrevisaoDoMes(benchmark::State &state)
{
    Cadeia &locacoes = relatorios->cds_locacoes;
    SqlQuery &q = locacoes.dst();
    for (auto _ : state) {
        // Every iteration closes and reopens the dataset, so the read is part of the forecast's
        // time and the ratio compares like with like. The parameters are set after the SQL that
        // names them and before open().
        locacoes.close();
        q.setSql(TFrm_FiltroPrevisaoFinanceiraAlugueis::SqlPrevisao() + Condicao);
        q.setParam(QStringLiteral("PINICIOMES"), Inicio);
        q.setParam(QStringLiteral("PFIMMES"), Fim);
        locacoes.setTag(1);
        locacoes.open();
        const PrevisaoMes p = CalcularPrevisaoMes(modulo->db(), locacoes, QStringLiteral("02/25"), {});
        // One forecast row per rental; entries, schedules and co-owners must not multiply the
        // rows.
        if (p.linhas.size() != Locacoes)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(p.totais.totalProprietario);
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(PrevisaoDoMes)->Unit(benchmark::kMillisecond)->MinTime(2);

void CriarLocacoes(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    // CONFIGURACOES is updated, not inserted, so its row has to exist in the test database
    // already. The rates differ by level, 8 in the settings, 9 for the owner and 10 on the
    // property, so a different choice of level changes the result.
    for (const char *sql : {"update CONFIGURACOES set CF_MESCOMERCIAL = 'S', CF_COBRANCATAXA = 3.5, CF_TAXAADM = 8",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO) values (1, 'DONO', 'N', 9)",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'INQUILINO')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'SOCIO A')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (4, 'SOCIO B')"})
        q.exec(QString::fromLatin1(sql));
    QSqlQuery imovel(banco), locacao(banco), lanc(banco), pro(banco), prg(banco), reaj(banco), socio(banco);
    imovel.prepare("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) "
                   "values (?, ?, 1, ?, 10)");
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DESCONTOVALOR, LO_TAXAADM, "
                    "LO_DIAPGTOLOC, LO_DIAPGTOPROP, LO_DIABASE, LO_DATAINICIOLOCACAO, LO_ULTIMOREAJUSTE, LO_TAXASIMOVEL, "
                    "LO_TIPOCOBRANCA, LO_COBRARTAXABANCARIA) values (?, ?, 2, 'N', 1100, 50, 10, 10, 15, ?, '2023-01-01', ?, ?, 'B', 'S')");
    lanc.prepare("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DEBCRED, LL_VALOR, LL_MESREF) values (?, ?, ?, 120, '02/25')");
    pro.prepare("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DEBCRED, LP_VALOR, LP_MESREF, LP_TAXAADM, LP_TAXAADMPORCENTAGEM) "
                "values (?, ?, 'C', 200, '02/25', ?, 10)");
    // Ten parts from 01/25 make 02/25 the second one, so the schedule is running in the forecast's
    // month.
    prg.prepare("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, "
                "LLP_REPASSAR) values (?, ?, 'L', 'D', 80, '01/25', 10, 'N')");
    reaj.prepare("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
                 "values (?, ?, '2025-02-11', 1000, 1100)");
    socio.prepare("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (?, ?, ?)");
    // The remainders by 2, 3, 4, 5 and 7 mix the cases, and the pattern repeats every 420 rentals,
    // so 5 000 cover each combination at least eleven times. Rental 420 has every special case at
    // once; rental 1 has none.
    for (int i = 1; i <= Locacoes; ++i) {
        const bool reajustada = i % 5 == 0;
        Executar(imovel, {i, QStringLiteral("RUA %1").arg(i), i % 4 == 0 ? QStringLiteral("S") : QStringLiteral("N")});
        // Every seventh rental has base day 10 instead of 1. The last adjustment is NULL unless
        // the rental also gets a REAJUSTE row below, with the same date.
        Executar(locacao, {i, i, i % 7 == 0 ? 10 : 1, reajustada ? QVariant(QDate(2025, 2, 11)) : QVariant(),
                           i % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N")});
        Executar(lanc, {2 * i - 1, i, QStringLiteral("D")});
        Executar(lanc, {2 * i, i, QStringLiteral("C")});
        Executar(pro, {i, i, i % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N")});
        if (i % 3 == 0)
            Executar(prg, {i, i});
        if (reajustada) {
            Executar(reaj, {i, i});
            Executar(socio, {i, 3, 20});
            Executar(socio, {i, 4, 30});
        }
    }
    banco.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto m = std::make_unique<DataModuloTeste>();
    modulo = m.get();
    CriarLocacoes(m->db());
    // Built after the rentals are committed and on the module's own dm. Being declared after m, it
    // is destroyed first, while dm still exists.
    auto r = std::make_unique<TDMReport>(m->dm);
    relatorios = r.get();
    RelatorioRazao relatorio({{"BareQSqlQueryLoop", "PrevisaoDoMes", 3, "previsao", "leitura"}});
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
