// The contract listings to PDF through their filters: the values listing of
// 5 000 contracts (fee levels, contract-fee entries, two guarantors each)
// against a bare read of its rows ("locacoes/bare"), and the paid analytic
// listing followed by its owner totalizer over 20 000 owner receipts with
// 100 000 items against a bare read of the receipts, their items and the
// totalizer's grouped rows ("pagos/bare"); targets at most 3×.
//
// The listed contracts are archived ("Arq Morto"): the adjustment run of
// this program lists every contract not archived, and shares the database.
#include "../ModuloBenchmark.h"
#include "common/data/QuadrosRelatorio.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/reports/URelPai.h"
#include "contracts/relatorios/PedidoLocacoes.h"
#include "contracts/relatorios/UFiltroAlugueisPagosRecebidos.h"
#include "contracts/relatorios/UFiltroLocacoes.h"
#include "platform/report/Saidas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

// Defined in bench_reajuste.cpp at global scope, so it has to be declared outside the namespace
// below.
extern DataModuloTeste *ModuloListagens();

namespace benchlistagens {

// These three constants multiply: 5 000 contracts × 4 receipts = 20 000 receipts, × 5 items = 100
// 000 items. The row checks in BarePagos are computed from them.
constexpr int Contratos = 5000;
constexpr int RecibosPorContrato = 4;
constexpr int ItensPorRecibo = 5;
constexpr int Base = 100000;  // codes apart from the adjustment run's rows

// Where each listing's PDF goes; one file, written over.
QTemporaryDir *pasta = nullptr;
// Also the "already prepared" flag of prepararUmaVez, which sets it last.
TDMReport *dmReport = nullptr;

// Wraps either filter form and replaces its EmitirRelatorio, so a click on the real print button
// goes through the form's own path and ends in a PDF file or in a layout alone.
template<class Filtro>
class FiltroEmArquivo : public Filtro
{
public:
    using Filtro::Filtro;
    // Goes up once per listing that was laid out and, if asked for, saved. The benchmarks compare
    // it before and after the clicks to notice a click that produced nothing.
    int emitidos = 0;
    // False: the pages are laid out and not written (the split of the time).
    bool escrever = true;

protected:
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        const rel::Documento documento = relatorio.Gerar();
        // With escrever false the short circuit skips SalvarPdf and still counts the listing; a
        // failed save leaves the count as it was, which the caller reports as "no listing".
        if (!escrever || rel::SalvarPdf(documento, pasta->filePath(QStringLiteral("listagem.pdf"))))
            ++emitidos;
    }
};

// Returns a prepared query to be executed many times with new values. The text is read as Latin-1,
// so keep the statements within that set.
QSqlQuery preparar(const QSqlDatabase &db, const char *sql)
{
    QSqlQuery q(db);
    q.prepare(QString::fromLatin1(sql));
    return q;
}

