/*
 * Checks the tenant receipt rules in memory, with no database: a contract, the settings and the
 * data already read are built by hand, passed to the generator, and the resulting receipts and
 * reasons are compared. The tests share one bundle of inputs that starts from an ordinary contract
 * and month; each changes a few fields and may run it again after further changes. Tables of cases
 * cover rent, fines, interest and due dates with amounts worked out beforehand, and the rule
 * functions are also called directly where a whole receipt would hide the detail.
 */
#include "Reais.h"

#include "common/library/FuncoesData.h"
#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/GeracaoLocatario.h"
#include "receipt_run/RegrasMes.h"

#include <gtest/gtest.h>

#include <functional>

namespace geracaolocatario_teste {

// Takes day, month, year, the order of the dates in the receipt texts, and turns them round for
// QDate.
QDate Dia(int d, int m, int a) { return QDate(a, m, d); }

// Rent 1000,00, pay day 10, base day 1, billed since 01/20; the agency
// itemises receipts and keeps due dates.
ContratoRecibo Contrato()
{
    ContratoRecibo c;
    c.codigo = 1;
    c.locatario = 20;
    c.valor = Reais("1000,00");
    c.diaPgtoLoc = 10;
    // The bonus rule carries its own pay day, so it is set to the same 10 as the contract; a test
    // that changes just one of them makes the two differ.
    c.bonus.diaPagamento = 10;
    c.diaBase = 1;
    c.inicioLocacao = Dia(1, 1, 2020);
    c.inicioCobranca = QStringLiteral("01/20");
    c.nomeLocatario = QStringLiteral("INQUILINO");
    c.nomeProprietario = QStringLiteral("DONO");
    // Reason texts are built from this separate record, so the code and the owner's name are
    // stored a second time here.
    c.motivo.codigo = 1;
    c.motivo.nomeProprietario = c.nomeProprietario;
    return c;
}

ConfiguracaoRecibos Configuracao()
{
    ConfiguracaoRecibos cfg;
    cfg.discriminar = true;
    cfg.vencFeriado = QStringLiteral("I");
    return cfg;
}

// Inputs of one run with ready defaults. Tests change the public fields and call gerar(), which
// can be repeated since the inputs stay as they were set.
struct Execucao
{
    ContratoRecibo contrato = Contrato();
    ConfiguracaoRecibos cfg = Configuracao();
    DadosExecucao dados;
    ParametrosExecucao p;

