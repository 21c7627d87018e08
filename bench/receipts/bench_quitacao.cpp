// Settling 2 000 tenant receipts of six items (rent and five pending
// entries) with their cash-book lines, "TODOS", against a bare loop writing
// the same rows one transaction per receipt (target at most 3×). Each
// iteration starts from the same tables and unsettled receipts. Medians of
// three or four repetitions on a loaded machine: 5.5× before the books got
// their descending (date, sequence) indexes and SqlQuery stopped holding the
// driver's snapshot transactions open, 2.7× after.
#include "../ModuloBenchmark.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/QuitacaoRecibos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Used for the contracts, the pending entries, the receipts in memory and the expected number
// settled, so these stay in step.
constexpr int Recibos = 2000;
// Pending entries per receipt. Item loops run from 0 to this value, with 0 as the rent, which
// gives six items. The bare loop's literal 1100 is 1000 + 5 * 20 and must be changed along with
// it.
constexpr int Lancamentos = 5;

DataModuloTeste *modulo = nullptr;

// Unique for k from 1 to 5: receipt 1 has 1 to 5, receipt 2 with k = 3 has 8, and receipt 2000
// ends at 10000. With k = 0 it would give the last entry of the receipt before, so callers leave
// the rent out.
int CodigoLancamento(int recibo, int k) { return (recibo - 1) * Lancamentos + k; }

// Empty receipt tables and books, every pending entry back.
void RestaurarTabelas(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    for (const char *sql : {"delete from RECIBLOC", "delete from CAIXA", "delete from LANCLOC"})
        q.exec(QString::fromLatin1(sql));
    banco.commit();
    // A scan after the delete's commit collects its old versions and index
    // entries, which would otherwise slow each later iteration's look-ups.
    banco.transaction();
    for (const char *sql : {"select count(*) from RECIBLOC", "select count(*) from DRELOC", "select count(*) from CAIXA",
                            "select count(*) from LANCLOC"})
        q.exec(QString::fromLatin1(sql));
    banco.commit();
    // The entries are inserted in a third transaction, after the scan has finished, so the scan
    // meets only what the deletes left behind.
    banco.transaction();
    QSqlQuery lanc(banco);
    lanc.prepare("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF, LL_VENCIMENTO) "
                 "values (?, ?, 'L', 'Condominio', 'D', 20, '05/24', '2024-05-10')");
    for (int r = 1; r <= Recibos; ++r)
        for (int k = 1; k <= Lancamentos; ++k)
            Executar(lanc, {CodigoLancamento(r, k), r});
    banco.commit();
}

// Runs once. The tenant and the contracts stay for all iterations, since RestaurarTabelas does not
// touch them.
void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.exec(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'INQUILINO')"));
    QSqlQuery locacao(banco);
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_LOCATARIO, LO_EXCLUIDA) values (?, 2, 'N')");
    for (int r = 1; r <= Recibos; ++r)
        Executar(locacao, {r});
    banco.commit();
    // Called after the commit because it opens transactions of its own on the same connection.
    RestaurarTabelas(db);
}

// Builds in memory what a tenant run would hand over for settlement. Contract r and the entry
// codes must match the rows written by Preparar and RestaurarTabelas.
QList<ReciboEmMemoria> RecibosDaExecucao()
{
    QList<ReciboEmMemoria> recibos;
    for (int r = 1; r <= Recibos; ++r) {
        ReciboEmMemoria recibo;
        recibo.cabecalho.locacao = r;
        recibo.cabecalho.locatario = 2;
        recibo.cabecalho.nomeLocatario = QStringLiteral("INQUILINO");
        recibo.cabecalho.mesRef = QStringLiteral("05/24");
        recibo.cabecalho.dataPagamento = QDate(2024, 5, 10);
        // k = 0 is the rent of 1000, type A, with no entry code. The others are entries of 20,
        // type L, each naming its LANCLOC row through codLanc.
        for (int k = 0; k <= Lancamentos; ++k) {
            ItemRecibo i;
            i.item = k + 1;
            i.locacao = r;
            i.proprietario = 2;
            i.tipo = k ? QStringLiteral("L") : QStringLiteral("A");
            i.descricao = k ? QStringLiteral("Condominio") : QStringLiteral("Aluguel");
            i.mesRef = recibo.cabecalho.mesRef;
            i.valor = i.valorPago = Currency::fromInt(k ? 20 : 1000);
            i.vencimento = recibo.cabecalho.dataPagamento;
            if (k)
                i.codLanc = CodigoLancamento(r, k);
            recibo.itens.append(i);
        }
        // Taken from the items, 1000 + 5 * 20 = 1100, so header and items agree. It is also the
        // amount the bare loop writes to the receipt and the cash book.
        recibo.cabecalho.valor = recibo.cabecalho.valorPago = TotalizarItens(recibo.itens).valorPago;
        recibos.append(recibo);
    }
    return recibos;
}

