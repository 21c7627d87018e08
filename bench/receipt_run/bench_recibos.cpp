// The tenant run "Todas" for one month over 10 000 contracts (two pending
// entries each, a schedule on every third, an adjustment inside the month on
// every fifth, the month before settled), from the click on an open list
// until the receipts form's two datasets are filled, against a bare read of
// the run's list (target at most 3×). "ListaEExecucao" also reads the list.
// "ExecucaoProprietario" pays the owners the settled month: the property's
// fee, an owner entry each, two co-owners on every fifth property.
#include "../ModuloBenchmark.h"
#include "receipt_run/GeracaoProprietario.h"
#include "receipt_run/ListaContratos.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Fixture size, and the count the results are checked against. It must stay a multiple of 5,
// because the owner check adds two receipts for every fifth contract by integer division.
constexpr int Contratos = 10000;

// Handed to the runner in main. The benchmarks dereference it without a check, so it must be set
// before the first of them runs.
DataModuloTeste *modulo = nullptr;

// The bare loop and LerLista both take their statement from here, so the ratio compares reads of
// the same rows.
QString SqlLista()
{
    return SqlBaseListaRecibos() + QStringLiteral(" AND ") + CondicaoTodas(TipoLista::Locacao).texto;
}

// Property, contract, settled receipt and owner entry i all share the code i, which lets each
// child row name its parent without a look-up. Everything goes into one transaction.
void criarContratos(const QSqlDatabase &db)
{
    // A QSqlDatabase copy refers to the same connection. The copy is needed because transaction()
    // and commit() are not const and db is.
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'INQUILINO')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'SOCIO A')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (4, 'SOCIO B')"})
        q.exec(QString::fromLatin1(sql));
    QSqlQuery imovel(banco), locacao(banco), lanc(banco), prg(banco), reaj(banco), recibo(banco), item(banco), socio(banco),
        lancPro(banco);
    imovel.prepare("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO, "
                   "IM_COMISSAOLOCACAO) values (?, ?, 1, 'N', 'N', 10)");
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, LO_DIABASE, "
                    "LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_ULTIMOREAJUSTE, LO_PROPRIETARIO, LO_TAXASIMOVEL) "
                    "values (?, ?, 2, 'N', 1100, 10, 1, '2023-01-01', '01/23', ?, 1, 'S')");
    socio.prepare("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (?, ?, ?)");
    lancPro.prepare("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_TIPO, LP_DESCRICAO, LP_DEBCRED, LP_VALOR, "
                    "LP_VENCIMENTO) values (?, ?, '04/24', 'L', 'Reparo', 'D', 60, '2024-05-20')");
    lanc.prepare("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF, "
                 "LL_VENCIMENTO) values (?, ?, 'L', 'Condominio', ?, 120, '05/24', '2024-06-10')");
    prg.prepare("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_DESCRICAO, LLP_VALOR, LLP_MESANOINI, "
                "LLP_QUANTPARC, LLP_VENCIMENTO, LLP_CONTRPARC) values (?, ?, 'L', 'D', 'IPTU', 80, '01/24', 10, '2024-02-10', 'S')");
    reaj.prepare("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
                 "values (?, ?, '2024-05-11', 1000, 1100)");
    recibo.prepare("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (?, ?, '04/24')");
    item.prepare("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) values (?, 1, ?, '04/24', 'A', 1100)");
    for (int i = 1; i <= Contratos; ++i) {
        Executar(imovel, {i, QStringLiteral("RUA %1").arg(i)});
        // Every fifth contract gets 11 May 2024 as its last adjustment, the date its REAJUSTE row
        // carries too. The null QVariant stores NULL for the others, which have no such row.
        Executar(locacao, {i, i, i % 5 == 0 ? QVariant(QDate(2024, 5, 11)) : QVariant()});
        // Two codes per contract without a generator: contract 3 takes 5 for the debit and 6 for
        // the credit, and contract 10000 ends at 20000. Both entries are of 120.
        Executar(lanc, {2 * i - 1, i, QStringLiteral("D")});
        Executar(lanc, {2 * i, i, QStringLiteral("C")});
        if (i % 3 == 0)
            Executar(prg, {i, i});
        if (i % 5 == 0)
            Executar(reaj, {i, i});
        Executar(recibo, {i, i});
        Executar(item, {i, i});
        Executar(lancPro, {i, i});
        // Clients 3 and 4 hold 20 and 30 percent, so client 1 is left with 50. Such a property
        // yields three owner receipts instead of one.
        if (i % 5 == 0) {
            Executar(socio, {i, 3, 20});
            Executar(socio, {i, 4, 30});
        }
    }
    banco.commit();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    LerSqlRepetido(state, modulo->db(), SqlLista(), Contratos);
}

