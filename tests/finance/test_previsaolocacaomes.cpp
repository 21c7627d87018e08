// The rent forecast of one rental and month on a real database: proration on
// each side, the adjustment walk, the fee in its three forms and levels, the
// month's entries and schedules with the two switches.
#include "InstalacaoTeste.h"
#include "finance/forecast/PrevisaoLocacaoMes.h"
#include "platform/data/SqlQuery.h"
#include "common/library/FuncoesData.h"
#include "receipt_run/RegrasMes.h"

#include <gtest/gtest.h>

namespace previsaolocacaomes_teste {

// The tables give amounts as text with a decimal point, so an expected 366.67 stands in the row
// exactly as written. The parse result is dereferenced at once, so the text has to be a valid
// number.
Currency R(const char *reais) { return *Currency::parseSql(QString::fromLatin1(reais)); }
// A null pointer becomes a null QDate. That is how a row says that the lease has no end, or that
// it has had no adjustment.
QDate D(const char *iso) { return iso ? QDate::fromString(QString::fromLatin1(iso), Qt::ISODate) : QDate(); }

// Gives each test its own installation and database with one configuration row. The tests insert
// the rows they need, build the lease in memory and call prever, so the lease's own fields need no
// LOCACOES row.
class PrevisaoLocacaoMesTest : public ::testing::Test
{
protected:
    // db is taken from inst, which works because inst is declared before it and members are built
    // in declaration order.
    PrevisaoLocacaoMesTest() : db(inst.banco())
    {
        // The expected figures below rest on these values: a bank fee of 3.50, an agency rate of 6
        // % and an extra fee of 2 % in December. The commercial month starts switched off, and
        // tests that need it update this row.
        executar("insert into CONFIGURACOES (CF_NOMEIMOB, CF_MESCOMERCIAL, CF_COBRANCATAXA, CF_TAXAADM, CF_APLICA13, CF_MES13, "
                 "CF_TAXA13) values ('IMOB', 'N', 3.5, 6, 'S', 'DEZEMBRO', 2)");
    }

    void executar(const char *sql) { SqlQuery::executarDireto(db, QString::fromUtf8(sql)); }

    // A plain lease running since 2020 with base day 1, no end and no adjustment. The property
    // gets the lease's own code, so a test about properties has to set imovel again. The "N" in
    // taxasImovel keeps the fee with the lease itself; "S" sends it to the property and the levels
    // above.
    static ContratoRecibo Locacao(int codigo, Currency valor)
    {
        ContratoRecibo c;
        c.codigo = codigo;
        c.imovel = codigo;
        c.inicioLocacao = QDate(2020, 1, 1);
        c.valor = valor;
        c.diaBase = 1;
        c.taxasImovel = QStringLiteral("N");
        return c;
    }

    // Reads the data afresh on each call, so a change to CONFIGURACOES made just before is already
    // in the forecast. The lease is converted first because both the reading and the calculation
    // take that form of it.
    PrevisaoLocacaoMes prever(const ContratoRecibo &c, const char *mes, OpcoesPrevisao opcoes = {})
    {
        const LocacaoPrevisao l = LocacaoPrevisao::DoContrato(c);
        const DadosPrevisao d = DadosPrevisao::Ler(db, QString::fromLatin1(mes), {l});
        return CalcularPrevisaoLocacaoMes(l, d, opcoes);
    }

    // Must stay above db, which is initialised from it.
    InstalacaoTeste inst;
    QSqlDatabase db;
};

} // namespace previsaolocacaomes_teste
using namespace previsaolocacaomes_teste;

