// The commission rules without a window: the rate chain, the recalculation
// and the box edits as one table, participants' values with the remainder,
// the brokers' team split, the commission button's table and the search.
#include "sales/PesquisaVendas.h"
#include "sales/RegrasComissao.h"

#include <QDate>

#include <gtest/gtest.h>

namespace regras_comissao_teste {

// Reads an amount in Brazilian form, with a point for thousands and a comma for cents. The result
// is dereferenced at once, so the text must be one that parseBr accepts.
Currency R(const char *texto)
{
    return *Currency::parseBr(QString::fromLatin1(texto));
}

// The text must be one that deTexto accepts, for the same reason as in R. Either a comma or a
// point may mark the decimals.
Percentual P(const char *texto)
{
    return *Percentual::deTexto(QString::fromLatin1(texto));
}

// A sale of that value with its commission and percentage, nothing else.
ComissaoVenda Venda(Currency valor, Currency comissao = {}, Percentual percentual = {})
{
    ComissaoVenda c;
    // The fields not set here keep their initial values, which the tables below show as 0,00 and
    // 0.000000.
    c.valorTotal = valor;
    c.comissao = comissao;
    c.comissaoPercentual = percentual;
    return c;
}

// The figures of a sale as the tab shows them.
QString Figuras(const ComissaoVenda &c)
{
    // Column order of the expected texts: commission and its percentage, net commission, the
    // agency's value and percentage, the brokers' value and percentage. Percentages go out through
    // paraSql because paraBr rounds to two places and would hide a drift in the sixth.
    return QStringList{c.comissao.toBr(),      c.comissaoPercentual.paraSql(),  c.liquida().toBr(),
                       c.imobiliaria.toBr(),   c.imobiliariaPercentual.paraSql(), c.corretores.toBr(),
                       c.corretoresPercentual.paraSql()}
        .join(QStringLiteral(" | "));
}

} // namespace regras_comissao_teste

using namespace regras_comissao_teste;

TEST(RegrasComissao, PercentagesKeepSixPlacesAndReadEitherPoint)
{
    EXPECT_EQ(P("33,333333").milionesimos(), 33'333'333);
    // A 5 in the seventh decimal rounds the sixth up.
    EXPECT_EQ(P("33.3333335").milionesimos(), 33'333'334);
    // Beside a comma the point separates thousands; alone, as in 33.3333335 above, it is the
    // decimal sign.
    EXPECT_EQ(P("1.234,5").paraSql(), QStringLiteral("1234.500000"));
    EXPECT_EQ(Percentual::deVariant(QVariant(6.0)).paraSql(), QStringLiteral("6.000000"));
    EXPECT_EQ(Percentual::deVariant(QVariant()).milionesimos(), 0);
    EXPECT_FALSE(Percentual::deTexto(QStringLiteral("6%a")));
    // Display has two places, so a percentage just under the whole reads as 100,00.
    EXPECT_EQ(P("99,999999").paraBr(), QStringLiteral("100,00"));
}

TEST(RegrasComissao, TheRateComesFromThePropertyTheOwnerOrTheSettings)
{
    // The property has 5, the owner 4 and the settings 6, all different, so the result tells which
    // one was used. The switches work as a chain: the property hands over to the owner, and the
    // owner hands over to the settings.
    const TaxasComissao base{false, P("5"), false, P("4"), P("6")};
    EXPECT_EQ(PercentualComissaoVenda(base), P("5"));
    TaxasComissao semTaxa = base;
    semTaxa.imovel = {};
    EXPECT_EQ(PercentualComissaoVenda(semTaxa), Percentual()) << "the property's own empty rate is 0";
    TaxasComissao dono = base;
    dono.imovelUsaProprietario = true;
    EXPECT_EQ(PercentualComissaoVenda(dono), P("4"));
    dono.proprietarioUsaConfiguracao = true;
    EXPECT_EQ(PercentualComissaoVenda(dono), P("6"));
}

