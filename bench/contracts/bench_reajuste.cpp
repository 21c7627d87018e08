// The adjustment run over 10 000 due contracts on one index with twelve
// months each (the list opened through the run's chain and the review rows
// computed), against a bare QSqlQuery loop reading the list statement; and
// the apply of 1 000 review rows in its one transaction (rolled back after
// each iteration). The closing lines give the run as a multiple of the loop,
// then the contract listings of bench_listagens.cpp (same database).
#include "DataModuloTeste.h"
#include "../ExecutarBenchmarks.h"
#include "common/data/Cadeia.h"
#include "contracts/reajustes/RevisaoReajustes.h"
#include "platform/data/Conexao.h"

#include <QSqlQuery>

namespace {

constexpr int Contratos = 10000;
// Set by main's setup lambda, whose returned shared_ptr owns the module; ModuloListagens hands out
// the same pointer.
DataModuloTeste *modulo = nullptr;

// Client 1 serves as tenant and owner of everything and index 1 as the index of each contract, so
// these two rows are written first.
void criarContratos(const QSqlDatabase &db)
{
    SqlQuery::executarDireto(db, QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'INQUILINO')"));
    SqlQuery::executarDireto(db, QStringLiteral("insert into INDICES (ID_CODIGO, ID_INDICE, ID_TIPO) values (1, 'IGP-M', 'P')"));
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery mes(banco);
    mes.prepare(QStringLiteral("insert into INDICEVALOR (IV_CODIGOINDICE, IV_MES, IV_VALOR) values (1, ?, ?)"));
    // Covers January 2024 to December 2025, 24 months, enough for twelve months from any last
    // adjustment in 2024.
    for (QDate m(2024, 1, 1); m < QDate(2026, 1, 1); m = m.addMonths(1)) {
        mes.addBindValue(m.toString(QStringLiteral("MM/yy")));
        // Month × 7 % 90 + 10 always has two digits, so it can follow "0." directly: January gives
        // 0.17 and December 0.94.
        mes.addBindValue(QStringLiteral("0.%1").arg(m.month() * 7 % 90 + 10));
        mes.exec();
    }
    QSqlQuery imovel(banco);
    imovel.prepare(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (?, ?, 1)"));
    QSqlQuery contrato(banco);
    contrato.prepare(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DESCONTO, "
                                    "LO_TAXAADM, LO_DATAINICIOCONTR, LO_ULTIMOREAJUSTE, LO_PERIODO, LO_INDICE) "
                                    "values (?, ?, 1, 'N', ?, 5, 10, '2020-01-01', ?, 12, 1)"));
    for (int i = 1; i <= Contratos; ++i) {
        imovel.addBindValue(i);
        imovel.addBindValue(QStringLiteral("Rua das Flores, %1").arg(i));
        imovel.exec();
        contrato.addBindValue(i);
        contrato.addBindValue(i);
        contrato.addBindValue(QStringLiteral("%1.37").arg(800 + i % 900));
        // Contract 1 was last adjusted on 2024-02-02. The latest possible date is 2024-12-28,
        // which a period of 12 months brings to 2025-12-28, still before the limit in Criterios,
        // so all 10 000 are due.
        contrato.addBindValue(QDate(2024, 1 + i % 12, 1 + i % 28));
        contrato.exec();
    }
    banco.commit();
}

const CriteriosReajuste Criterios{QDate(2025, 12, 31), {}};

void BareLista(benchmark::State &state)
{
    for (auto _ : state) {
        if (LerDiretamente(modulo->db(), SqlListaReajuste()) != Contratos)
            state.SkipWithError("wrong row count");
    }
}

void ExecucaoReajuste(benchmark::State &state)
{
    // Declared before the chain so that it outlives it: locals are destroyed in reverse order.
    QObject dono;
    Cadeia lista(&dono, QStringLiteral("cds_lista"), QStringLiteral("LOCACOES"), SqlListaReajuste());
    lista.dst().setDatabase(modulo->db());
    for (auto _ : state) {
        // A new review for each pass, so rows of the previous one cannot add to the count. The
        // chain is reused and therefore closed before it is opened again.
        RevisaoReajustes revisao(modulo->db());
        lista.open();
        revisao.Gerar(lista, RevisaoReajustes::Selecao::Todas, Criterios);
        lista.close();
        if (revisao.CdsRecLocTemp.recordCount() != Contratos)
            state.SkipWithError("wrong row count");
    }
}

void AplicarMilLinhas(benchmark::State &state)
{
    QList<ReajustePendente> linhas;
    // Rows for contracts 1 to 1000, consistent in themselves: 900 plus 5 percent is 945. Their
    // dates lie between January and 28 June 2025, before the date passed to AplicarReajustes.
    for (int i = 1; i <= 1000; ++i)
        linhas.append({i, QDate(2025, 1 + i % 6, 1 + i % 28), Currency::fromInt(900), DecimalExato::fatorDoPercentual(Currency::fromInt(5)),
                       Currency::fromInt(945), 1, {}});
    for (auto _ : state) {
        // Ends with the loop body, so each pass applies to contracts in their original state; the
        // rollback is part of the measured time.
        Transacao desfazer(modulo->db());
        if (AplicarReajustes(modulo->db(), linhas, QDate(2025, 6, 30)).size() != 1000)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BareLista)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ExecucaoReajuste)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(AplicarMilLinhas)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

// The module the contract listings' benchmarks share.
DataModuloTeste *ModuloListagens()
{
    // The pointer sits in the unnamed namespace, out of reach of bench_listagens.cpp, hence this
    // function. It returns null until the setup in main has run.
    return modulo;
}

int main(int argc, char **argv)
{
    // The names must equal the registered function names; the last two pairs are registered in
    // bench_listagens.cpp.
    RelatorioRazao relatorio({{"BareLista", "ExecucaoReajuste", 3},
                              {"BareLocacoes", "ListagemValores", 3, "locacoes"},
                              {"BarePagos", "ListagemPagos", 3, "pagos"}});
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            auto m = std::make_shared<DataModuloTeste>();
            modulo = m.get();
            // Only the adjustment data is written here; the listings add theirs when one of their
            // benchmarks first runs.
            criarContratos(m->db());
            return std::static_pointer_cast<void>(m);
        },
        &relatorio);
}