TEST_F(PrevisaoLocacaoMesTest, ProratesAndAdjustsEachSideByItsOwnMonth)
{
    // With base day 1, an adjustment on 11/03 leaves ten days of March at the old 1000 and twenty
    // thirtieths at 1100.
    executar("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
             "values (1, 5, '2025-03-11', 1000, 1100)");
    // Lease 6 has a chain of two adjustments, 1000 to 1100 and then 1100 to 1200. For 01/25 the
    // walk has to go back through both and end at 1000; stopping after the latest one would give
    // 1100.
    executar("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
             "values (2, 6, '2025-02-15', 1000, 1100)");
    executar("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
             "values (3, 6, '2025-03-01', 1100, 1200)");
    // Lease 7 is read with base day 5, so this adjustment falls on the first day of the period and
    // leaves no day at the old rent.
    executar("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
             "values (4, 7, '2025-03-05', 1000, 1100)");
    // Rent is counted in thirtieths of the monthly value. From 16/01 to 31/01 there are 16 days:
    // 3000 × 16/30 = 1600 for the tenant and 2700 × 16/30 = 1440 for the owner. In a commercial
    // month the tenant's side stops at day 30 and counts 15 days, 1500, while the owner's still
    // counts 16.
    const struct
    {
        const char *caso;
        int codigo;
        // The base day is where the period begins. With 10, the month 03/25 runs from 10/03 to
        // 09/04, so a start on 20/03 counts 12 days of March and 9 of April: 3000 × 21/30 = 2100.
        // With 31 in February the period begins on the 28th and ends on 30/03, and a start on
        // 21/03 counts 10 days, 1000.
        int diaBase;
        // ultimoReajuste repeats the date of the newest REAJUSTE row of the lease, and a null one
        // stands for a lease without adjustments.
        const char *inicio, *fim, *ultimoReajuste;
        // The tenant's side is worked out from valor and the owner's from comDesconto. The
        // exception is a month split by an adjustment, where both take the amounts stored in
        // REAJUSTE.
        const char *valor, *comDesconto;
        const char *mes;
        bool comercial;
        // In an adjusted month the parts come to cents before they are added: 1000 × 10/30 =
        // 333.33 and 1100 × 20/30 = 733.33 give 1066.66. Rounding the sum once would give 1066.67.
        const char *locatario, *previsto;
        // True when the amount differs from the whole current rent through proration or through an
        // earlier rent. It stays false for a lease that ended before the period, although the
        // amount is zero, and for an adjustment on the period's first day.
        bool ajustado;
    } casos[] = {
        {"start on 16/01: 16 days on both sides", 1, 1, "2025-01-16", nullptr, nullptr, "3000", "2700", "01/25", false, "1600", "1440", true},
        {"start on 16/01, commercial month: the tenant's month has 30 days, the owner's 31", 1, 1, "2025-01-16", nullptr, nullptr,
         "3000", "2700", "01/25", true, "1500", "1440", true},
        {"10th to 20th: 11 thirtieths of the monthly value, once", 2, 1, "2025-03-10", "2025-03-20", nullptr, "1000", "1000", "03/25",
         false, "366.67", "366.67", true},
        {"lease ending on 28/02 of a commercial month: February's last day, both months whole", 3, 1, "2024-01-01",
         "2025-02-28", nullptr, "3000", "3000", "02/25", true, "3000", "3000", false},
        {"start and end filling the month they share: not prorated", 4, 1, "2025-04-01", "2025-04-30", nullptr, "900", "900", "04/25",
         false, "900", "900", false},
        {"adjustment on the 11th: 10 days old, 20 new, on both sides", 5, 1, "2020-01-01", nullptr, "2025-03-11",
         "1100", "1100", "03/25", false, "1066.66", "1066.66", true},
        {"adjustment in the month takes its amounts as they are, discount or not", 5, 1, "2020-01-01", nullptr, "2025-03-11", "1100",
         "1000", "03/25", false, "1066.66", "1066.66", true},
        {"month before the last adjustments: back to the oldest one's former rent", 6, 1, "2020-01-01", nullptr, "2025-03-01", "1200",
         "1200", "01/25", false, "1000", "1000", true},
        {"base day 10, 03/25 runs to 09/04: a start on 20/03 counts 21 days", 8, 10, "2025-03-20", nullptr, nullptr, "3000", "3000",
         "03/25", false, "2100", "2100", true},
        {"base day 10, lease ended before the period: nothing, not adjusted", 8, 10, "2020-01-01", "2025-03-05", nullptr, "3000",
         "3000", "03/25", false, "0", "0", false},
        {"base day 5, adjustment on the 5th: the new rent whole, not adjusted", 7, 5, "2020-01-01", nullptr, "2025-03-05", "1100",
         "1100", "03/25", false, "1100", "1100", false},
        {"base day 31 in February: the period starts on the 28th and runs to 30/03; billed from 03/25", 9, 31, "2025-03-21", nullptr,
         nullptr, "3000", "3000", "02/25", false, "0", "1000", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Written on both branches because the database is shared by the rows: a commercial row
        // would otherwise leave its "S" to the rows after it.
        executar(c.comercial ? "update CONFIGURACOES set CF_MESCOMERCIAL = 'S'" : "update CONFIGURACOES set CF_MESCOMERCIAL = 'N'");
        ContratoRecibo l = Locacao(c.codigo, R(c.valor));
        l.diaBase = c.diaBase;
        l.inicioLocacao = D(c.inicio);
        l.fimLocacao = D(c.fim);
        l.ultimoReajuste = D(c.ultimoReajuste);
        // The discount is stored as an amount, 3000 − 2700 = 300. Rows without one leave the field
        // null rather than zero, as on a lease that never had a discount.
        if (R(c.comDesconto) != l.valor)
            l.descontoValor = QVariant::fromValue(l.valor - R(c.comDesconto));
        // Billed from the month the lease starts, as a lease is registered.
        l.inicioCobranca = DataParaReferencia(l.inicioLocacao);
        // Called after the configuration update and after the lease has its dates, since both go
        // into the forecast.
        const PrevisaoLocacaoMes p = prever(l, c.mes);
        EXPECT_EQ(p.ValorLocatario, R(c.locatario));
        EXPECT_EQ(p.ValorPrevisto, R(c.previsto));
        EXPECT_EQ(p.Ajustado, c.ajustado);
    }
}

// Where the forecast and the receipt run share the adjustment walk, they
// give the same cents.
TEST_F(PrevisaoLocacaoMesTest, AdjustedMonthGivesTheReceiptRunsCents)
{
    // The adjustment on the 17th leaves 16 days at 1234.57 and 14 thirtieths at 1301.11. Neither
    // part comes out in whole cents, so a difference in rounding between the two calculations
    // would show.
    executar("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
             "values (1, 1, '2025-03-17', 1234.57, 1301.11)");
    ContratoRecibo l = Locacao(1, R("1301.11"));
    l.ultimoReajuste = QDate(2025, 3, 17);
    // The receipt function takes a contract with just the code, rent, base day and last adjustment
    // filled in. They repeat the forecast's lease, so both sides start from the same facts.
    ContratoRecibo c;
    c.codigo = 1;
    c.valor = l.valor;
    c.diaBase = 1;
    c.ultimoReajuste = l.ultimoReajuste;
    bool reajustado = false;
    // The run's function gets the adjustment as an argument, in the order date, old rent, new
    // rent, while the forecast reads it from REAJUSTE. The values here must stay equal to the
    // inserted row, or the comparison means nothing.
    const Currency recibo = AluguelReajustadoProprietario(c, {{QDate(2025, 3, 17), R("1234.57"), R("1301.11")}}, QStringLiteral("03/25"),
                                                          reajustado);
    // The receipt's amount is brought to two places here because the forecast is compared in
    // cents.
    EXPECT_EQ(prever(l, "03/25").ValorPrevisto, recibo.rounded2());
}

TEST_F(PrevisaoLocacaoMesTest, FeeIsTheRentalsOwnOrTheCascadesAndDoublesInTheExtraMonth)
{
    // An owner with a rate of his own: 7 %, plus 1 in the extra-fee month, which gives the 8
    // expected in 12/24.
    executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO, CL_TAXA13) values (1, 'DONO', 'N', 7, 1)");
    // This owner defers to the configuration, so the 9 stored here must not turn up in a result.
    // The agency's 6 and 2 apply instead.
    executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO) values (2, 'DONA', 'S', 9)");
    // Property 1 has its own rate: 8 % in an ordinary month and 8 + 5 = 13 in December.
    executar("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO, IM_TAXA13) values (1, 1, 'N', 8, 5)");
    // Property 2 defers to its owner, client 1, who has a rate of his own, so the search ends
    // there.
    executar("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) values (2, 1, 'S', 8)");
    // Property 3 defers to client 2, who defers in turn, so the search goes through to the
    // configuration.
    executar("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) values (3, 2, 'S', 8)");
    // The rows below share lease 1, but this adjustment counts just where the row also gives the
    // lease its last adjustment date. The others keep a rent of 1000 in 11/24 although the record
    // is there.
    executar("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
             "values (1, 1, '2024-11-11', 1000, 1100)");
    // The lease's own percentage doubles in December, 10 to 20, while a rate found further up has
    // that level's extra fee added to it.
    const struct
    {
        const char *caso;
        const char *taxasImovel;
        int imovel;
        // The two forms of the lease's own fee. A fixed amount wins while the rent is whole: 80,
        // or 160 in December. In the adjusted month the percentage takes over: 10 % of 1066.66 is
        // 106.666, stored as 106.67, and 1066.66 − 106.67 leaves 959.99.
        const char *taxaAdm, *taxaAdmValor;
        const char *ultimoReajuste;
        const char *mes;
        // percentual is still the lease's 10 when the fixed amount is what is charged, and it does
        // not double with it in December. It cannot be used to recompute taxa.
        const char *previsto, *percentual, *taxa, *liquido;
    } casos[] = {
        {"own percentage", "N", 1, "10", nullptr, nullptr, "11/24", "1000", "10", "100", "900"},
        {"own percentage in the extra-fee month counts twice", "N", 1, "10", nullptr, nullptr, "12/24", "1000", "20", "200", "800"},
        {"empty percentage and no fixed fee: none", "N", 1, nullptr, nullptr, nullptr, "11/24", "1000", "0", "0", "1000"},
        {"fixed fee while the rent is not adjusted", "N", 1, "10", "80", nullptr, "11/24", "1000", "10", "80", "920"},
        {"fixed fee twice in the extra-fee month", "N", 1, "10", "80", nullptr, "12/24", "1000", "10", "160", "840"},
        {"fixed fee gives way to the percentage in an adjusted month, rounded once", "N", 1, "10", "80", "2024-11-11", "11/24", "1066.66",
         "10", "106.67", "959.99"},
        {"the property's rate", "S", 1, "10", nullptr, nullptr, "11/24", "1000", "8", "80", "920"},
        {"the property's rate and extra fee", "S", 1, "10", nullptr, nullptr, "12/24", "1000", "13", "130", "870"},
        {"the owner's rate and extra fee", "S", 2, "10", nullptr, nullptr, "12/24", "1000", "8", "80", "920"},
        {"the agency's rate", "S", 3, "10", nullptr, nullptr, "11/24", "1000", "6", "60", "940"},
        {"the agency's rate and extra fee", "S", 3, "10", nullptr, nullptr, "12/24", "1000", "8", "80", "920"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ContratoRecibo l = Locacao(1, R("1000"));
        // Replaces the property that Locacao derived from the lease code; it decides which level
        // supplies the rate.
        l.imovel = c.imovel;
        l.taxasImovel = QString::fromLatin1(c.taxasImovel);
        // An absent value becomes a null QVariant, as an empty column would be read, and not the
        // text "0". With both fields null the fee is zero and the owner gets the whole 1000.
        l.taxaAdm = c.taxaAdm ? QVariant(QString::fromLatin1(c.taxaAdm)) : QVariant();
        l.taxaAdmValor = c.taxaAdmValor ? QVariant(QString::fromLatin1(c.taxaAdmValor)) : QVariant();
        l.ultimoReajuste = D(c.ultimoReajuste);
        const PrevisaoLocacaoMes p = prever(l, c.mes);
        // The month on file is DEZEMBRO, so 12/24 is the one extra-fee month in the table. The
        // QByteArray makes this a comparison of text and not of pointers.
        EXPECT_EQ(p.MesTaxa13, QByteArray(c.mes) == "12/24");
        EXPECT_EQ(p.ValorPrevisto, R(c.previsto));
        EXPECT_EQ(p.PercentualTaxa, R(c.percentual));
        EXPECT_EQ(p.ValorTaxa, R(c.taxa));
        EXPECT_EQ(p.ValorLiquidoProprietario, R(c.liquido));
        EXPECT_EQ(p.TotalProprietario(), p.ValorLiquidoProprietario + p.LancamentosProprietario);
    }
}