TEST(RegrasComissao, TheFiguresOfASale)
{
    // 6 % commission on the sale, then 40 % of the net for the agency and 60 % for the brokers.
    const PadroesComissao padroes{P("6"), P("40"), P("60")};
    struct Caso
    {
        const char *nome;
        EdicaoComissao edicao;
        ComissaoVenda antes;
        const char *depois;
        bool recalcular;
    };
    // 6 % of 200.000,00 is 12.000,00. The two discounts take 2.000,00, which leaves the net of
    // 10.000,00 that the parts are shares of.
    ComissaoVenda venda200 = Venda(R("200.000,00"));
    venda200.descontoBrinde = R("500,00");
    venda200.descontoNota = R("1.500,00");
    ComissaoVenda digitada = Venda(R("150.000,00"), R("9.000,00"));
    // The state just after typing in a box: the agency's 3.000,00 is new, while its 40 % and the
    // brokers' 6.000,00 and 60 % are still the old figures. The edit has to bring them in line.
    ComissaoVenda agencia{R("200.000,00"), R("12.000,00"), P("6"), R("500,00"), R("1.500,00"), R("3.000,00"), P("40"), R("6.000,00"), P("60")};
    ComissaoVenda percentualAgencia = agencia;
    percentualAgencia.imobiliariaPercentual = P("25");
    // The 1,00 is a stale commission that the typed 5 % must overwrite: 5 % of 150.000,00 is
    // 7.500,00.
    ComissaoVenda porPercentual = Venda(R("150.000,00"), R("1,00"), P("5"));
    ComissaoVenda vendaZero = Venda(R("0,00"));
    ComissaoVenda zeroComValor = Venda(R("0,00"), R("900,00"), P("3"));
    // Typing in the agency's box settles both parts: 3.000,00 of 10.000,00 is 30 %, and the
    // brokers get the other 7.000,00 and 70 %. Typing the commission or its percentage settles
    // that pair alone; the parts stay at 0 and recalcular is true. A discount changes no figure
    // and just asks for the recalculation, which is why 3.000,00 still stands beside 40 %. On a
    // sale value of 0 no percentage can be derived, so the held 3 % and 900,00 stay.
    const Caso casos[] = {
        {"6 % of 200 000,00", EdicaoComissao::Recalcular, venda200,
         "12.000,00 | 6.000000 | 10.000,00 | 4.000,00 | 40.000000 | 6.000,00 | 60.000000", false},
        {"9 000,00 typed on 150 000,00", EdicaoComissao::ValorComissao, digitada,
         "9.000,00 | 6.000000 | 9.000,00 | 0,00 | 0.000000 | 0,00 | 0.000000", true},
        {"the agency's 3 000,00 typed", EdicaoComissao::ValorImobiliaria, agencia,
         "12.000,00 | 6.000000 | 10.000,00 | 3.000,00 | 30.000000 | 7.000,00 | 70.000000", false},
        {"the agency's 25 % typed", EdicaoComissao::PercentualImobiliaria, percentualAgencia,
         "12.000,00 | 6.000000 | 10.000,00 | 2.500,00 | 25.000000 | 7.500,00 | 75.000000", false},
        {"5 % typed on 150 000,00", EdicaoComissao::PercentualTotal, porPercentual,
         "7.500,00 | 5.000000 | 7.500,00 | 0,00 | 0.000000 | 0,00 | 0.000000", true},
        {"a sale value of 0", EdicaoComissao::Recalcular, vendaZero,
         "0,00 | 0.000000 | 0,00 | 0,00 | 40.000000 | 0,00 | 60.000000", false},
        {"a commission on a value of 0 keeps its percentage", EdicaoComissao::Recalcular, zeroComValor,
         "900,00 | 3.000000 | 900,00 | 360,00 | 40.000000 | 540,00 | 60.000000", false},
        {"the value box on a value of 0 changes nothing", EdicaoComissao::ValorComissao, zeroComValor,
         "900,00 | 3.000000 | 900,00 | 0,00 | 0.000000 | 0,00 | 0.000000", false},
        {"a discount always recalculates", EdicaoComissao::Desconto, agencia,
         "12.000,00 | 6.000000 | 10.000,00 | 3.000,00 | 40.000000 | 6.000,00 | 60.000000", true},
    };
    for (const Caso &c : casos) {
        // EditarComissao changes the sale in place, so it gets a copy and the table stays
        // constant.
        ComissaoVenda v = c.antes;
        const EfeitoComissao efeito = EditarComissao(c.edicao, v, padroes);
        EXPECT_EQ(Figuras(v), QString::fromLatin1(c.depois)) << c.nome;
        EXPECT_EQ(efeito.recalcular, c.recalcular) << c.nome;
    }
}