// Owners and tenants, one property and one archived contract each; half the
// contracts take the property's fee levels (its own or its owner's), a
// contract-fee entry on each and a contract-fee item on every fourth
// receipt; two guarantors each; four paid owner receipts of five items.
void criarDados(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery cliente = preparar(banco, "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_FONERES, CL_CELULAR, "
                                        "CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO, CL_TIPOPGTO) values (?, ?, ?, ?, ?, 'N', 8, 'C')");
    QSqlQuery imovel = preparar(banco, "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, "
                                       "IM_COMISSAOLOCACAO) values (?, ?, ?, ?, 12)");
    QSqlQuery contrato = preparar(banco, "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, "
                                         "LO_VALOR, LO_DESCONTOVALOR, LO_TAXAADM, LO_TAXASIMOVEL, LO_DIAPGTOLOC, LO_DIAPGTOPROP, "
                                         "LO_DATAINICIOCONTR, LO_DATAFIMCONTR) values (?, ?, ?, ?, 'S', ?, ?, 10, ?, ?, ?, "
                                         "'2024-01-01', '2026-12-31')");
    // Guarantors are picked among the owners, which have the even client codes. Contract 1 gets
    // owners 9 and 16, that is clients 100018 and 100032. The modulo wraps at the end of the
    // range: contract 5000 gets owners 8 and 15.
    QSqlQuery fiador = preparar(banco, "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (?, ?)");
    QSqlQuery taxa = preparar(banco, "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DESCRICAO, LP_VALOR, LP_TAXACONTR, LP_MESREF) "
                                     "values (?, ?, 'TAXA DE CONTRATO', 150, 'S', '01/24')");
    QSqlQuery recibo = preparar(banco, "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO, "
                                       "RP_PAGOVIA, RP_VALORPAGO) values (?, ?, ?, ?, ?, 'DINHEIRO', 900)");
    QSqlQuery item = preparar(banco, "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_DESCRICAO, DRP_TIPO, DRP_VENCIMENTO, DRP_VALOR, "
                                     "DRP_VALORPAGO, DRP_LOCACAO, DRP_MESREF, DRP_PROPRIETARIO, DRP_TAXACONTR) "
                                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Indexed by the item counter, so it needs at least ItensPorRecibo entries; raising that
    // constant alone would read past the end.
    static const char *const Descricoes[] = {"ALUGUEL", "IPTU", "CONDOMINIO", "TAXA DE LIXO", "SEGURO INCENDIO"};
    // Runs on across contracts and is raised before use, giving receipts 100001 to 120000.
    int codigoRecibo = Base;
    for (int i = 1; i <= Contratos; ++i) {
        const int lo = Base + i;
        // Owners take even codes and tenants the odd one after: contract 1 has 100002 and 100003,
        // contract 2 has 100004 and 100005. Stepping by two keeps the client codes unique.
        const int dono = Base + 2 * i;
        const int inquilino = dono + 1;
        Executar(cliente, {dono, QStringLiteral("PROPRIETARIO %1 D'AVILA").arg(i), QStringLiteral("52998224725"),
                           QStringLiteral("4133330000"), QStringLiteral("41999990000")});
        Executar(cliente, {inquilino, QStringLiteral("INQUILINO %1").arg(i), QVariant(), QStringLiteral("4133331111"), QVariant()});
        // Every fourth property defers to its owner's fees. Those have even numbers, so their
        // contracts also defer to the property below: contract 4 reaches the owner's level,
        // contract 2 stops at the property's and contract 1 keeps its own.
        Executar(imovel, {lo, QStringLiteral("RUA DAS FLORES, %1").arg(i), dono, i % 4 == 0 ? QStringLiteral("S") : QStringLiteral("N")});
        // The rent cycles between 800.37 and 1699.37 (contract 1: 801.37), and every third
        // contract has a discount of 50. Both payment days stay within 1 to 28.
        Executar(contrato, {lo, lo, inquilino, dono, QStringLiteral("%1.37").arg(800 + i % 900), i % 3 == 0 ? 50 : 0,
                            i % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N"), 1 + i % 28, 1 + (i + 5) % 28});
        Executar(taxa, {lo, lo});
        for (int r = 0; r < RecibosPorContrato; ++r) {
            ++codigoRecibo;
            // Receipts fall in January to April 2026, on a day up to 28, so the date is valid in
            // any month. Contract 30 with r = 1 gives 3 February and the month text 02/26. The
            // dates must stay inside the period of PedidoPagos.
            const QDate pago(2026, 1 + r, 1 + i % 28);
            const QString mes = pago.toString(QStringLiteral("MM/yy"));
            Executar(recibo, {codigoRecibo, lo, lo, dono, pago});
            for (int it = 0; it < ItensPorRecibo; ++it) {
                const bool aluguel = it == 0;
                // The contract fee is the last item of a contract's first receipt, hence one
                // receipt in four.
                const bool taxaContrato = it == ItensPorRecibo - 1 && r == 0;
                // The first item is the rent, type A, 1000 due and 900 paid, so the listing has a
                // difference of 100 to show. The others, type L, are paid in full at 41 to 44.
                Executar(item, {codigoRecibo, it + 1, QString::fromLatin1(Descricoes[it]), aluguel ? QStringLiteral("A") : QStringLiteral("L"),
                                pago, aluguel ? 1000 : 40 + it, aluguel ? 900 : 40 + it, lo, mes, dono,
                                taxaContrato ? QStringLiteral("S") : QStringLiteral("N")});
            }
        }
    }
    // Guarantors point at owners created further on: written once every client exists.
    for (int i = 1; i <= Contratos; ++i)
        for (int f = 1; f <= 2; ++f)
            Executar(fiador, {Base + i, Base + 2 * (1 + (i + f * 7) % Contratos)});
    banco.commit();
}

QSqlDatabase db()
{
    return ModuloListagens()->db();
}

// Called at the start of each benchmark here, because the library may call a benchmark function
// several times and any of them may be the first to run. Without the guard a second call would
// insert the same codes again.
void prepararUmaVez()
{
    if (dmReport)
        return;
    pasta = new QTemporaryDir;
    criarDados(db());
    dmReport = new TDMReport(ModuloListagens()->dm);
}

// ---- "locacoes/bare" --------------------------------------------------------

PedidoLocacoes PedidoValores()
{
    // Archived contracts are the ones criarDados writes with LO_EXCLUIDA 'S'; the adjustment run's
    // have 'N'. That is what makes exactly 5 000 rows the right count.
    PedidoLocacoes p;
    p.situacao = PedidoLocacoes::ArqMorto;
    return p;
}

void BareLocacoes(benchmark::State &state)
{
    prepararUmaVez();
    // The condition comes from the filter's own builder and is joined to the report's own
    // statement, so that the bare loop reads the listing's rows. It is built before the loop and
    // not timed.
    const CondicaoLocacoes condicao = MontarCondicaoLocacoes(PedidoValores());
    const QString sql = ControleCadastro::ComCondicao(SqlQuadroLocacoes(), condicao.sql);
    for (auto _ : state) {
        if (LerDiretamente(db(), sql, condicao.parametros) != Contratos)
            state.SkipWithError("wrong row count");
    }
}

// Shared body of the listing with and without the PDF. The form is filled in once; an iteration is
// one click on print.
void Valores(benchmark::State &state, bool escrever)
{
    prepararUmaVez();
    DialogosGuardados dialogos;
    FiltroEmArquivo<TFrm_FiltroLocacoes> filtro(nullptr, *dmReport);
    filtro.escrever = escrever;
    filtro.show();
    // The radio buttons are addressed by the request's enumerators, so their order in the form
    // must match the enum.
    filtro.RGTipo.at(PedidoLocacoes::Valores)->click();
    filtro.RgSituacao.at(PedidoLocacoes::ArqMorto)->click();
    for (auto _ : state) {
        const int antes = filtro.emitidos;
        filtro.BtnImprimir->click();
        // The count is compared only when SeAvisou returns false.
        if (!dialogos.SeAvisou(state) && filtro.emitidos != antes + 1)
            state.SkipWithError("no listing");
    }
}

// ---- "pagos/bare" -----------------------------------------------------------

PedidoAlugueis PedidoPagos()
{
    // This period must match the dates typed into the form in Pagos, otherwise the two sides would
    // read different receipts.
    PedidoAlugueis p;
    p.inicio = QDate(2026, 1, 1);
    p.fim = QDate(2026, 12, 31);
    return p;
}

void BarePagos(benchmark::State &state)
{
    prepararUmaVez();
    const CondicaoLocacoes condicao = MontarCondicaoAlugueis(PedidoPagos());
    const QString recibos = ControleCadastro::ComCondicao(SqlQuadroRecibosProprietario(), condicao.sql);
    // The condition refers to the alias RP, so the subquery must use that alias too. It appears
    // once in each of the three statements, which lets them share the same bound parameters.
    const QString listados = QStringLiteral("DRP.DRP_RECIBO in (select RP.RP_CODIGO from RECIBPRO RP where ") + condicao.sql
                             + QLatin1Char(')');
    const QString itens = QStringLiteral("select DRP.DRP_RECIBO, DRP.DRP_ITEM, DRP.DRP_DESCRICAO, DRP.DRP_VENCIMENTO, DRP.DRP_VALOR, "
                                         "DRP.DRP_VALOR - DRP.DRP_VALORPAGO, DRP.DRP_VALORPAGO from DREPRO DRP where ")
                          + listados + QStringLiteral(" order by DRP.DRP_RECIBO, DRP.DRP_ITEM");
    // Only rent items are summed, grouped by owner: four receipts of 1000 and 900 give each owner
    // 4000 due and 3600 paid.
    const QString totais = QStringLiteral("select RP.RP_PROPIETARIO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ, sum(DRP.DRP_VALOR), "
                                          "sum(DRP.DRP_VALORPAGO) from DREPRO DRP join RECIBPRO RP on RP.RP_CODIGO = DRP.DRP_RECIBO "
                                          "left outer join CLIENTES CL on CL.CL_CODIGO = RP.RP_PROPIETARIO where DRP.DRP_TIPO = 'A' and ")
                           + listados + QStringLiteral(" group by RP.RP_PROPIETARIO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ");
    for (auto _ : state) {
        const int lidos = LerDiretamente(db(), recibos, condicao.parametros);
        const int itensLidos = LerDiretamente(db(), itens, condicao.parametros);
        const int donos = LerDiretamente(db(), totais, condicao.parametros);
        // Expects 20 000 receipts, 100 000 items and 5 000 owners, one per contract.
        if (lidos != Contratos * RecibosPorContrato || itensLidos != lidos * ItensPorRecibo || donos != Contratos)
            state.SkipWithError("wrong row count");
    }
}

void Pagos(benchmark::State &state, bool escrever)
{
    prepararUmaVez();
    DialogosGuardados dialogos;
    FiltroEmArquivo<TFrm_FiltroAlugueisPagosRecebidos> filtro(nullptr, *dmReport);
    filtro.escrever = escrever;
    filtro.show();
    filtro.EdtDataIni->setText(QStringLiteral("01/01/2026"));
    filtro.EdtDataFim->setText(QStringLiteral("31/12/2026"));
    filtro.RGTipo.at(PedidoAlugueis::Pagos)->click();
    filtro.RGLancamentos.at(PedidoAlugueis::Analitico)->click();
    for (auto _ : state) {
        const int antes = filtro.emitidos;
        // An iteration prints twice, plain and then with the owner totalizer, hence the + 2 below.
        // The box has to be cleared each time because the previous iteration left it checked.
        filtro.CbTotalizarProp->setChecked(false);
        filtro.BtnImprimir->click();
        filtro.CbTotalizarProp->setChecked(true);
        filtro.BtnImprimir->click();
        if (!dialogos.SeAvisou(state) && filtro.emitidos != antes + 2)
            state.SkipWithError("no listing");
    }
}

void ListagemValores(benchmark::State &state) { Valores(state, true); }
void ListagemPagos(benchmark::State &state) { Pagos(state, true); }
// The same laid out and not written: where the time goes.
void ValoresSemPdf(benchmark::State &state) { Valores(state, false); }
void PagosSemPdf(benchmark::State &state) { Pagos(state, false); }

// Registered under the function names, which main in bench_reajuste.cpp uses to pair them for the
// ratios; renaming a function means changing it there too.
BENCHMARK(BareLocacoes)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ListagemValores)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ValoresSemPdf)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BarePagos)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ListagemPagos)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(PagosSemPdf)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace benchlistagens