TEST_F(PrevisaoLocacaoMesTest, EntriesAndSchedulesOfTheMonthOnEachSide)
{
    // Tenant entries 1 to 3 give 100 + 50 − 30 = 120 for 01/25. The two of 999 belong to another
    // month and to another lease, and the first of them comes back as the 02/25 result. On the
    // owner's side, entry 3 loses its 10 % and counts 90, while entry 4 bears a fee but has no
    // percentage and counts its whole 40.
    for (const char *sql : {
             "insert into IMOVEIS (IM_CODIGO) values (1)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (1, 1)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (2, 1)",
             "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DEBCRED, LL_VALOR) values (1, 1, '01/25', 'D', 100)",
             "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DEBCRED, LL_VALOR) values (2, 1, '01/25', 'D', 50)",
             "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DEBCRED, LL_VALOR) values (3, 1, '01/25', 'C', 30)",
             "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DEBCRED, LL_VALOR) values (4, 1, '02/25', 'D', 999)",
             "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DEBCRED, LL_VALOR) values (5, 2, '01/25', 'D', 999)",
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_DEBCRED, LP_VALOR, LP_TAXAADM) values (1, 1, '01/25', 'C', 500, 'N')",
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_DEBCRED, LP_VALOR, LP_TAXAADM) values (2, 1, '01/25', 'D', 100, 'N')",
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_DEBCRED, LP_VALOR, LP_TAXAADM, LP_TAXAADMPORCENTAGEM) "
             "values (3, 1, '01/25', 'C', 100, 'S', 10)",
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_DEBCRED, LP_VALOR, LP_TAXAADM) values (4, 1, '01/25', 'C', 40, 'S')",
             // LP_TAXAADM empty: neither a plain nor a fee-bearing entry.
             "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_DEBCRED, LP_VALOR) values (5, 1, '01/25', 'C', 1000)",
             // Tenant schedules: from 11/24 for 3 months; 0 instalments never; an owner's passed on.
             "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_REPASSAR) "
             "values (1, 1, 'L', 'D', 200, '11/24', 3, 'N')",
             "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_REPASSAR) "
             "values (2, 1, 'L', 'D', 777, '01/25', 0, 'N')",
             "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_REPASSAR) "
             "values (3, 1, 'P', 'C', 25, '01/25', 1, 'S')",
             "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_REPASSAR) "
             "values (4, 1, 'P', 'D', 60, '12/24', 2, 'N')",
         })
        executar(sql);
    // With both billing fields set, the configured 3.50 joins the tenant's entries. Locacao leaves
    // them unset, and the leases of the other tests carry no bank fee.
    ContratoRecibo l = Locacao(1, R("1000"));
    l.tipoCobranca = QStringLiteral("B");
    l.cobrarTaxaBancaria = QStringLiteral("S");
    const struct
    {
        const char *caso;
        const char *mes;
        // The switch for owners also drops the owner's schedules, giving 0, yet the 25 passed on
        // to the tenant stays in the 348.50. The switch for tenants drops just the LANCLOC
        // entries: 348.50 − 120 = 228.50.
        bool proprietarios, locatarios;
        // In 02/25 the tenant has 999 + 3.50 = 1002.50. The owner has nothing, since schedule 4
        // covers 12/24 and 01/25 and schedule 3 covers 01/25 alone.
        const char *locatario, *taxaBancaria, *proprietario;
    } casos[] = {
        // 150 − 30 + 3,50 + 200 + 25 (the owner's credit passed on is the
        // tenant's debit); 500 − 100 + 90 + 40 + 25 − 60.
        {"both sides considered", "01/25", true, true, "348.5", "3.5", "495"},
        {"the schedule from 11/24 × 3 is over in 02/25", "02/25", true, true, "1002.5", "3.5", "0"},
        {"owners' entries not considered: nothing, schedules included", "01/25", false, true, "348.5", "3.5", "0"},
        {"tenants' entries not considered: the bank fee and schedules stay", "01/25", true, false, "228.5", "3.5", "495"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The options are two booleans filled by position, owners first. Swapping them would still
        // compile.
        const PrevisaoLocacaoMes p = prever(l, c.mes, {c.proprietarios, c.locatarios});
        EXPECT_EQ(p.LancamentosLocatario, R(c.locatario));
        EXPECT_EQ(p.TaxaBancaria, R(c.taxaBancaria));
        EXPECT_EQ(p.LancamentosProprietario, R(c.proprietario));
        // The bank fee is already inside LancamentosLocatario, so the total must not add it a
        // second time.
        EXPECT_EQ(p.TotalLocatario(), p.ValorPrevisto + p.LancamentosLocatario);
    }
}

