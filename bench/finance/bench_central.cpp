// The movements centre over twelve months for 10 000 contracts
// (two entries each, a schedule on every third, an adjustment and two
// co-owners on every fifth, an open bank title on every tenth, the months
// before settled on both sides): its rental step against a bare read of the
// same rentals as text, and every step with the opening balances, the daily
// series and the synthesis, with 50 000 instalments and the program's
// 200 000 bank lines, against a bare read of the same rows. The closing
// lines give the centre's times as multiples of the reads'.
#include "../ModuloBenchmark.h"
#include "common/library/DireitosUsuario.h"
#include "finance/movements/CentralMovimentos.h"
#include "finance/movements/SinteseFinanceira.h"
#include "receipt_run/ListaContratos.h"

#include <QSqlQuery>

// Fills the tables that the movements centre reads, then times its calls against plain reads of
// the same rows. Control comes from main() in bench_saldos.cpp, which sets this pointer, calls
// CriarContratosCentral and CriarContasCentral, and then runs the benchmarks, so the pointer must
// be set before any of them starts. The checks inside the loops use figures worked out from
// Contratos and Parcelas, so a change to what the two functions insert has to be matched there.
DataModuloTeste *moduloCentral = nullptr;

namespace {

constexpr int Contratos = 10000;
// Both sides together: CriarContasCentral makes Parcelas / 20 = 2 500 accounts a side with ten
// instalments each, so the figure must stay a multiple of 20 for the checks to hold.
constexpr int Parcelas = 50000;

QString SqlLista()
{
    // Joined with AND, so the base select has to end inside a where clause.
    return SqlBaseListaRecibos() + QStringLiteral(" AND ") + CondicaoTodas(TipoLista::Locacao).texto;
}

void BareCentralLoop(benchmark::State &state)
{
    LerSqlRepetido(state, moduloCentral->db(), SqlLista(), Contratos);
}

void CentroLocacoes12Meses(benchmark::State &state)
{
    // A switch set outside this function's own data, so it is put back after the loop.
    // SkipWithError does not leave the function, and the reset is reached after a failed check
    // too.
    DireitosUsuario::DefinirLoginManutencao(true);
    PedidoCentral p;
    p.de = QDate(2025, 1, 1);
    p.ate = QDate(2025, 12, 31);
    p.marcados = {PassoCentral::Locacoes};
    for (auto _ : state) {
        const ResultadoCentral r = GerarMovimentos(moduloCentral->db(), p);
        // At least one movement per contract and month: 10 000 × 12 = 120 000. Fewer means that
        // the centre dropped contracts, and its time would not be comparable.
        if (r.movimentos.size() < Contratos * 12)
            state.SkipWithError("too few lines");
        benchmark::DoNotOptimize(r.movimentos.size());
    }
    DireitosUsuario::DefinirLoginManutencao(false);
}

// The same rows read bare: the rentals, what the centre reads of them
// (receipt items, entries, schedules, adjustments, co-owners, titles), the
// instalments of both sides and the books' sums before the start.
void BareCentroCompleto(benchmark::State &state)
{
    const QStringList tabelas{QStringLiteral("DRELOC"),    QStringLiteral("DREPRO"),   QStringLiteral("LANCLOC"),
                              QStringLiteral("LANCPRG"),   QStringLiteral("REAJUSTE"), QStringLiteral("IMOVELPARTICIPANTES"),
                              QStringLiteral("REMESSAITEM"), QStringLiteral("CONTASPAGARPARC"), QStringLiteral("CONTASRECEBERPARC")};
    for (auto _ : state) {
        // A sum without grouping gives one row even over an empty table, so these two reads add
        // exactly 2 to the count.
        int lidas = LerDiretamente(moduloCentral->db(), SqlLista()) +
                    LerDiretamente(moduloCentral->db(), QStringLiteral("select sum(CX_VALOR) from CAIXA")) +
                    LerDiretamente(moduloCentral->db(), QStringLiteral("select sum(CC_VALOR) from CONTACORRENTE"));
        for (const QString &t : tabelas)
            lidas += LerDiretamente(moduloCentral->db(), QStringLiteral("select * from ") + t);
        // A lower bound: 10 000 rentals, 50 000 instalments and the 2 sums make 60 002. The other
        // tables' rows come on top and are not checked one by one.
        if (lidas < Contratos + Parcelas + 2)
            state.SkipWithError("wrong row count");
    }
}

// Every step of the forecast view, the opening balances, the daily series
// and the synthesis of the twelve months.
void CentroCompleto12Meses(benchmark::State &state)
{
    DireitosUsuario::DefinirLoginManutencao(true);
    PedidoCentral p;
    p.de = QDate(2025, 1, 1);
    p.ate = QDate(2025, 12, 31);
    p.marcados = {PassoCentral::ContasPagar, PassoCentral::ContasReceber, PassoCentral::Imoveis, PassoCentral::Locacoes};
    for (auto _ : state) {
        const ResultadoCentral r = GerarMovimentos(moduloCentral->db(), p);
        // Holds pointers into r.movimentos, so r must outlive the list and stay unchanged. Being
        // const, it cannot detach or reallocate while they are in use.
        QList<const Movimento *> visiveis;
        QSet<int> locacoes;
        for (const Movimento &m : r.movimentos) {
            visiveis.append(&m);
            // A contract yields many movements over the year; the set keeps its code once, so the
            // synthesis asks for each rental a single time.
            if (m.informacoesSobre == u"LOCACAO")
                locacoes.insert(m.codigo);
        }
        Currency inicial;
        for (const SaldoInicial &s : r.saldosIniciais)
            inicial += s.valor;
        const QList<DiaPrevisao> serie = PrevisaoDiaria(p.de, p.ate, visiveis, inicial);
        ParametrosSintese ps;
        ps.de = p.de;
        ps.ate = p.ate;
        const Sintese sintese =
            GerarSintese(r.movimentos, LerLocacoesSintese(moduloCentral->db(), QList<int>(locacoes.cbegin(), locacoes.cend())), ps);
        // 120 000 rental movements plus 50 000 instalments give 170 000 at least. The series has
        // one entry a day with both ends included, 365 for 2025, so another year or period needs
        // another figure here.
        if (r.movimentos.size() < Contratos * 12 + Parcelas || serie.size() != 365 || sintese.linhas.size() < Contratos * 12)
            state.SkipWithError("too few lines");
        benchmark::DoNotOptimize(sintese.totais.size());
    }
    DireitosUsuario::DefinirLoginManutencao(false);
}

// The function names are repeated as text in main()'s list of ratios; renaming one here without
// the other breaks the pairing.
BENCHMARK(BareCentralLoop)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(CentroLocacoes12Meses)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BareCentroCompleto)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(CentroCompleto12Meses)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