    Execucao()
    {
        // 05/24 falls due on 10/06/2024 and is paid on 01/06, so by default there is no fine and a
        // bonus still holds.
        p.mesInicial = p.mesFinal = QStringLiteral("05/24");
        p.pagamento = Dia(1, 6, 2024);
    }
    void meses(const char *de, const char *ate)
    {
        p.mesInicial = QString::fromLatin1(de);
        p.mesFinal = QString::fromLatin1(ate);
    }
    ResultadoExecucao gerar()
    {
        // Copied on each run, because tests set the lease end after construction and the reason
        // texts read it from motivo. The contract list is rebuilt for the same reason.
        contrato.motivo.fimLocacao = contrato.fimLocacao;
        p.contratos = {contrato};
        return GerarRecibosLocatario(p, dados, cfg);
    }
};

// Gives the first item of a type in receipt order, or null when there is none. The pointer leads
// into the receipt, so it can be kept only while the result that owns the receipt lives.
const ItemRecibo *Primeiro(const ReciboEmMemoria &r, const char *tipo)
{
    for (const ItemRecibo &i : r.itens)
        if (i.tipo == QLatin1String(tipo))
            return &i;
    return nullptr;
}

int Contar(const ReciboEmMemoria &r, const char *tipo)
{
    return int(std::count_if(r.itens.cbegin(), r.itens.cend(), [&](const ItemRecibo &i) { return i.tipo == QLatin1String(tipo); }));
}

struct CasoAluguel
{
    const char *nome;
    const char *mes;
    std::function<void(Execucao &)> preparar;
    const char *valor;
    const char *pago;
    const char *descricao;
};

TEST(AluguelDoMes, AdjustmentProrationAndBonusGiveTheStoredAmountsAndTexts)
{
    // The contract already holds the new rent of 1100,00 and the history records the change from
    // 1000,00. A month before the adjustment therefore has to find its old amount in the history,
    // filed under contract code 1.
    const auto reajuste = [](QDate data) {
        return [data](Execucao &e) {
            e.contrato.valor = Reais("1100,00");
            e.contrato.ultimoReajuste = data;
            e.dados.reajustes[1] = {{data, Reais("1000,00"), Reais("1100,00")}};
        };
    };
    const auto inicio = [](bool comercial, const char *bonus) {
        return [=](Execucao &e) {
            // From 10/05 to 31/05 are 22 days: 1000 x 22/30 = 733,33. The commercial month stops
            // at day 30, leaving 21 days and 700,00. With a bonus of 100 the paid amount is 900 x
            // 22/30 = 660,00.
            e.contrato.inicioLocacao = Dia(10, 5, 2024);
            e.contrato.inicioCobranca = QStringLiteral("05/24");
            e.cfg.mesComercial = comercial;
            if (bonus)
                e.contrato.descontoValor = QVariant::fromValue(Reais(bonus));
        };
    };
    const auto fim = [](QDate data) {
        return [data](Execucao &e) {
            // In a commercial month the last calendar day counts as a full month, so 28/02/2023
            // gives 1000,00. In leap year 2024 the 28th is not the last day, and 28/30 of the rent
            // gives 933,33.
            e.contrato.fimLocacao = data;
            e.cfg.mesComercial = true;
        };
    };
    // The adjustment on the 11th splits the month into 10 days at 1000 and 20 at 1100: 333,33 +
    // 733,33 = 1066,66. Rounding once at the end would give 1066,67, so the cent matters. An
    // adjustment on the 1st leaves its own month whole, and the month before keeps the old rent
    // but is still marked as adjusted.
    const CasoAluguel casos[] = {
        {"adjusted on the 11th", "05/24", reajuste(Dia(11, 5, 2024)), "1066,66", "1066,66",
         "Aluguel referente ao mes 05/24 (reajustado)"},
        {"adjusted on the 1st, its month", "05/24", reajuste(Dia(1, 5, 2024)), "1100,00", "1100,00",
         "Aluguel referente ao mes 05/24"},
        {"adjusted on the 1st, month before", "04/24", reajuste(Dia(1, 5, 2024)), "1000,00", "1000,00",
         "Aluguel referente ao mes 04/24 (reajustado)"},
        {"starts on the 10th", "05/24", inicio(false, nullptr), "733,33", "733,33",
         "Aluguel referente ao mes 05/24 (proporcional)"},
        {"starts on the 10th, commercial", "05/24", inicio(true, nullptr), "700,00", "700,00",
         "Aluguel referente ao mes 05/24 (proporcional)"},
        {"starts on the 10th, bonus 100", "05/24", inicio(false, "100,00"), "733,33", "660,00",
         "Aluguel referente ao mes 05/24 (proporcional)"},
        {"ends 28/02/2023, commercial", "02/23", fim(Dia(28, 2, 2023)), "1000,00", "1000,00",
         "Aluguel referente ao mes 02/23"},
        {"ends 28/02/2024, commercial", "02/24", fim(Dia(28, 2, 2024)), "933,33", "933,33",
         "Aluguel referente ao mes 02/24 (proporcional)"},
        {"ends on the 31st, commercial", "05/24", fim(Dia(31, 5, 2024)), "1000,00", "1000,00",
         "Aluguel referente ao mes 05/24"},
        {"base day 10, starts on the 15th", "05/24",
         [](Execucao &e) {
             // With base day 10 the month 05/24 runs from 10/05 to 09/06. Starting on 15/05 leaves
             // 17 days in May and 9 in June: 1000 x 26/30 = 866,67.
             e.contrato.diaBase = 10;
             e.contrato.inicioLocacao = Dia(15, 5, 2024);
             e.contrato.inicioCobranca = QStringLiteral("05/24");
         },
         "866,67", "866,67", "Aluguel referente ao mes 05/24 (proporcional)"},
        {"valid bonus 100", "05/24", [](Execucao &e) { e.contrato.descontoValor = QVariant::fromValue(Reais("100,00")); },
         "1000,00", "900,00", "Aluguel referente ao mes 05/24"},
    };
    for (const CasoAluguel &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Execucao e;
        e.meses(caso.mes, caso.mes);
        // Earlier than any due date in the table, so fines stay out and bonuses hold. It is set
        // before preparar, which could therefore still override it.
        e.p.pagamento = Dia(1, 1, 2020);
        caso.preparar(e);
        const ResultadoExecucao r = e.gerar();
        ASSERT_EQ(r.recibos.size(), 1);
        const ItemRecibo *aluguel = Primeiro(r.recibos[0], "A");
        ASSERT_TRUE(aluguel);
        // Compared after rounding to cents, since the stored amount may carry further decimals.
        EXPECT_EQ(aluguel->valor.rounded2(), Reais(caso.valor));
        EXPECT_EQ(aluguel->valorPago.rounded2(), Reais(caso.pago));
        EXPECT_EQ(aluguel->descricao, QString::fromUtf8(caso.descricao));
    }
}

TEST(AluguelDoMes, ABonusStandsAsANegativeDescriptionLineLeftOutOfWhatIsCharged)
{
    Execucao e;
    e.contrato.descontoValor = QVariant::fromValue(Reais("100,00"));
    const ResultadoExecucao r = e.gerar();
    ASSERT_EQ(r.recibos.size(), 1);
    const ItemRecibo *linha = Primeiro(r.recibos[0], "D");
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->descricao, "* Bonificacao sobre aluguel mes 05/24");
    EXPECT_EQ(linha->valor, Reais("-100,00"));
    EXPECT_EQ(linha->item, 1);
    // The discount is already in the rent's paid amount, 1000 - 100 = 900. Adding the line of
    // -100,00 as well would take it off twice and give 800.
    EXPECT_EQ(r.recibos[0].cabecalho.valor, Reais("1000,00"));
    EXPECT_EQ(r.recibos[0].cabecalho.valorPago, Reais("900,00"));