// The tenant's figure of the forecast is the run's tenant receipt of the same
// lease and month, before fines and bonus: its rent and its instalments,
// prorated where the lease starts or ends, none after the end, an owner's
// schedule passed on in the opposite direction.
TEST_F(PrevisaoLocacaoMesTest, TheTenantFigureIsTheRunsTenantReceipt)
{
    // For each month from 01/25 to 03/25 the tenant owes 300, plus the owner's credit of 40, less
    // the owner's debit of 60: 280 beside the rent of 1000, hence 1280 for a whole month.
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'LOCATARIO')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A, 10', 10)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_ATIVA) values (1, 1, 20, 10, 'S')",
             "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, "
             "LLP_DESCRICAO, LLP_REPASSAR) values (1, 1, 'L', 'D', 300, '01/25', 3, '2025-02-10', 'IPTU', 'N')",
             "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, "
             "LLP_DESCRICAO, LLP_REPASSAR) values (2, 1, 'P', 'C', 40, '01/25', 3, '2025-02-10', 'REPASSE C', 'S')",
             "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, "
             "LLP_DESCRICAO, LLP_REPASSAR) values (3, 1, 'P', 'D', 60, '01/25', 3, '2025-02-10', 'REPASSE D', 'S')",
             "insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) values (1, 1, '2025-03-16', 900, 1000)",
         })
        executar(sql);
    // Rent and instalments are prorated separately. A start on 16/01 gives 1000 × 16/30 = 533.33
    // and 280 × 16/31 = 144.52, together 677.85; in the commercial month it is 500 + 140 = 640. An
    // end on 28/02 in a commercial month keeps the rent whole but takes 28/30 of the 280, 261.33.
    // The adjustment on 16/03 splits the rent into 450 + 500 and leaves the instalments whole,
    // giving 1230.
    const struct
    {
        const char *caso;
        int diaBase;
        // inicioCobranca is given by the row here instead of being derived from the start, so that
        // a lease can begin in 01/25 and be billed from 02/25. Neither its rent nor its
        // instalments then appear in 01/25.
        const char *inicio, *fim, *inicioCobranca, *mes;
        bool comercial;
        const char *locatario;
        // The default lets the other rows leave this out. They keep the rent of 1000 even though
        // the REAJUSTE record exists for the lease.
        const char *reajuste = nullptr;  // the lease's last adjustment
    } casos[] = {
        {"start on 16/01, base day 1", 1, "2025-01-16", nullptr, "01/25", "01/25", false, "677.85"},
        {"start on 16/01, base day 1, commercial month", 1, "2025-01-16", nullptr, "01/25", "01/25", true, "640"},
        {"start on 20/01, base day 10", 10, "2025-01-20", nullptr, "01/25", "01/25", false, "896"},
        {"end on 15/02", 1, "2020-01-01", "2025-02-15", "01/20", "02/25", false, "640"},
        {"through the month", 1, "2020-01-01", nullptr, "01/20", "02/25", false, "1280"},
        {"the last instalment", 1, "2020-01-01", nullptr, "01/20", "03/25", true, "1280"},
        {"after the end", 1, "2020-01-01", "2025-02-15", "01/20", "03/25", false, "0"},
        {"end on 28/02, commercial month: the whole rent, the instalments prorated", 1, "2020-01-01", "2025-02-28", "01/20", "02/25", true,
         "1261.33"},
        {"start on 16/01, billed from 02/25: no receipt in 01/25", 1, "2025-01-16", nullptr, "02/25", "01/25", false, "0"},
        {"adjusted on 16/03 from 900,00", 1, "2020-01-01", nullptr, "01/20", "03/25", false, "1230", "2025-03-16"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Has to come before both the forecast and the run, which read the configuration from the
        // database.
        executar(c.comercial ? "update CONFIGURACOES set CF_MESCOMERCIAL = 'S'" : "update CONFIGURACOES set CF_MESCOMERCIAL = 'N'");
        ContratoRecibo contrato = Locacao(1, R("1000"));
        contrato.diaBase = c.diaBase;
        contrato.inicioLocacao = D(c.inicio);
        contrato.fimLocacao = D(c.fim);
        contrato.inicioCobranca = QString::fromLatin1(c.inicioCobranca);
        contrato.ultimoReajuste = D(c.reajuste);
        contrato.locatario = 20;
        contrato.diaPgtoLoc = 10;
        const QString mes = QString::fromLatin1(c.mes);
        const PrevisaoLocacaoMes previsao = prever(contrato, c.mes);

        // motivo holds its own copies of the code, billing start and end. They are taken once the
        // contract has the row's values; copied earlier, they would disagree with the lease being
        // billed.
        contrato.motivo.codigo = contrato.codigo;
        contrato.motivo.inicioCobranca = contrato.inicioCobranca;
        contrato.motivo.fimLocacao = contrato.fimLocacao;
        ParametrosExecucao p;
        p.contratos = {contrato};
        // First and last month are the same, so the run covers exactly the month that was
        // forecast.
        p.mesInicial = p.mesFinal = mes;
        p.pagamento = PrimeiroDiaReferencia(mes);
        const ResultadoExecucao run = GerarRecibosLocatario(p, LerDadosExecucao(db, {1}, {mes}), LerConfiguracaoRecibos(db));
        // Stays at zero when the run makes no receipt, which is what the rows after the end and
        // before the billing start expect.
        Currency recibo;
        for (const ReciboEmMemoria &r : run.recibos)
            for (const ItemRecibo &i : r.itens)
                if (i.tipo != QStringLiteral("D"))
                    recibo += i.valor.rounded2();
        // Both sides are compared as sums, because the receipt has the rent and the instalments as
        // items. The items are added with their sign, so the 60 passed on lowers the total.
        EXPECT_EQ(previsao.ValorLocatario + previsao.LancamentosLocatario, recibo);
        // Ties the shared result to a figure worked out by hand; the comparison above would also
        // pass if both calculations went wrong in the same way.
        EXPECT_EQ(recibo, R(c.locatario));
    }
}

