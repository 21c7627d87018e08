/*
 * Checks the administration fee rules on FontesTaxa structs filled in memory, with amounts and
 * percentages written as text. Fontes() builds the base sources, where the contract's own fee
 * applies, and the table-driven tests take a new copy for each case, change a few fields through a
 * lambda and compare the result. The tests go from the single decisions (is this the extra-fee
 * month, which level gives the percentage) to the fee taken from a rent or an entry, and end with
 * the rounding of a percentage. The cases share no state, so their order doesn't matter.
 */
#include "Reais.h"

#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/TaxaAdministracao.h"

#include <gtest/gtest.h>

namespace taxaadministracao_teste {

// Percentages travel as QVariant so that a source can also be unset: the cases write {} for no
// value and Taxa("0") for a fee of zero.
QVariant Taxa(const char *texto) { return QVariant::fromValue(Reais(texto)); }

// Rent 1000,00, the contract's own fee of 8 %; property commission 10 %,
// owner 12 %, agency 6 %; extra fees 5 / 4 / 3 %.
FontesTaxa Fontes()
{
    // Contract 8, property 10, owner 12 and agency 6 differ, so a result shows which level
    // answered. The flags start at N, which stops at the nearest level. An S in taxasImovel leaves
    // the contract for the property, one in imTaxasProprietario goes on to the owner, and one in
    // clTaxasConfiguracoes to the agency.
    FontesTaxa f;
    f.taxasImovel = QStringLiteral("N");
    f.taxaAdm = Taxa("8");
    f.valor = Reais("1000,00");
    f.proprietarioContrato = 10;
    f.imTaxasProprietario = QStringLiteral("N");
    f.imComissao = Taxa("10");
    f.imTaxa13 = Taxa("5");
    f.clTaxasConfiguracoes = QStringLiteral("N");
    f.clComissao = Taxa("12");
    f.clTaxa13 = Taxa("4");
    f.donoTaxasConfiguracoes = QStringLiteral("N");
    f.donoComissao = Taxa("12");
    f.cfTaxaAdm = Taxa("6");
    f.cfTaxa13 = Taxa("3");
    // The agency's extra fee needs this S as well as its percentage; the other two levels have no
    // such switch here.
    f.cfAplica13 = QStringLiteral("S");
    return f;
}

TEST(TaxaAdministracao, ExtraFeeMonthByNameAndByTheLevelThatDefinesTheFees)
{
    // mesNome is the configured month by its Portuguese name and mes the month being charged as
    // MM/yy. A case is true only when both name the same month and the level in force has an extra
    // fee above zero.
    struct Caso
    {
        const char *nome;
        std::function<void(FontesTaxa &)> preparar;
        const char *mesNome;
        const char *mes;
        bool esperado;
    };
    const auto nada = [](FontesTaxa &) {};
    const Caso casos[] = {
        {"property level, its month", nada, "MARÇO", "03/24", true},
        {"another month", nada, "MARÇO", "04/24", false},
        {"name without cedilla is no month", nada, "MARCO", "03/24", false},
        {"empty setting", nada, "0", "03/24", false},
        {"December", nada, "DEZEMBRO", "12/24", true},
        {"property level, extra fee 0", [](FontesTaxa &f) { f.imTaxa13 = Taxa("0"); }, "MARÇO", "03/24", false},
        {"property level, empty flag, no extra fee", [](FontesTaxa &f) { f.imTaxasProprietario.clear(); f.imTaxa13 = {}; },
         "MARÇO", "03/24", false},
        {"owner level", [](FontesTaxa &f) { f.imTaxasProprietario = QStringLiteral("S"); f.imTaxa13 = {}; }, "MARÇO", "03/24", true},
        {"owner level, extra fee 0",
         [](FontesTaxa &f) { f.imTaxasProprietario = QStringLiteral("S"); f.clTaxa13 = Taxa("0"); }, "MARÇO", "03/24", false},
        {"agency level",
         [](FontesTaxa &f) { f.imTaxasProprietario = f.clTaxasConfiguracoes = QStringLiteral("S"); f.clTaxa13 = {}; },
         "MARÇO", "03/24", true},
        {"agency level, not applied",
         [](FontesTaxa &f) {
             // Both flags must be S to reach the agency. With only the first one set, the owner's
             // 4 % would answer and the case would still give true in March.
             f.imTaxasProprietario = f.clTaxasConfiguracoes = QStringLiteral("S");
             f.cfAplica13.clear();
         },
         "MARÇO", "03/24", false},
        {"agency level, no extra fee",
         [](FontesTaxa &f) {
             f.imTaxasProprietario = f.clTaxasConfiguracoes = QStringLiteral("S");
             f.cfTaxa13 = {};
         },
         "MARÇO", "03/24", false},
    };
    // The copy is made inside the loop, so that a field cleared by one case is back for the next.
    for (const Caso &c : casos) {
        FontesTaxa f = Fontes();
        c.preparar(f);
        // The month name needs fromUtf8 because the Ç of MARÇO takes two bytes in UTF-8; read as
        // Latin-1 it would become two characters and match no month.
        EXPECT_EQ(MesDecimaTerceiraTaxa(f, QString::fromUtf8(c.mesNome), QString::fromLatin1(c.mes)), c.esperado) << c.nome;
    }
}

// The two cascades differ on an empty flag. The fee cascade moves on only at S, so empty stays at
// the level; the contract cascade stays only at N, so empty moves on. An empty property flag thus
// gives the property's 10 to the first and the owner's 12 to the second.
TEST(TaxaAdministracao, TheFeeCascadeTestsSAndTheContractCascadeTestsN)
{
    struct Caso
    {
        const char *nome;
        std::function<void(FontesTaxa &)> preparar;
        bool mes13;
        const char *cascata;   // percentage after the fee cascade, starting from 7
        const char *contrato;  // the contract's percentage, or nullptr when it stops the run
    };
    const auto imovel = [](const char *im, const char *cl) {
        // Captured by value, since im and cl are gone once the outer lambda returns and the inner
        // one runs later, from the table.
        return [=](FontesTaxa &f) {
            f.taxasImovel = QStringLiteral("S");
            f.imTaxasProprietario = QString::fromLatin1(im);
            // The owner's flag is held in two fields, one beside the cl values and one beside the
            // dono values. They are set alike, so that both cascades see the same owner setting.
            f.clTaxasConfiguracoes = f.donoTaxasConfiguracoes = QString::fromLatin1(cl);
        };
    };
    // With the extra-fee month the level's second percentage is added: property 10 + 5 = 15, owner
    // 12 + 4 = 16, agency 6 + 3 = 9. When the contract keeps its own fee, the starting 7 stays and
    // the property's 5 is added, giving 12. The contract's percentage leaves the extra fee out in
    // all of these cases.
    const Caso casos[] = {
        {"contract's own, no extra-fee month", [](FontesTaxa &) {}, false, "7", "8"},
        {"contract's own, extra-fee month adds the property's", [](FontesTaxa &) {}, true, "12", "8"},
        {"property level", imovel("N", "N"), false, "10", "10"},
        {"property level, extra fee", imovel("N", "N"), true, "15", "10"},
        {"empty property flag: property for the fee, owner for the contract", imovel("", "N"), false, "10", "12"},
        {"owner level", imovel("S", "N"), false, "12", "12"},
        {"owner level, extra fee", imovel("S", "N"), true, "16", "12"},
        {"empty owner flag: owner for the fee, agency for the contract", imovel("S", ""), false, "12", "6"},
        {"agency level", imovel("S", "S"), false, "6", "6"},
        {"agency level, extra fee", imovel("S", "S"), true, "9", "6"},
        {"agency level, empty agency fee", [&](FontesTaxa &f) { imovel("S", "S")(f); f.cfTaxaAdm = {}; }, false, "0", "0"},
        {"owner named nowhere", [&](FontesTaxa &f) { imovel("S", "S")(f); f.proprietarioContrato = 0; }, false, "6", nullptr},
        {"empty contract flag takes the property's percentage",
         [](FontesTaxa &f) { f.taxasImovel.clear(); }, false, "7", "10"},
    };
    for (const Caso &c : casos) {
        FontesTaxa f = Fontes();
        c.preparar(f);
        // No level has 7 %, so a 7 in the result means that the cascade left the percentage it was
        // given.
        EXPECT_EQ(PercentualTaxaAdministracao(f, c.mes13, Reais("7")), Reais(c.cascata)) << c.nome;
        if (c.contrato) {
            EXPECT_EQ(TaxaAdministracaoContrato(f, 12), Reais(c.contrato)) << c.nome;
        } else {
            // The failure line is reached only if the call returns. The 12 passed as the contract
            // number must come back in the message.
            try {
                TaxaAdministracaoContrato(f, 12);
                ADD_FAILURE() << c.nome;
            } catch (const ErroSemProprietario &e) {
                EXPECT_EQ(e.mensagem(), "Locação 12 não possui proprietário informado");
            }
        }
    }
}

// The three cases are the fee by the property's settings, the contract's own fee, and an adjusted
// rent. They differ in how the extra fee is reported: the first and the last add it to the fee
// amount and the percentage, while the contract's own fee takes it from the net rent alone.
TEST(TaxaAdministracao, FeeAndBonusOnTheRentByItsThreeCases)
{
    struct Caso
    {
        const char *nome;
        std::function<void(FontesTaxa &)> preparar;
        const char *a;
        bool reajustado, valida;
        const char *bonus;
        const char *p;
        bool mes13;
        const char *liquido, *taxa, *percentual;
    };
    const auto doImovel = [](FontesTaxa &f) { f.taxasImovel = QStringLiteral("S"); };
    // Contract's 8 % with a discount of 100,00 in the extra-fee month: the fee is 80,00, the extra
    // 5 % of 900,00 is 45,00, and 1000,00 - 80,00 - 45,00 leaves 875,00, with the fee still shown
    // as 80,00. Adjusted with a valid bonus: 5 % of 1050,00 is 52,50, the fee is 8 % of 997,50 =
    // 79,80, and 917,70 is left.
    const Caso casos[] = {
        {"property's 10 %", doImovel, "1000,00", false, false, "0", "10", false, "900,00", "100,00", "10"},
        {"property's 10 % and extra 5 %", doImovel, "1000,00", false, false, "0", "10", true, "850,00", "150,00", "15"},
        {"contract's 8 %, bonus not valid", [](FontesTaxa &) {}, "1000,00", false, false, "0", "8", false, "920,00", "80,00", "8"},
        {"contract's 8 %, extra fee on the rent less the bonus",
         [](FontesTaxa &f) { f.descontoValor = Reais("100,00"); }, "1000,00", false, false, "0", "8", true, "875,00", "80,00", "8"},
        {"contract's fee amount with a valid bonus",
         [](FontesTaxa &f) { f.taxaAdmValor = Taxa("90"); f.descontoValor = Reais("100,00"); }, "1000,00", false, true,
         "100,00", "8", false, "810,00", "90,00", "8"},
        // Adjusted: the contract's own percentage alone, not the property's added to it.
        {"adjusted, contract's 8 %", [](FontesTaxa &) {}, "1050,00", true, false, "0", "8", false, "966,00", "84,00", "8"},
        {"adjusted, no percentage of its own", [](FontesTaxa &f) { f.taxaAdm = {}; }, "1050,00", true, false, "0", "0", false,
         "945,00", "105,00", "10"},
        {"adjusted, extra-fee month", [](FontesTaxa &) {}, "1050,00", true, false, "0", "8", true, "913,50", "136,50", "13"},
        {"adjusted, valid bonus of 5 %", [](FontesTaxa &f) { f.desconto = Reais("5"); }, "1050,00", true, true, "52,50", "8",
         false, "917,70", "79,80", "8"},
    };
    for (const Caso &c : casos) {
        FontesTaxa f = Fontes();
        c.preparar(f);
        const AluguelLiquido r = TaxaSobreAluguel(f, Reais(c.a), c.reajustado, c.valida, Reais(c.bonus), Reais(c.p), c.mes13);
        EXPECT_EQ(r.liquido, Reais(c.liquido)) << c.nome;
        EXPECT_EQ(r.taxaAdmValor, Reais(c.taxa)) << c.nome;
        EXPECT_EQ(r.percTaxaAdm, Reais(c.percentual)) << c.nome;
    }
}

// With option P the entry's own percentage is first rounded to a whole number, so 7,5 on 200,00
// charges 8 % = 16,00. With another option on a contract's entry the percentage in use counts
// instead, and a negative entry still gives a positive fee.
TEST(TaxaAdministracao, FeeOnEntriesByItsOwnPercentageOrTheContracts)
{
    FontesTaxa f = Fontes();
    Currency emUso = Reais("10");
    EXPECT_EQ(TaxaSobreLancamento({Taxa("7,5"), QStringLiteral("P")}, Reais("200,00"), &f, &emUso, false), Reais("16,00"))
        << "7,5 rounds to 8";
    EXPECT_EQ(TaxaSobreLancamento({Taxa("8,5"), QStringLiteral("P")}, Reais("200,00"), &f, &emUso, false), Reais("16,00"))
        << "8,5 rounds to 8, halves to even";
    EXPECT_EQ(TaxaSobreLancamento({Taxa("7,5"), QStringLiteral("V")}, Reais("-150,00"), &f, &emUso, false), Reais("15,00"))
        << "another option: the contract's percentage in use, on the absolute value";
    // Starts at zero, which makes the call look the percentage up in the sources and write it back
    // through the pointer. Later entries of the same contract can then reuse it.
    Currency semTaxa;
    f.taxasImovel = QStringLiteral("S");
    EXPECT_EQ(TaxaSobreLancamento({}, Reais("200,00"), &f, &semTaxa, false), Reais("20,00")) << "found by the cascade";
    EXPECT_EQ(semTaxa, Reais("10")) << "and kept for the contract";
    // Null sources and a null percentage are accepted for an entry that brings its own: 12,5 goes
    // to the even 12, so 100,00 gives 12,00.
    EXPECT_EQ(TaxaSobreLancamento({Taxa("12,5"), QStringLiteral("V")}, Reais("100,00"), nullptr, nullptr, false), Reais("12,00"))
        << "a property's entry: its own percentage, any option";
}

TEST(TaxaAdministracao, APercentageKeepsFourDecimalsAsTheDecimalTextRuleDoes)
{
    // Halves at the fifth decimal, both signs, a negative rate, a large rent.
    const char *casos[][2] = {{"1000,00", "10"},      {"333,33", "12,5"},    {"-333,33", "12,5"},  {"0,0001", "50"},
                              {"-0,0001", "50"},      {"0,0001", "49,9999"}, {"1234,5678", "-7,25"}, {"99999999,99", "100"},
                              {"0,00", "8"},          {"1100,00", "0,0001"}};
    // The expected value takes the other route, with the rate turned into text of four decimals by
    // toSql(4). 0,0001 at 50 % falls exactly on half of the last decimal, and at 49,9999 % just
    // below it.
    for (const auto &[valor, taxa] : casos)
        EXPECT_EQ(Percentual(Reais(valor), Reais(taxa)), Reais(valor).percent(Reais(taxa).toSql(4))) << valor << " " << taxa;
    // A fixed value, in case both routes should change together: 333,33 x 12,5 % is 41,66625, and
    // the half goes up to 41,6663, not to the even 41,6662.
    EXPECT_EQ(Percentual(Reais("333,33"), Reais("12,5")), Reais("41,6663"));
}

} // namespace taxaadministracao_teste
