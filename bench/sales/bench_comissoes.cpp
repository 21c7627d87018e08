// The commission control's load of one broker with 2 000 sales and 20 000
// ledger rows (one read giving each sale's due, paid, credits, debits and
// percentage, then the figures of every row), and the credits report's sums
// over the same sales, each against a bare QSqlQuery read of the rows they
// sum. The closing lines give "commissions/bare" and "credits/bare".
#include "DataModuloTeste.h"
#include "../ExecutarBenchmarks.h"
#include "sales/ControleComissoes.h"
#include "sales/CreditosVendas.h"

#include <QSqlQuery>

namespace {

// Borrowed from the shared_ptr that main's set-up lambda creates; the benchmarks dereference it
// without a check, so that lambda has to run before them.
DataModuloTeste *modulo = nullptr;
constexpr int Vendas = 2000;
constexpr int LinhasPorVenda = 10;
// Sale codes 1 to Vendas, filled by criar with the same values it gives VE_CODIGO, so the credits
// report is asked for exactly the stored sales.
std::vector<int> codigos;

// Gives one row per ledger row: a sale has a single participant, so the join doesn't multiply
// anything and 2000 sales with 10 ledger rows each come back as 20 000 rows. Broker 4 is the one
// criar registers.
const QString SqlBare = QStringLiteral(
    "SELECT VE.VE_CODIGO, VE.VE_DATA, VE.VE_COMISSAO, VE.VE_VALORTOTAL, VP.VP_VALOR, VP.VP_PERCENTUAL, VL.VL_DEBCRED, VL.VL_CORRETOR, VL.VL_VALOR "
    "FROM VENDAS VE JOIN VENDAPARTICIPANTES VP ON VP.VP_VENDA = VE.VE_CODIGO "
    "LEFT OUTER JOIN VENDALANCAMENTOS VL ON VL.VL_VENDA = VE.VE_CODIGO WHERE VP.VP_CORRETOR = 4");

// Inserts the clients, broker and property first, because every sale then refers to codes 2, 4 and
// 9.
void criar(const QSqlDatabase &db)
{
    for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Comprador')",
                            "insert into CORRETOR (CO_CODIGO, CO_NOME) values (4, 'Ana')",
                            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (9, 'Rua Nove', 1, 'V')"})
        SqlQuery::executarDireto(db, QString::fromUtf8(sql));
    // One server-side block spares a round trip per row. Ledger keys are (v - 1) * 10 + l, so sale
    // 1 takes 1 to 10 and sale 2 takes 11 to 20 without clashes. Rows 3, 6 and 9 are debits
    // carrying broker 4, the other seven are credits with no broker: 700 credited and 300 debited
    // per sale.
    SqlQuery::executarDireto(
        db, QStringLiteral("execute block as declare v integer = 1; declare l integer = 1; begin while (v <= %1) do begin "
                           "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_COMISSAO, VE_EXCLUIDA) "
                           "values (:v, 9, 2, 4, '2025-01-01', 100000, 6000, 'N'); "
                           "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                           "values (:v, 1, 4, 50, 3000, 'C'); "
                           "l = 1; while (l <= %2) do begin "
                           "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_CORRETOR) "
                           "values ((:v - 1) * %2 + :l, :v, dateadd(:l day to date '2025-01-01'), iif(mod(:l, 3) = 0, 'D', 'C'), 'C', 'M', 100, "
                           "iif(mod(:l, 3) = 0, 4, null)); l = l + 1; end v = v + 1; end end")
                .arg(Vendas)
                .arg(LinhasPorVenda));
    for (int v = 1; v <= Vendas; ++v)
        codigos.push_back(v);
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    for (auto _ : state) {
        if (LerDiretamente(modulo->db(), SqlBare) != Vendas * LinhasPorVenda)
            state.SkipWithError("wrong row count");
    }
}

void ControleComissoesCorretor(benchmark::State &state)
{
    // With the period switched off no dates have to be set, and the size check below expects all
    // 2000 sales to survive FiltrarPositivas.
    FiltroComissoes filtro;
    filtro.periodo = false;
    for (auto _ : state) {
        const auto vendas = FiltrarPositivas(LerVendasComissao(modulo->db(), 4, filtro), true);
        for (const VendaComissao &v : vendas)
            benchmark::DoNotOptimize(Figuras(v, true));
        benchmark::DoNotOptimize(SomarTotais(vendas, true));
        if (vendas.size() != size_t(Vendas))
            state.SkipWithError("wrong row count");
    }
}

void CreditosRecebidos(benchmark::State &state)
{
    // The last ledger row of a sale is dated 2025-01-11, so the reference date of 15 March lies
    // after all of them.
    ConfiguracaoCreditos c;
    c.detalhado = false;
    for (auto _ : state) {
        const RelatorioCreditos r = CalcularCreditos(modulo->db(), codigos, c, QDate(2025, 3, 15));
        if (r.vendas.size() != size_t(Vendas))
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ControleComissoesCorretor)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(CreditosRecebidos)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    // The pairs name the benchmark functions as registered above, the baseline first; renaming a
    // function means changing it here too.
    RelatorioRazao relatorio({{"BareQSqlQueryLoop", "ControleComissoesCorretor", 3, "commissions"},
                              {"BareQSqlQueryLoop", "CreditosRecebidos", 3, "credits"}});
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            // The returned shared_ptr<void> still destroys a DataModuloTeste and is what owns it;
            // modulo is only a view of it.
            auto m = std::make_shared<DataModuloTeste>();
            modulo = m.get();
            criar(m->db());
            return std::static_pointer_cast<void>(m);
        },
        &relatorio);
}