// Works on entries built in memory, so no database row takes part. The result is signed from the
// owner's point of view: a credit of 100 at 10 % brings 100 − 10 = 90, a debit takes −(100 + 10) =
// −110, and a null percentage leaves the amount whole.
TEST_F(PrevisaoLocacaoMesTest, FeeBearingOwnerEntryPaysWhatTheOwnerRunPays)
{
    const struct
    {
        bool credito;
        const char *valor;
        QVariant porcentagem;
        const char *liquido;
    } casos[] = {
        {true, "100", QStringLiteral("10"), "90"},
        // A debit carries the fee on top, as on the owner's receipt.
        {false, "100", QStringLiteral("10"), "-110"},
        {true, "100", QVariant(), "100"},
    };
    for (const auto &c : casos) {
        LancamentoPrevisao e;
        e.credito = c.credito;
        e.valor = R(c.valor);
        e.comTaxa = true;
        e.porcentagem = c.porcentagem;
        EXPECT_EQ(ValorLancamentoComTaxa(e), R(c.liquido)) << c.valor << (c.credito ? " C" : " D");
    }
}

// The run of months has to be counted across the year's end: 11/24 with 3 instalments covers
// 11/24, 12/24 and 01/25. Compared as text, "01/25" would come before "11/24". With 0 instalments
// not even the first month counts.
TEST_F(PrevisaoLocacaoMesTest, ScheduleFallsInItsRunOfMonths)
{
    const struct
    {
        const char *inicio;
        int parcelas;
        const char *mes;
        bool noMes;
    } casos[] = {
        {"11/24", 3, "11/24", true}, {"11/24", 3, "01/25", true}, {"11/24", 3, "02/25", false},
        {"11/24", 3, "10/24", false}, {"11/24", 0, "11/24", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ParcelaNoMes(QString::fromLatin1(c.inicio), c.parcelas, QString::fromLatin1(c.mes)), c.noMes)
            << c.inicio << " x" << c.parcelas << " in " << c.mes;
}