    e.p.pagamento = Dia(11, 6, 2024);  // paid after the due day: no bonus
    const ResultadoExecucao tarde = e.gerar();
    EXPECT_EQ(Primeiro(tarde.recibos[0], "A")->valorPago, Reais("1000,00"));
    EXPECT_FALSE(Primeiro(tarde.recibos[0], "D"));
}

// The rent is fined 2 % of 1000, which is 20. The credit that follows must start again from zero:
// it stays at -50 with no fine, and the receipt totals 1020 - 50 = 970.
TEST(AluguelDoMes, AFineOfOneItemDoesNotLeakIntoTheNextOne)
{
    Execucao e;
    e.cfg.regrasMulta.percentual = QStringLiteral("2");
    e.p.pagamento = Dia(11, 6, 2024);
    LancamentoLocatario l;
    l.codigo = 7;
    l.tipo = QStringLiteral("L");
    l.descricao = QStringLiteral("Condominio");
    l.debCred = QStringLiteral("C");
    l.valor = Reais("50,00");
    l.vencimento = Dia(10, 6, 2024);
    l.mesRef = QStringLiteral("05/24");
    // Entries are filed under contract code and month joined by a slash, here contract 1 and
    // 05/24. Under another key the run would not find them.
    e.dados.lancamentos[QStringLiteral("1/05/24")] = {l};
    const ResultadoExecucao r = e.gerar();
    const ReciboEmMemoria &recibo = r.recibos.at(0);
    EXPECT_EQ(Primeiro(recibo, "A")->valorPago, Reais("1020,00"));
    EXPECT_EQ(Primeiro(recibo, "A")->multa, Reais("20,00"));
    const ItemRecibo *credito = Primeiro(recibo, "L");
    ASSERT_TRUE(credito);
    EXPECT_EQ(credito->valorPago, Reais("-50,00"));
    EXPECT_EQ(credito->multa, Currency());
    EXPECT_EQ(recibo.cabecalho.multa, Reais("20,00"));
    EXPECT_EQ(recibo.cabecalho.valorPago, Reais("970,00"));
}

// One row of the fine table. The last two fields have defaults, so a row names them only when it
// tests the holiday rule or the setting for fines on entries.
struct CasoMulta
{
    const char *nome;
    std::function<void(RegrasMulta &)> regras;
    QDate vencimento;
    int diasAtraso;
    const char *tipo;
    const char *valor;
    const char *pago;
    const char *multa;
    const char *juros;
    const char *vencFeriado = "I";
    const char *multaLancamentos = "";
};