void CriarContratosCentral(const QSqlDatabase &db)
{
    // transaction() is not const, hence the copy; it is a handle to the same connection, so the
    // queries below work inside this one transaction.
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'INQUILINO')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'SOCIO A')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (4, 'SOCIO B')",
                            "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTABANCARIA) values (900, 'S', 1)"})
        q.exec(QString::fromLatin1(sql));
    // One query object per table keeps each insert prepared for the whole loop; only the bound
    // values change from contract to contract.
    QSqlQuery imovel(banco), locacao(banco), lanc(banco), prg(banco), reaj(banco), recibo(banco), item(banco), socio(banco),
        pro(banco), itemPro(banco), titulo(banco), itemTitulo(banco);
    imovel.prepare("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO, "
                   "IM_COMISSAOLOCACAO) values (?, ?, 1, 'N', 'N', 10)");
    // The four placeholders are contract code, property code, last adjustment and charge type, in
    // that order. A start in 2023 puts the contract in force before the measured year begins.
    // Account 900 is the one inserted above.
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, LO_DIAPGTOPROP, "
                    "LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_ULTIMOREAJUSTE, LO_PROPRIETARIO, LO_TAXASIMOVEL, "
                    "LO_TIPOCOBRANCA, LO_CONTAPADRAO, LO_CONTASECUNDARIA_CODIGO) "
                    "values (?, ?, 2, 'N', 1100, 10, 15, 1, '2023-01-01', '01/23', ?, 1, 'S', ?, 'S', 900)");
    socio.prepare("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (?, ?, ?)");
    lanc.prepare("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF, "
                 "LL_VENCIMENTO) values (?, ?, 'L', 'Condominio', ?, 120, '03/25', '2025-04-10')");
    prg.prepare("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_DESCRICAO, LLP_VALOR, LLP_MESANOINI, "
                "LLP_QUANTPARC, LLP_VENCIMENTO, LLP_CONTRPARC) values (?, ?, 'L', 'D', 'IPTU', 80, '01/25', 10, '2025-01-10', 'S')");
    reaj.prepare("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
                 "values (?, ?, '2025-05-11', 1000, 1100)");
    recibo.prepare("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (?, ?, '11/24')");
    item.prepare("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, DRL_VALORPAGO) "
                 "values (?, 1, ?, '11/24', 'A', 1100, 1100)");
    // The owner's 990 is the rent of 1100 less the 10 percent in IM_COMISSAOLOCACAO, so the two
    // receipts of 11/24 agree.
    pro.prepare("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_MESREF, RP_PROPIETARIO) values (?, ?, '11/24', 1)");
    itemPro.prepare("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_MESREF, DRP_TIPO, DRP_PROPRIETARIO, DRP_VALOR) "
                    "values (?, 1, ?, '11/24', 'A', 1, 990)");
    titulo.prepare("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO) values (900, ?, 'ABERTO')");
    itemTitulo.prepare("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_LOCACAO, RI_MESREF) "
                       "values (900, ?, 1, 'A', ?, '02/25')");
    // Property i belongs to contract i, and rows go in after those whose codes they carry. The
    // remainders overlap: contract 30 gets a schedule, an adjustment, two co-owners and a title,
    // while contract 1 has only its entries and receipts. Over 10 000 contracts that makes 3 333
    // schedules, 2 000 adjustments, 4 000 co-owner rows and 1 000 titles.
    for (int i = 1; i <= Contratos; ++i) {
        Executar(imovel, {i, QStringLiteral("RUA %1").arg(i)});
        // An empty QVariant binds NULL, so only the contracts that get a REAJUSTE row below carry
        // its date. Charge type B likewise falls on the same contracts as the bank titles.
        Executar(locacao, {i, i, i % 5 == 0 ? QVariant(QDate(2025, 5, 11)) : QVariant(),
                           i % 10 == 0 ? QStringLiteral("B") : QStringLiteral("C")});
        // Codes 2i - 1 and 2i keep the pair unique across contracts: contract 1 takes 1 and 2,
        // contract 10 000 takes 19 999 and 20 000.
        Executar(lanc, {2 * i - 1, i, QStringLiteral("D")});
        Executar(lanc, {2 * i, i, QStringLiteral("C")});
        if (i % 3 == 0)
            Executar(prg, {i, i});
        if (i % 5 == 0) {
            Executar(reaj, {i, i});
            Executar(socio, {i, 3, 20});
            Executar(socio, {i, 4, 30});
        }
        if (i % 10 == 0) {
            Executar(titulo, {QString::number(i)});
            Executar(itemTitulo, {QString::number(i), i});
        }
        Executar(recibo, {i, i});
        Executar(item, {i, i});
        Executar(pro, {i, i});
        Executar(itemPro, {i, i});
    }
    banco.commit();
}