// Each receipt costs one header, one cash line, six items and five deletes. The four statements
// are prepared again for each receipt, and that time counts.
void BareQSqlQueryLoop(benchmark::State &state)
{
    const QSqlDatabase db = modulo->db();
    for (auto _ : state) {
        state.PauseTiming();
        RestaurarTabelas(db);
        state.ResumeTiming();
        QSqlDatabase banco = db;
        for (int r = 1; r <= Recibos; ++r) {
            // Statements prepared inside the transaction run in it.
            banco.transaction();
            QSqlQuery cab(banco), item(banco), caixa(banco), excluir(banco);
            cab.prepare("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_DATAPGTO, RL_VALORPAGO, "
                        "RL_RECEBIDOVIA) values (?, ?, 2, '05/24', '2024-05-10', 1100, 'CAIXA')");
            item.prepare("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO, DRL_DESCRICAO, DRL_VALOR, "
                         "DRL_VENCIMENTO, DRL_MESREF, DRL_VALORPAGO) values (?, ?, ?, ?, 'Condominio', 20, '2024-05-10', '05/24', 20)");
            caixa.prepare("insert into CAIXA (CX_DATA, CX_SEQ, CX_DOCUMENTO, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_RECLOCPRO, "
                          "CX_CODIGO) values ('2024-05-10', ?, 'Loc', 'E', 1100, 'Rec Aluguel INQUILINO', 'L', ?)");
            excluir.prepare("delete from LANCLOC where LL_CODIGO = ?");
            Executar(cab, {r, r});
            Executar(caixa, {r, r});
            for (int k = 0; k <= Lancamentos; ++k) {
                Executar(item, {r, k + 1, r, k ? QStringLiteral("L") : QStringLiteral("A")});
                // The rent has no pending entry to delete.
                if (k)
                    Executar(excluir, {CodigoLancamento(r, k)});
            }
            banco.commit();
        }
    }
}

void Quitacao(benchmark::State &state)
{
    // Built once and kept const. Each iteration loads new datasets from it, so what a settlement
    // changes in the datasets does not reach the next pass.
    const QList<ReciboEmMemoria> recibos = RecibosDaExecucao();
    OpcoesQuitacao opcoes;
    opcoes.modo = QStringLiteral("TODOS");
    opcoes.modoRecibo = QStringLiteral("LOCATARIO");
    for (auto _ : state) {
        state.PauseTiming();
        RestaurarTabelas(modulo->db());
        ds::MemDataSet cabecalhos, itens;
        CriarDataSetsRecibos(cabecalhos, itens);
        CarregarRecibos(recibos, cabecalhos, itens);
        // Stands in for the user's dialogs: it says yes only to a question beginning with "Tem
        // certeza", no to any other, ignores progress and never cancels. If the confirmation's
        // wording changes, this prefix must follow it.
        struct : InterlocutorQuitacao
        {
            bool Perguntar(const QString &texto) override { return texto.startsWith(QStringLiteral("Tem certeza")); }
            void Progresso(int, const QString &) override {}
            bool Cancelado() override { return false; }
        } interlocutor;
        state.ResumeTiming();
        // Timing resumes just before this call, so only the settlement is measured. Fewer than
        // 2000 settled receipts turn the result into an error.
        if (QuitarRecibos(modulo->db(), cabecalhos, itens, opcoes, interlocutor).quitados != Recibos)
            state.SkipWithError("not every receipt settled");
    }
}

// The number of passes is fixed because the untimed restore before each one would not count
// towards a minimum time and could make the whole run very long.
BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Quitacao)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, Preparar, "Quitacao", 3, "settlement");
}