TEST(MultaJuros, FineAndInterestAreAddedOnceEachByTheirRules)
{
    // A Wednesday, so moving weekend due dates cannot affect the days of delay in the rows that
    // use it.
    const QDate quarta = Dia(10, 4, 2024);
    // Leaves the form alone, since the loop has already set it to "1". With 0 days the fine
    // applies from the first day late; with 5 it starts on the fifth day and not after it.
    const auto f1 = [](const char *perc, int dias, const char *juros, int periodo) {
        return [=](RegrasMulta &r) {
            r.percentual = QString::fromLatin1(perc);
            r.diasMulta = dias;
            r.jurosMora = QString::fromLatin1(juros);
            r.diasPeriodo = periodo;
        };
    };
    // Form "2" charges a percentage per day late. A limit of 10 turns 15 days into 10 x 0,33 % =
    // 3,3 %, or 33 on 1000; a limit of 0 means no limit.
    const auto f2 = [](const char *porDia, int limite, const char *juros, int periodo) {
        return [=](RegrasMulta &r) {
            r.forma = QStringLiteral("2");
            r.percentualDia = QString::fromLatin1(porDia);
            r.limiteDias = limite;
            r.jurosMora = QString::fromLatin1(juros);
            r.diasPeriodo = periodo;
        };
    };
    // Interest of 1 % a day with 5 days of grace. Days within the grace are not charged later: 10
    // days late count as 5, giving 50 on 1000.
    const auto carencia = [](RegrasMulta &r) {
        r.jurosMora = QStringLiteral("1");
        r.diasPeriodo = 1;
        r.carencia = true;
        r.diasCarencia = 5;
    };
    // Interest counts whole periods. In form "2" it is taken on rent and fine together: 61 days
    // fine 201,30, and two periods of 30 days at 1 % on 1201,30 add 24,026. In form "1" it is
    // taken on the rent alone, so 45 days make one period and 10. Credits take neither, and an
    // interest of 0,0005 a day is dropped.
    const CasoMulta casos[] = {
        {"2 %, a day late", f1("2", 0, "", 0), quarta, 1, "A", "1000", "1020", "20", "0"},
        {"fine after 5 days, 4 late", f1("2", 5, "", 0), quarta, 4, "A", "1000", "1000", "0", "0"},
        {"fine after 5 days, 5 late", f1("2", 5, "", 0), quarta, 5, "A", "1000", "1020", "20", "0"},
        {"per day up to 10 days", f2("0,33", 10, "", 0), quarta, 15, "A", "1000", "1033", "33", "0"},
        {"per day, interest on the fine", f2("0,33", 0, "1", 30), quarta, 61, "A", "1000", "1225,326", "201,30", "24,026"},
        {"once, interest on the rent alone", f1("2", 0, "1", 30), quarta, 45, "A", "1000", "1030", "20", "10"},
        {"grace longer than the delay", carencia, quarta, 3, "A", "1000", "1000", "0", "0"},
        {"grace shorter than the delay", carencia, quarta, 10, "A", "1000", "1050", "0", "50"},
        {"due Sunday, paid Monday", f1("2", 0, "", 0), Dia(10, 3, 2024), 1, "A", "1000", "1000", "0", "0", "P"},
        {"a credit", f1("2", 0, "1", 1), quarta, 9, "L", "-50", "-50", "0", "0"},
        {"an entry without fines on entries", f1("2", 0, "", 0), quarta, 9, "L", "100", "100", "0", "0", "I", "N"},
        {"a carry-over keeps its fine", f1("2", 0, "", 0), quarta, 9, "P", "100", "102", "2", "0", "I", "N"},
        {"interest below 0,001", [](RegrasMulta &r) { r.jurosMora = QStringLiteral("1"); r.diasPeriodo = 1; },
         quarta, 3, "A", "0,05", "0,05", "0", "0"},
    };
    for (const CasoMulta &c : casos) {
        SCOPED_TRACE(c.nome);
        RegrasMulta regras;
        regras.forma = QStringLiteral("1");
        c.regras(regras);
        // The row marked P is due on Sunday 10/03/2024 and paid on Monday the 11th, which counts
        // as on time.
        const QDate pagamento = (QString::fromLatin1(c.vencFeriado) == u'P' ? c.vencimento.addDays(1)
                                                                             : c.vencimento.addDays(c.diasAtraso));
        const ResultadoMulta r = CalcularMultaJuros(QString::fromLatin1(c.tipo), c.vencimento, Reais(c.valor), regras,
                                                    pagamento, QString::fromLatin1(c.multaLancamentos),
                                                    QString::fromLatin1(c.vencFeriado));
        // Compared without rounding, so thousandths such as 24,026 must survive the calculation.
        EXPECT_EQ(r.valorPago, Reais(c.pago));
        EXPECT_EQ(r.multa, Reais(c.multa));
        EXPECT_EQ(r.juros, Reais(c.juros));
    }
}