TEST(RegrasComissao, ANetCommissionOfZeroLeavesTheAgencysValueAlone)
{
    // The discount of 1.000,00 takes the whole commission, so the net is 0 and the typed 10,00
    // can't be expressed as a share of it. Nothing may be divided by that net: the 40 % stays and
    // the brokers stay at 0.
    ComissaoVenda c{R("100.000,00"), R("1.000,00"), P("1"), R("1.000,00"), {}, R("10,00"), P("40"), {}, P("60")};
    EditarComissao(EdicaoComissao::ValorImobiliaria, c, {});
    EXPECT_EQ(c.imobiliariaPercentual, P("40"));
    EXPECT_EQ(c.corretores, Currency());
}

TEST(RegrasComissao, PercentagesAboveZeroSurviveTheRecalculation)
{
    // The sale holds 30 and 50, so the defaults 40 and 60 aren't used. 5 % of 100.000,00 gives
    // 5.000,00, the parts get 1.500,00 and 2.500,00, and the remaining 20 % stays unassigned.
    ComissaoVenda c{R("100.000,00"), {}, {}, {}, {}, {}, P("30"), {}, P("50")};
    EditarComissao(EdicaoComissao::Recalcular, c, {P("5"), P("40"), P("60")});
    EXPECT_EQ(Figuras(c), QStringLiteral("5.000,00 | 5.000000 | 5.000,00 | 1.500,00 | 30.000000 | 2.500,00 | 50.000000"));
    // A sale with nothing but its value needs no question before a recalculation; one whose
    // figures are filled, as c is by now, does.
    EXPECT_FALSE(RecalculoPergunta(Venda(R("100,00"))));
    EXPECT_TRUE(RecalculoPergunta(c));
}

// A percentage that gives the commission to the cent (the one typed, or the
// chain's rate) is kept; only a value no such percentage gives derives one.
TEST(RegrasComissao, APercentageThatGivesTheValueIsKept)
{
    // 6 % of this value is 29.241,045, rounded to 29.241,05. Dividing that back gives 6,000001, so
    // a percentage derived from the rounded commission would alter the 6 that was typed.
    const Currency venda = R("487.350,75");
    const struct
    {
        const char *nome;
        EdicaoComissao edicao;
        const char *comissao;    // held before the edit
        const char *percentual;  // held before the edit
        const char *depois;      // commission | percentage
    } casos[] = {
        {"6 typed, then recalculated", EdicaoComissao::Recalcular, "29.241,05", "6", "29.241,05 | 6.000000"},
        {"6,5 typed, then recalculated", EdicaoComissao::Recalcular, "31.677,80", "6,5", "31.677,80 | 6.500000"},
        {"the chain's 6 on a new sale", EdicaoComissao::Recalcular, "0,00", "0", "29.241,05 | 6.000000"},
        {"29.241,05 typed over 6", EdicaoComissao::ValorComissao, "29.241,05", "6", "29.241,05 | 6.000000"},
        {"30.000,00 typed over 6", EdicaoComissao::ValorComissao, "30.000,00", "6", "30.000,00 | 6.155731"},
        {"29.241,05 typed over 6,5: the chain's 6 gives it", EdicaoComissao::ValorComissao, "29.241,05", "6,5", "29.241,05 | 6.000000"},
        {"29.241,05 recalculated without a percentage", EdicaoComissao::Recalcular, "29.241,05", "0", "29.241,05 | 6.000000"},
        {"29.241,06 recalculated over 6", EdicaoComissao::Recalcular, "29.241,06", "6", "29.241,06 | 6.000003"},
    };
    // The rows show the order of trial: the percentage held, then the chain's 6, then a division.
    // 29.241,06 is a cent more than 6 % gives, so it is divided: 29.241,06 / 487.350,75 is
    // 6,000003 %.
    for (const auto &c : casos) {
        ComissaoVenda v = Venda(venda, R(c.comissao), P(c.percentual));
        EditarComissao(c.edicao, v, {P("6"), P("40"), P("60")});
        EXPECT_EQ(v.comissao.toBr() + QStringLiteral(" | ") + v.comissaoPercentual.paraSql(), QString::fromLatin1(c.depois)) << c.nome;
    }
    // The agency's value typed as its percentage gives it: the percentage stays.
    ComissaoVenda agencia = Venda(venda, R("29.241,05"), P("6"));
    // 33,33 % of 29.241,05 is about 9.746,042 and rounds to 9.746,04, the value typed below. The
    // brokers get the difference, 19.495,01.
    agencia.imobiliariaPercentual = P("33,33");
    agencia.imobiliaria = R("9.746,04");
    EditarComissao(EdicaoComissao::ValorImobiliaria, agencia, {});
    EXPECT_EQ(agencia.imobiliariaPercentual, P("33,33")) << "not 33,329993";
    EXPECT_EQ(agencia.corretores, R("19.495,01"));
}