// Copies each row into a map by field name, so the list outlives the query and can be used for
// many runs, as the rows of an open list would be.
QList<QVariantMap> LerLista()
{
    QList<QVariantMap> linhas;
    SqlQuery q(modulo->db());
    q.setSql(SqlLista());
    for (q.open(); !q.eof(); q.next()) {
        QVariantMap linha;
        for (const QString &campo : q.fieldNames())
            linha.insert(campo, q.value(campo));
        linhas.append(linha);
    }
    return linhas;
}

// One full tenant run: converts the list rows to contracts, computes the receipts and loads them
// into datasets. The datasets are local, so each call fills empty ones and their filling is part
// of the measured time.
void Executar(benchmark::State &state, const QList<QVariantMap> &linhas)
{
    ParametrosExecucao p;
    for (const QVariantMap &linha : linhas)
        p.contratos.append(ContratoDaLinha([&linha](const QString &campo) { return linha.value(campo); }));
    {
        // May 2024 is the month of the pending entries and follows 04/24, which the fixture has
        // already settled with a receipt per contract.
        p.mesInicial = p.mesFinal = QStringLiteral("05/24");
        p.pagamento = QDate(2024, 6, 5);
        const ResultadoExecucao r = ExecutarRecibosLocatario(modulo->db(), p);
        ds::MemDataSet cabecalhos, itens;
        CriarDataSetsRecibos(cabecalhos, itens);
        CarregarRecibos(r.recibos, cabecalhos, itens);
        // Each contract must give exactly one receipt. A run that drops or doubles some is
        // reported as an error instead of a time.
        if (cabecalhos.recordCount() != Contratos)
            state.SkipWithError("wrong receipt count");
        benchmark::DoNotOptimize(itens.recordCount());
    }
}

void ExecucaoLocatario(benchmark::State &state)
{
    // Read once before the loop, so the timing starts from a list that is already open.
    const QList<QVariantMap> lista = LerLista();
    for (auto _ : state)
        Executar(state, lista);
}

void ListaEExecucao(benchmark::State &state)
{
    for (auto _ : state)
        Executar(state, LerLista());
}

void ExecucaoProprietario(benchmark::State &state)
{
    ParametrosExecucao p;
    // The contracts are converted before the loop, so only the run and the dataset filling are
    // timed here, whereas the tenant run repeats the conversion in each iteration.
    for (const QVariantMap &linha : LerLista())
        p.contratos.append(ContratoDaLinha([&linha](const QString &campo) { return linha.value(campo); }));
    p.mesInicial = p.mesFinal = QStringLiteral("04/24");
    p.pagamento = QDate(2024, 5, 5);
    for (auto _ : state) {
        const ResultadoExecucao r = ExecutarRecibosProprietario(modulo->db(), p);
        ds::MemDataSet cabecalhos, itens;
        CriarDataSetsRecibos(cabecalhos, itens);
        CarregarRecibos(r.recibos, cabecalhos, itens);
        // 10000 owner receipts plus two co-owners on each of 2000 properties: 10000 + 2 * 10000 /
        // 5 = 14000.
        if (cabecalhos.recordCount() != Contratos + 2 * Contratos / 5)
            state.SkipWithError("wrong receipt count");
        benchmark::DoNotOptimize(itens.recordCount());
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ExecucaoLocatario)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ListaEExecucao)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ExecucaoProprietario)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    // The names must match the registered functions. ListaEExecucao is not among those passed with
    // the limit of 3.
    return ExecutarRazaoComModulo(argc, argv, modulo, criarContratos, "ExecucaoLocatario,ExecucaoProprietario", 3, "run");
}