TEST(RegrasItens, DescriptionLinesBeyondHalfARealOnlyWhenItemised)
{
    // The limit is strict in both directions: 0.50 and -0.50 stay out while 0.51 and -0.51 go in.
    // A lone dash counts as no amount, and with itemising off even 100.00 stays out.
    const struct { const char *valor; bool discriminar; bool entra; } casos[] = {
        {"0.50", true, false}, {"-0.50", true, false}, {"0.51", true, true}, {"-0.51", true, true},
        {"-", true, false}, {"100.00", false, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DescricaoEntra(QString::fromLatin1(c.valor), c.discriminar), c.entra) << c.valor;
}

TEST(RegrasItens, BonusHoldsWithinItsGraceAndItsMonths)
{
    RegraBonus graca;
    // Five days after the due date of 10/04 the bonus still holds, so 15/04 is the last valid
    // payment day and 16/04 is too late.
    graca.carencia = 5;
    const QDate quarta = Dia(10, 4, 2024);
    EXPECT_TRUE(BonificacaoValida(graca, "03/24", quarta, Dia(15, 4, 2024), "", "I", true));
    EXPECT_FALSE(BonificacaoValida(graca, "03/24", quarta, Dia(16, 4, 2024), "", "I", true));
    EXPECT_TRUE(BonificacaoValida(graca, "03/24", quarta, Dia(16, 4, 2024), "N", "I", false)) << "owner receipts keep it";

    RegraBonus periodo;
    periodo.mesInicio = QStringLiteral("03/24");
    // Three months counted from 03/24, the first included: 03, 04 and 05. The payment on 01/04 is
    // ahead of the due date, so only the month decides here.
    periodo.periodo = 3;
    for (const auto &[mes, valido] : {std::pair{"02/24", false}, {"03/24", true}, {"05/24", true}, {"06/24", false}})
        EXPECT_EQ(BonificacaoValida(periodo, QString::fromLatin1(mes), quarta, Dia(1, 4, 2024), "", "I", true), valido) << mes;
}

TEST(RegrasItens, ReasonTextsKeepTheirWordingAndUnknownReasonsAddNothing)
{
    ContratoMotivo c;
    c.codigo = 12;
    c.nomeProprietario = QStringLiteral("DONO");
    c.inicioLocacao = Dia(1, 2, 2023);
    c.fimLocacao = Dia(31, 1, 2024);
    EXPECT_EQ(TextoMotivo("RECIBO_QUITADO_LOC", "05/24", "ANA", c),
              "Locação 12, ANA: Recibo com mês de referência 05/24 não liberado pois recibo locatário já encontra-se quitado!");
    EXPECT_EQ(TextoMotivo("LOCACAO_ENCERREDA_LOC", "05/24", "ANA", c),
              "Locação 12, ANA: Recibo com mês de referência 05/24 não liberado pois período informado não está entre o "
              "início(01/02/2023) e fim(31/01/2024) do contrato.");
    EXPECT_EQ(TextoMotivo("RECIBO_QUITADO_PROLOC", "05/24", "ANA", c),
              "Locação 12, ANA: Recibo com mês de referência 05/24 não liberado pois recibo locatário não foi quitado, "
              "locação não possui garantia ou campo \"Desconsiderar Garantia\" não foi marcado.");
    // A custom message made up of blanks gives an empty text, the same result as an unknown reason
    // in the next check.
    EXPECT_EQ(TextoMotivo("MENSAGEM_PERSONALIZADA", "", "  ", c), "");
    EXPECT_EQ(TextoMotivo("OUTRO", "05/24", "ANA", c), "");
}

// The schedule starts in 03/24 and has six instalments, so 05/24 is the third and its due date
// moves on two months from 10/03 to 10/05. The last one falls in 08/24, which is why 09/24 has
// none.
TEST(ParcelasProgramadas, AnInstalmentIsNumberedAndDueInItsMonthOnly)
{
    Execucao e;
    e.p.pagamento = Dia(1, 1, 2024);
    ProgramadoDoContrato l;
    l.codigo = 4;
    l.locProp = QStringLiteral("L");
    l.debCred = QStringLiteral("D");
    l.parcelas.descricao = QStringLiteral("IPTU");
    l.parcelas.valor = Reais("80,00");
    l.parcelas.mesAnoIni = QStringLiteral("03/24");
    l.parcelas.quantParc = 6;
    l.parcelas.vencimento = Dia(10, 3, 2024);
    l.parcelas.controleParcelas = true;
    e.dados.programados[1] = {l};
    const ResultadoExecucao resultado = e.gerar();
    const ItemRecibo *parcela = Primeiro(resultado.recibos.at(0), "L");
    ASSERT_TRUE(parcela);
    EXPECT_EQ(parcela->descricao, "IPTU - Parcela 3/6");
    EXPECT_EQ(parcela->vencimento, Dia(10, 5, 2024));
    EXPECT_EQ(parcela->lancPrg, 4);

    e.meses("09/24", "09/24");
    EXPECT_FALSE(Primeiro(e.gerar().recibos.at(0), "L"));

    // An owner's schedule passed on: an owner credit is a tenant debit, and back.
    e.meses("05/24", "05/24");
    l.locProp = QStringLiteral("P");
    l.debCred = QStringLiteral("C");
    // The map holds a copy of l, so it must be assigned again after each change or the run would
    // see the old values.
    e.dados.programados[1] = {l};
    EXPECT_EQ(Primeiro(e.gerar().recibos.at(0), "L")->valor, Reais("80,00"));
    l.debCred = QStringLiteral("D");
    e.dados.programados[1] = {l};
    EXPECT_EQ(Primeiro(e.gerar().recibos.at(0), "L")->valor, Reais("-80,00"));

    // Already on a settled receipt: not charged again.
    e.dados.parcelasQuitadas[QStringLiteral("4/05/24")] = true;
    EXPECT_FALSE(Primeiro(e.gerar().recibos.at(0), "L"));
}

TEST(Agrupamento, GroupedAndMonthByMonthReceiptsDifferWhereTheRulesSay)
{
    Execucao e;
    e.meses("03/24", "05/24");
    e.p.pagamento = Dia(1, 1, 2024);
    e.contrato.tipoCobranca = QStringLiteral("B");
    e.contrato.cobrarTaxaBancaria = QStringLiteral("S");
    e.contrato.descontoValor = QVariant::fromValue(Reais("10,00"));
    e.cfg.taxaBancaria = Reais("3,50");
    e.cfg.porte = Reais("1,20");
    LancamentoLocatario l;
    l.codigo = 9;
    l.tipo = QStringLiteral("L");
    l.descricao = QStringLiteral("Agua");
    l.debCred = QStringLiteral("D");
    l.valor = Reais("30,00");
    l.mesRef = QStringLiteral("04/24");
    l.codLancRepasse = 77;
    e.dados.lancamentos[QStringLiteral("1/04/24")] = {l};

    const ResultadoExecucao agrupado = e.gerar();
    ASSERT_EQ(agrupado.recibos.size(), 1);
    const ReciboEmMemoria &um = agrupado.recibos[0];
    // A grouped receipt takes the last month of the range as its own, while its rent lines still
    // come from three months.
    EXPECT_EQ(um.cabecalho.mesRef, "05/24");
    EXPECT_EQ(Contar(um, "A"), 3);
    EXPECT_EQ(Contar(um, "T"), 1);
    EXPECT_EQ(Contar(um, "P"), 1);
    // Three rents, one entry and the two fees give 3 + 1 + 2 = 6, so numbering does not start
    // again with each month.
    EXPECT_EQ(um.itens.last().item, 6) << "items numbered across the months";
    // The rent lines of a grouped receipt carry no bonus value, although the contract has one; the
    // monthly receipts below do carry it.
    EXPECT_FALSE(Primeiro(um, "A")->bonificacao.isValid());
    EXPECT_EQ(Primeiro(um, "L")->codLancRepasse, 77);

    e.p.mesAMes = true;
    e.p.selecionada = true;
    const ResultadoExecucao mensal = e.gerar();
    ASSERT_EQ(mensal.recibos.size(), 3);
    // Each of the three receipts bears both fees, so month by month the tenant pays them three
    // times instead of once.
    for (const ReciboEmMemoria &r : mensal.recibos) {
        EXPECT_EQ(Contar(r, "T"), 1);
        EXPECT_EQ(Contar(r, "P"), 1);
        EXPECT_EQ(Primeiro(r, "A")->bonificacao.value<Currency>(), Reais("10,00"));
        EXPECT_EQ(Primeiro(r, "A")->mesRef, r.cabecalho.mesRef);
    }
    EXPECT_EQ(Primeiro(mensal.recibos[1], "L")->codLancRepasse, 77) << "the pass-on link is kept month by month too";

    // A receipt with nothing but fees is not made.
    e.dados.alugueisQuitados = {QStringLiteral("1/03/24"), QStringLiteral("1/04/24"), QStringLiteral("1/05/24")};
    e.dados.lancamentos.clear();
    const ResultadoExecucao nada = e.gerar();
    EXPECT_TRUE(nada.recibos.isEmpty());
    EXPECT_EQ(nada.motivos.size(), 3);
}

// Month by month with base day 10 and a lease ending on `fim`: month m is
// billed while the tenant's pay day in m (its last day when m is shorter,
// the agency's 30 when the rental has none) falls before the end.
TEST(Agrupamento, MonthByMonthBillsWhileThePayDayInTheMonthFallsBeforeTheEnd)
{
    struct Caso
    {
        const char *mes;
        QDate fim;
        const char *cobrados;  // billed or not, for pay days empty, 28, 29, 30, 31
    };
    // With the end on 30/01, pay days 28 and 29 fall before it and are billed, while 30 and 31 are
    // not; the empty one counts as 30. In 02/24 days above 29 are cut to 29, so an end on 29/02
    // leaves only pay day 28.
    const Caso casos[] = {
        {"01/24", Dia(30, 1, 2024), "NSSNN"},
        {"01/24", Dia(31, 1, 2024), "SSSSN"},
        {"02/24", Dia(29, 2, 2024), "NSNNN"},
        {"02/24", Dia(1, 3, 2024), "SSSSS"},
        {"02/25", Dia(28, 2, 2025), "NNNNN"},
        {"02/25", Dia(1, 3, 2025), "SSSSS"},
        {"04/25", Dia(30, 4, 2025), "NSSNN"},
        {"04/25", Dia(1, 5, 2025), "SSSSS"},
    };
    // In the order of the letters in cobrados, and 0 stands for a rental without a pay day, which
    // then uses the 30 set in cfg below.
    const int dias[] = {0, 28, 29, 30, 31};
    for (const Caso &k : casos) {
        for (int i = 0; i < 5; ++i) {
            Execucao e;
            e.meses(k.mes, k.mes);
            e.p.mesAMes = true;
            e.p.selecionada = true;
            e.cfg.diaPgtoLoc = 30;
            e.contrato.diaBase = 10;
            e.contrato.diaPgtoLoc = dias[i];
            e.contrato.fimLocacao = k.fim;
            const std::string caso = std::string(k.mes) + " fim " + k.fim.toString(u"dd/MM/yyyy").toStdString() +
                                     " dia " + std::to_string(dias[i]);
            // A date error is recorded as a failure of that one case, so the remaining
            // combinations are still run.
            try {
                const ResultadoExecucao r = e.gerar();
                int alugueis = 0;
                for (const ReciboEmMemoria &recibo : r.recibos)
                    alugueis += Contar(recibo, "A");
                EXPECT_EQ(alugueis, k.cobrados[i] == 'S' ? 1 : 0) << caso;
            } catch (const ErroDataRecibo &erro) {
                ADD_FAILURE() << caso << ": " << erro.mensagem().toStdString();
            }
        }
    }
}

// One contract passes through three reasons for not charging rent in 05/24. The entry of 40,00
// stays in the data, so a receipt is still made each time and can be inspected.
TEST(Motivos, SettledRescindedAndEndedMonthsAreReportedAndTheirEntriesStillCharged)
{
    Execucao e;
    e.dados.alugueisQuitados.insert(QStringLiteral("1/05/24"));
    LancamentoLocatario l;
    l.codigo = 3;
    l.tipo = QStringLiteral("L");
    l.descricao = QStringLiteral("Multa contratual");
    l.debCred = QStringLiteral("D");
    l.valor = Reais("40,00");
    l.mesRef = QStringLiteral("05/24");
    e.dados.lancamentos[QStringLiteral("1/05/24")] = {l};
    ResultadoExecucao r = e.gerar();
    ASSERT_EQ(r.recibos.size(), 1);
    EXPECT_EQ(Contar(r.recibos[0], "A"), 0);
    EXPECT_EQ(Contar(r.recibos[0], "L"), 1);
    ASSERT_EQ(r.motivos.size(), 1);
    EXPECT_TRUE(r.motivos[0].contains("já encontra-se quitado")) << r.motivos[0].toStdString();

    e.dados.alugueisQuitados.clear();
    e.contrato.rescindido = true;
    e.contrato.fimLocacao = Dia(15, 3, 2024);
    r = e.gerar();
    EXPECT_EQ(Contar(r.recibos[0], "A"), 0);
    ASSERT_EQ(r.motivos.size(), 1);
    EXPECT_TRUE(r.motivos[0].contains("rescindido na data de 15/03/2024"));

    // The lease end of 15/03/2024 is kept, so without the rescission the same month is refused for
    // lying outside the contract period, with a different text.
    e.contrato.rescindido = false;
    r = e.gerar();
    ASSERT_EQ(r.motivos.size(), 1);
    EXPECT_TRUE(r.motivos[0].contains("não está entre o início"));
}

TEST(Execucao, AStopHandsOverNothingAndAnImpossibleDateNamesContractAndMonth)
{
    Execucao e;
    // Returning false from the progress callback stops the run. The result is marked as cancelled
    // and carries no receipts, so a partial set cannot be mistaken for a full one.
    e.p.progresso = [](const ProgressoExecucao &) { return false; };
    const ResultadoExecucao parado = e.gerar();
    EXPECT_TRUE(parado.cancelado);
    EXPECT_TRUE(parado.recibos.isEmpty());

    Execucao abril;
    // With base day 31 the period of 03/24 reaches into April, which has no 31st. Unlike a pay
    // day, the base day is not cut to the month's last day but reported as an error naming
    // contract and month.
    abril.contrato.diaBase = 31;
    abril.meses("03/24", "03/24");
    try {
        abril.gerar();
        FAIL() << "31/04 accepted";
    } catch (const ErroDataRecibo &erro) {
        EXPECT_EQ(erro.mensagem().toStdString(), "Data inválida, proceda a correção.\r\rData: 31/04/24\rLocação: 0001\rMês: 03/24");
    }
}

TEST(RegrasMes, ReferencesAreReadAsTheReferenceRoutinesReadThem)
{
    // The odd texts matter as much as the good ones: for month 13, a missing zero or a trailing
    // digit both routines must agree, whether they accept or refuse it.
    for (const char *texto : {"01/25", "12/99", "00/25", "13/25", "1/25", " 1/25", "01-25", "01/2a", "", "01/250", "+1/25"})
        EXPECT_EQ(InicioDoMes(QString::fromLatin1(texto)), PrimeiroDiaReferencia(QString::fromLatin1(texto))) << texto;
    EXPECT_FALSE(InicioDoMes(QStringLiteral("\u0661\u0662/25")).isValid()) << "digits other than 0-9";

    // Tenant's pay day 10, owner's 15 a month later ("P"): the due months
    // step as ProximaReferencia does, two-digit years and what is no month
    // included; a day the month lacks falls on its last day.
    struct Caso
    {
        const char *mes;
        bool antecipado;
        int diaLocatario, diaProprietario;
        QDate locatario;
        QDate proprietario;
    };
    // Billed in arrears, 05/24 is due on 10/06, and in advance on 10/05; the owner follows a month
    // after the tenant. 12/99 moves on to 01/2000 and 00/24 to 01/24. Day 31 becomes 28/02/2025
    // for the owner in the 12/24 row, and day 30 becomes 29/02/2024 for the tenant in 01/24.
    const Caso casos[] = {
        {"05/24", false, 10, 15, Dia(10, 6, 2024), Dia(15, 7, 2024)},
        {"05/24", true, 10, 15, Dia(10, 5, 2024), Dia(15, 6, 2024)},
        {"11/24", false, 10, 15, Dia(10, 12, 2024), Dia(15, 1, 2025)},
        {"12/99", false, 10, 15, Dia(10, 1, 2000), Dia(15, 2, 2000)},
        {"00/24", false, 10, 15, Dia(10, 1, 2024), Dia(15, 2, 2024)},
        {"12/24", false, 10, 31, Dia(10, 1, 2025), Dia(28, 2, 2025)},
        {"01/24", false, 30, 31, Dia(29, 2, 2024), Dia(31, 3, 2024)},
        {"03/24", true, 31, 31, Dia(31, 3, 2024), Dia(30, 4, 2024)},
    };
    for (const Caso &k : casos) {
        ContratoRecibo c = Contrato();
        c.antecipado = k.antecipado;
        c.diaPgtoLoc = k.diaLocatario;
        c.diaPgtoProp = k.diaProprietario;
        c.mesVencProp = QStringLiteral("P");
        const QString mes = QString::fromLatin1(k.mes);
        EXPECT_EQ(VencimentoLocatario(c, Configuracao(), mes), k.locatario) << k.mes;
        EXPECT_EQ(VencimentoProprietario(c, Configuracao(), mes), k.proprietario) << k.mes;
    }
}

TEST(Ordenacao, DescriptionLineKeysSortAsNumbersPastNinetyNine)
{
    // The checks sit where a digit is added, because as plain text "100" would sort before "99"
    // and "1000" before "999".
    EXPECT_LT(OrdemDescricao(99), OrdemDescricao(100));
    EXPECT_LT(OrdemDescricao(999), OrdemDescricao(1000));
}

} // namespace geracaolocatario_teste