// Parts that make the whole add up to the net commission, the brokers taking
// what the agency's rounding left; other parts are each rounded alone.
TEST(RegrasComissao, PartsOfTheWholeAddUpToTheNet)
{
    // In the first row 50 % of 100,01 is 50,005 and rounds up to 50,01. Rounding the brokers' half
    // the same way would make 100,02 in all, so they get 50,00. The last row adds up to 90 %, so
    // its 50 % is rounded alone to 50,01 and 10,00 stays unassigned.
    const struct
    {
        const char *liquida, *imobiliaria, *corretores, *valorImobiliaria, *valorCorretores;
    } casos[] = {
        {"100,01", "50", "50", "50,01", "50,00"},
        {"0,01", "50", "50", "0,01", "0,00"},
        {"100,01", "40", "60", "40,00", "60,01"},
        {"100,00", "33,333333", "66,666667", "33,33", "66,67"},
        {"100,01", "40", "50", "40,00", "50,01"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.liquida) + " at " + c.imobiliaria + "/" + c.corretores);
        // There are no discounts here, so the commission passed in is also the net.
        ComissaoVenda v = Venda(R("10.000,00"), R(c.liquida));
        v.imobiliariaPercentual = P(c.imobiliaria);
        v.corretoresPercentual = P(c.corretores);
        EditarComissao(EdicaoComissao::Recalcular, v, {});
        EXPECT_EQ(v.imobiliaria, R(c.valorImobiliaria));
        EXPECT_EQ(v.corretores, R(c.valorCorretores));
    }
}

// A part the sale leaves unset takes its default only as far as the other
// part leaves room: the two never pass the net commission, and at 100 % in
// all they make it to the cent.
TEST(RegrasComissao, ADefaultPartNeverTakesThePartsPastTheWhole)
{
    // With nothing held and defaults of 70 and 60, the agency's default goes in first and the
    // brokers get the remaining 30. With 30 held by the agency, the brokers' 60 fits in the 70
    // left and is taken in full. The agency's default is cut as well: beside a held 80 its 40
    // becomes 20. Where both are held, as 30 and 50, the defaults play no part.
    const struct
    {
        const char *imobiliaria, *corretores;  // held by the sale
        const char *padraoImobiliaria, *padraoCorretores;
        const char *depois;  // the percentages after the recalculation
    } casos[] = {
        {"100", "0", "40", "60", "100.000000 | 0.000000"},
        {"100", "0", "0", "0", "100.000000 | 0.000000"},
        {"70", "0", "40", "60", "70.000000 | 30.000000"},
        {"30", "0", "40", "60", "30.000000 | 60.000000"},
        {"33,333333", "0", "40", "100", "33.333333 | 66.666667"},
        {"0", "0", "40", "60", "40.000000 | 60.000000"},
        {"0", "0", "70", "60", "70.000000 | 30.000000"},
        {"0", "0", "0", "0", "0.000000 | 0.000000"},
        {"0", "80", "40", "60", "20.000000 | 80.000000"},
        {"0", "50", "40", "60", "40.000000 | 50.000000"},
        {"0", "100", "40", "60", "0.000000 | 100.000000"},
        {"30", "50", "40", "60", "30.000000 | 50.000000"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.imobiliaria) + "/" + c.corretores + " over defaults " + c.padraoImobiliaria + "/" + c.padraoCorretores);
        ComissaoVenda v = Venda(R("200.000,00"), R("12.345,67"));
        // 12.345,67 - 345,66 gives a net of 12.000,01, whose odd cent makes a rounding error
        // visible.
        v.descontoBrinde = R("345,66");
        v.imobiliariaPercentual = P(c.imobiliaria);
        v.corretoresPercentual = P(c.corretores);
        EditarComissao(EdicaoComissao::Recalcular, v, {P("6"), P(c.padraoImobiliaria), P(c.padraoCorretores)});
        EXPECT_EQ(v.imobiliariaPercentual.paraSql() + QStringLiteral(" | ") + v.corretoresPercentual.paraSql(), QString::fromLatin1(c.depois));
        EXPECT_LE(v.imobiliaria + v.corretores, v.liquida()) << v.imobiliaria.toBr().toStdString() << " + " << v.corretores.toBr().toStdString();
        // Below the whole a remainder is expected and the upper bound above is enough; at the
        // whole the parts must meet the net exactly.
        if (SomaCompleta(v.imobiliariaPercentual + v.corretoresPercentual)) {
            EXPECT_EQ(v.imobiliaria + v.corretores, R("12.000,01"));
        }
    }
}