// 25 000 payable and 25 000 receivable instalments over 2025, 2 500 accounts
// a side of ten monthly instalments, every third settled on its due date.
void CriarContasCentral(const QSqlDatabase &db)
{
    // Each text holds two pieces split at the bar: the account insert with its values, and the
    // instalment table with its columns. The column order must follow the values in the block
    // below: account, number, due date, value, settlement date.
    for (const char *lado : {"CONTASPAGAR (CG_CONTA, CG_DOCUMENTO, CG_CAIXACONTABANCARIA, CG_COBRANCA) values (:c, 'DOC', "
                             "iif(mod(:c, 2) = 0, 'B', 'C'), 900)|CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR, "
                             "CGP_DATAQUITACAO)",
                             "CONTASRECEBER (CR_CONTA, CR_DOCUMENTO, CR_CAIXACONTABANCARIA, CR_COBRANCA) values (:c, 'DOC', "
                             "iif(mod(:c, 2) = 0, 'B', 'C'), 900)|CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, "
                             "CP_DATAQUITACAO)"}) {
        const QStringList partes = QString::fromLatin1(lado).split(u'|');
        // Runs inside the server, sparing a round trip per row. Account 1 has its first instalment
        // on 2025-01-06 (the 5th plus mod(1, 25)) worth 101, left open because 1 + 1 is not
        // divisible by 3; the second, on 2025-02-06, is settled that day. Due dates run from 5
        // January to 29 October, inside the measured year.
        SqlQuery::executarDireto(db, QStringLiteral("execute block as declare c integer = 1; declare i integer; declare v date; begin "
                                                    "while (c <= %1) do begin insert into %2; i = 1; "
                                                    "while (i <= 10) do begin v = dateadd(i - 1 month to date '2025-01-05') + mod(c, 25); "
                                                    "insert into %3 values (:c, :i, :v, 100 + mod(:c, 50), iif(mod(:c + :i, 3) = 0, :v, null)); "
                                                    "i = i + 1; end c = c + 1; end end")
                                         .arg(Parcelas / 20)
                                         .arg(partes[0], partes[1]));
    }
}