TEST(RegrasComissao, TheRowCompletingTheSumTakesTheRestOfThePool)
{
    // The three shares make 99,999999, which counts as 100, so the last takes 100,00 - 66,66 =
    // 33,34.
    EXPECT_EQ(ValoresDosParticipantes(R("100,00"), {P("33,333333"), P("33,333333"), P("33,333333")}),
              (QList<Currency>{R("33,33"), R("33,33"), R("33,34")}));
    // A lone 25 % doesn't complete the sum and gets its own share, with no rest added.
    EXPECT_EQ(ValoresDosParticipantes(R("6.000,00"), {P("25")}), QList<Currency>{R("1.500,00")});
    EXPECT_EQ(ValoresDosParticipantes(R("10,00"), {P("33,333333"), P("66,666667")}), (QList<Currency>{R("3,33"), R("6,67")}));
    EXPECT_TRUE(SomaCompleta(P("99,999999")));
    // These limits fit a sum judged at two decimals: 99,999999 and 100,004 read as 100,00, while
    // 100,005 reads as 100,01 and 99,99 falls short.
    EXPECT_FALSE(SomaAcimaDeCem(P("100,004")));
    EXPECT_TRUE(SomaAcimaDeCem(P("100,005")));
    EXPECT_FALSE(SomaCompleta(P("99,99")));
}

TEST(RegrasComissao, TheTeamSharesEquallyAndTheLastTakesTheRest)
{
    // Participants hold 70 % of 10 000,00: the team gets 30 %, 3 000,00.
    const Equipe e = RecalcularEquipe(R("10.000,00"), P("70"), R("7.000,00"));
    EXPECT_EQ(e.valor, R("3.000,00"));
    // The split is of the team's own 100 %, not of the brokers' part, so the percentages come out
    // near a third and the last one carries the missing millionth.
    const QList<CotaEquipe> cotas = RepartirEquipe(3, e.valor);
    ASSERT_EQ(cotas.size(), 3);
    EXPECT_EQ(cotas.at(0).percentual, P("33,333333"));
    EXPECT_EQ(cotas.at(2).percentual, P("33,333334"));
    for (const CotaEquipe &c : cotas)
        EXPECT_EQ(c.comissao, R("1.000,00"));
    // Here the shares are turned into percentages of the brokers' part: 33,333333 % of the team's
    // 30 % is 10 % to six places.
    EXPECT_EQ(PercentuaisDaEquipe(cotas, e.percentual), (QList<Percentual>{P("10"), P("10"), P("10")}));

    const QList<CotaEquipe> tres = RepartirEquipe(3, R("100,00"));
    EXPECT_EQ(tres.at(0).comissao + tres.at(1).comissao + tres.at(2).comissao, R("100,00"));
    EXPECT_EQ(tres.at(2).comissao, R("33,34"));
    // Rounded alone, seven equal shares of 33 % would each be 4,714286 and add up to 33,000002, so
    // the list has to make up the difference itself.
    const QList<Percentual> partes = PercentuaisDaEquipe(RepartirEquipe(7, R("100,00")), P("33"));
    Percentual soma;
    for (const Percentual &p : partes)
        soma += p;
    EXPECT_EQ(soma, P("33")) << "the team's rows add up to its percentage";
    // A team without members gives an empty list and no division by 0.
    EXPECT_TRUE(RepartirEquipe(0, R("100,00")).isEmpty());
}

// The one team rule "&Equipe" runs: the team takes what the participants'
// stored values leave of the brokers' part, so the division adds up to it.
TEST(RegrasComissao, TheTeamCompletesTheBrokersPart)
{
    // In the second row the participant already holds 50,01. Half of 100,01 rounded again would be
    // another 50,01 and overshoot by a cent, so the team's value is the difference, 50,00, and not
    // its percentage of the pool.
    const struct
    {
        const char *corretores, *soma, *valores, *percentual, *valor;
    } casos[] = {
        {"10.000,00", "70", "7.000,00", "30", "3.000,00"},
        {"100,01", "50", "50,01", "50", "50,00"},              // 50 % + a team of 2
        {"100,03", "50", "50,02", "50", "50,01"},              // 25 % + 25 % + a team of 3
        {"1.000,00", "33,333333", "333,33", "66,666667", "666,67"},
        {"100,00", "0", "0,00", "100", "100,00"},              // no participants
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.corretores);
        const Equipe e = RecalcularEquipe(R(c.corretores), P(c.soma), R(c.valores));
        EXPECT_EQ(e.percentual, P(c.percentual));
        EXPECT_EQ(e.valor, R(c.valor));
        // Three members are used for all rows, whatever team a row's note names: the sum must hold
        // because the last member takes the rest.
        const QList<CotaEquipe> cotas = RepartirEquipe(3, e.valor);
        Currency membros;
        for (const CotaEquipe &cota : cotas)
            membros += cota.comissao;
        EXPECT_EQ(membros + R(c.valores), R(c.corretores));
    }
}

TEST(RegrasComissao, TheCommissionButtonByUserAndManager)
{
    struct Caso
    {
        bool corretor, gerente;
        const char *legenda;
        int modo;
    };
    // The manager flag decides first: with it the mode is 2, broker or not. Without it the broker
    // flag chooses between 1 and 0.
    const Caso casos[] = {{false, true, "Comissões da Agência", 2},
                          {false, false, "Pagar Comissões Corretores", 0},
                          {true, true, "Comissões da Agência", 2},
                          {true, false, "Minhas Comissões Pendentes", 1}};
    for (const Caso &c : casos) {
        const BotaoComissoes b = ModoBotaoComissoes(c.corretor, c.gerente);
        EXPECT_EQ(b.legenda, QString::fromUtf8(c.legenda));
        EXPECT_EQ(b.modo, c.modo);
    }
}

TEST(PesquisaVendas, TextAgencyAndPeriodAreBound)
{
    // The text is a number, so it is searched as a code. With agency item 0 the description says
    // nothing of an agency.
    PedidoPesquisaVendas pedido{QStringLiteral("12"), 0, {}, QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025")};
    PesquisaVendas p = MontarPesquisaVendas(pedido);
    EXPECT_EQ(p.pesquisa.descricao, QStringLiteral("Código igual a 12"));
    EXPECT_TRUE(p.pesquisa.condicao.contains(QStringLiteral("VE.VE_IMOVEL = :PESQUISA")));
    // The apostrophe and the percent sign belong to the searched text. It must not appear in the
    // condition, where it is a parameter, while the description repeats it as typed.
    pedido.texto = QStringLiteral("D'Ávila 50%");
    pedido.itemAgencia = 2;
    pedido.codigoAgencia = 3;
    p = MontarPesquisaVendas(pedido);
    EXPECT_FALSE(p.pesquisa.condicao.contains(QStringLiteral("Ávila")));
    EXPECT_EQ(p.pesquisa.descricao, QStringLiteral("Proprietário, Comprador ou Endereço Contém D'Ávila 50% / Agência igual a 3"));
    // February has no 31st. The text comes back unchanged in dataInvalida, so the caller can name
    // the date that was refused.
    pedido.de = QStringLiteral("31/02/2025");
    p = MontarPesquisaVendas(pedido);
    EXPECT_EQ(p.dataInvalida, QStringLiteral("31/02/2025"));
    // A user without a broker code still gets a condition, on -1; an empty one would put no limit
    // on the sales.
    EXPECT_EQ(CondicaoCorretorUsuario(QString()), QStringLiteral("VE.VE_CORRETOR = -1"));
}
