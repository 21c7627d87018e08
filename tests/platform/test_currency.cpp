/*
 * Pins down the arithmetic of a fixed-point money type and of the rent functions built on it.
 * Texts are parsed into amounts held in ten-thousandths, passed through the functions and compared
 * as units or as formatted text. Rounding is the main subject: percentages send halves away from
 * zero, equal instalments send them to the even cent, and in both kinds of split the parts must
 * add up to the total.
 */
#include "ImpressaoQt.h"
#include "platform/core/Currency.h"
#include "platform/core/Dinheiro.h"

#include <algorithm>

#include <gtest/gtest.h>

TEST(Currency, ParsesBrazilianAndSqlForms)
{
    // One unit is a ten-thousandth, so 1.234,56 is 12345600 units and 15 is 150000.
    struct Caso { const char *texto; bool br; int64_t unidades; };
    const Caso casos[] = {
        {"1.234,56", true, 12345600},
        {"R$ 10,00", true, 100000},
        {"-0,5", true, -5000},
        {"0,00005", true, 1},       // beyond four decimals: rounded half away from zero
        {"1234.56", false, 12345600},
        {"-7.1", false, -71000},
        {"15", false, 150000},
    };
    for (const Caso &c : casos) {
        // The two forms give the point opposite roles: it groups thousands in the Brazilian form
        // and marks the decimals in the SQL one, so the flag has to pick the parser.
        const auto v = c.br ? Currency::parseBr(QString::fromUtf8(c.texto)) : Currency::parseSql(QString::fromUtf8(c.texto));
        // ASSERT stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(v.has_value()) << c.texto;
        EXPECT_EQ(v->units(), c.unidades) << c.texto;
    }
    // Empty text is refused like any malformed one; it does not parse as zero.
    for (const char *ruim : {"", "abc", "1,2,3", "--1", "12a"})
        EXPECT_FALSE(Currency::parseBr(QString::fromUtf8(ruim)).has_value()) << ruim;
}

TEST(Currency, RoundsHalvesAwayFromZeroAndFormats)
{
    EXPECT_EQ(Currency::fromUnits(12350).rounded2().toBr(), "1,24");   // 1.2350
    EXPECT_EQ(Currency::fromUnits(-12350).rounded2().toBr(), "-1,24");
    // toSql() without an argument rounds to two decimals itself: 1.2349 gives 1.23.
    EXPECT_EQ(Currency::fromUnits(12349).toSql(), "1.23");
    EXPECT_EQ(Currency::fromUnits(-12349).toSql(), "-1.23");
    // 1.2450 tells the rounding rules apart: away from zero gives 1.25, to even would give 1.24.
    // With 1.2350 both rules give 1.24.
    EXPECT_EQ(Currency::fromUnits(12450).toSql(), "1.25");
    EXPECT_EQ(Currency::fromInt(1234567).toBr(), "1.234.567,00");
    EXPECT_EQ(Currency::fromCents(5).toBr(), "0,05");
    EXPECT_EQ(Currency::fromUnits(-500).toSql(), "-0.05");
}

TEST(Currency, ArithmeticStaysExact)
{
    // 0.1 + 0.2 is exactly 0.3 here, unlike binary floating point.
    EXPECT_EQ(*Currency::parseSql("0.1") + *Currency::parseSql("0.2"), *Currency::parseSql("0.3"));
    const Currency aluguel = *Currency::parseBr("1.500,00");
    EXPECT_EQ(aluguel.percent("10").toBr(), "150,00");
    // 0,033 % of 1500 is 0.495, so the result keeps its digits below the cent until it is
    // formatted.
    EXPECT_EQ(aluguel.percent("0,033").toSql(4), "0.4950");
    EXPECT_EQ(aluguel.dividedBy(30).toSql(4), "50.0000");
    // A quotient that does not end is held to four decimals, so three times this result is 99.9999
    // and not 100.
    EXPECT_EQ(Currency::fromInt(100).dividedBy(3).toSql(4), "33.3333");
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("98765432109.99"))).toSql(), "98765432109.99");
    // A null variant, such as an empty column would give, counts as zero.
    EXPECT_TRUE(Currency::fromVariant(QVariant()).isZero());
}

TEST(Dinheiro, RatesRoundOnceToCentsHalvesAwayFromZero)
{
    struct Caso { const char *valor; const char *taxa; const char *esperado; };
    const Caso casos[] = {
        {"1500.00", "10", "150.00"},
        {"1234.57", "3.5", "43.21"},     // 43.20995: the exact product rounds once
        {"0.10", "5", "0.01"},           // 0.005: the half goes away from zero
        {"-0.10", "5", "-0.01"},
        {"333.33", "33.3333", "111.11"},
        {"999999999.99", "99.99", "999899999.99"},
    };
    // Four decimals are compared so that a result left with a fraction of a cent would show up;
    // 43.2099 would not pass for 43.21.
    for (const Caso &c : casos)
        EXPECT_EQ(ValorDoPercentual(*Currency::parseSql(c.valor), *Currency::parseSql(c.taxa)).toSql(4),
                  Currency::parseSql(c.esperado)->toSql(4)) << c.valor << " x " << c.taxa;

    // The percentage is rounded to two decimals: 1 of 3 is 33.3333..., kept as 33.33 and printed
    // with four places.
    EXPECT_EQ(PercentualDoValor(*Currency::parseSql("1"), *Currency::parseSql("3"))->toSql(4), "33.3300");
    EXPECT_EQ(PercentualDoValor(*Currency::parseSql("2"), *Currency::parseSql("3"))->toSql(4), "66.6700");
    EXPECT_EQ(PercentualDoValor(*Currency::parseSql("150"), *Currency::parseSql("1500"))->toSql(4), "10.0000");
    // There is no percentage of a zero base, so the result is empty and callers must test it
    // before dereferencing.
    EXPECT_FALSE(PercentualDoValor(Currency::fromInt(5), Currency()).has_value());
}

TEST(Dinheiro, BonusAndFeeOfARent)
{
    // Fee on the rent less the bonus; rates of zero or less count as nothing.
    struct Caso { const char *aluguel, *desconto, *taxa, *bonus, *fee; };
    // First row: 10 % of 1000 is a bonus of 100, and the fee is 8 % of the remaining 900, which is
    // 72.
    const Caso casos[] = {
        {"1000", "10", "8", "100.00", "72.00"},
        {"1333.33", "7.5", "10", "100.00", "123.33"},   // bonus 99.99975 → 100.00; fee on 1233.33
        {"1000", "0", "10", "0", "100.00"},
        {"1000", "-5", "-1", "0", "0"},
    };
    for (const Caso &c : casos) {
        const BonusETaxa r = BonusETaxaDoAluguel(*Currency::parseSql(c.aluguel), *Currency::parseSql(c.desconto), *Currency::parseSql(c.taxa));
        EXPECT_EQ(r.bonus, *Currency::parseSql(c.bonus)) << c.aluguel << " " << c.desconto;
        EXPECT_EQ(r.taxa, *Currency::parseSql(c.fee)) << c.aluguel << " " << c.taxa;
    }
    // Here the second argument is the bonus as an amount, not a rate: 12.5 % of 1500 - 100 is 175.
    EXPECT_EQ(TaxaSobreAluguel(*Currency::parseSql("1500"), *Currency::parseSql("100"), *Currency::parseSql("12.5")).toSql(), "175.00");
}

TEST(Dinheiro, InstalmentsRoundHalvesToEvenAndTheLastTakesTheRest)
{
    struct Caso { const char *total; int parcelas; QStringList esperado; };
    // The last part is the total less the others: 100.00 in 3 gives 33.33 twice and leaves 33.34.
    // Zero instalments give an empty list, not a division by zero.
    const Caso casos[] = {
        {"270.00", 2, {"135.00", "135.00"}},
        {"100.00", 3, {"33.33", "33.33", "33.34"}},
        {"100.25", 2, {"50.12", "50.13"}},   // 50.125: the half goes to the even cent
        {"100.75", 2, {"50.38", "50.37"}},   // 50.375 → 50.38 (even), the last 50.37
        {"0.05", 1, {"0.05"}},
        {"10.00", 0, {}},
    };
    for (const Caso &c : casos) {
        QStringList obtido;
        for (const Currency &p : DividirTotalEmParcelas(*Currency::parseSql(c.total), c.parcelas))
            obtido << p.toSql();
        EXPECT_EQ(obtido, c.esperado) << c.total << " / " << c.parcelas;
    }
}

// No instalment has the other sign, and none is more than a cent from
// another: where the rounded quotient would leave the last far from the
// others (0,09 in 6, 1,00 in 120), the cents are spread over the last ones.
TEST(Dinheiro, InstalmentsAreNeverBelowZeroAndAddUp)
{
    const auto texto = [](const QList<Currency> &partes) {
        QStringList t;
        for (const Currency &p : partes)
            t << p.toSql();
        return t;
    };
    // 0.09 / 6 is 0.015, which rounds to 0.02; five of those make 0.10 and would leave -0.01 for
    // the last. Nine cents are instead one for each part plus three more, given to the last three.
    EXPECT_EQ(texto(DividirTotalEmParcelas(*Currency::parseSql("0.09"), 6)), (QStringList{"0.01", "0.01", "0.01", "0.02", "0.02", "0.02"}));
    const QList<Currency> cento = DividirTotalEmParcelas(*Currency::parseSql("1.00"), 120);
    // One hundred cents cannot reach 120 parts, so 20 of them are zero.
    EXPECT_EQ(cento.count(Currency()), 20);
    EXPECT_EQ(cento.count(*Currency::parseSql("0.01")), 100);
    EXPECT_EQ(cento.last(), *Currency::parseSql("0.01"));
    for (const char *total : {"0.00", "0.01", "0.02", "0.05", "0.09", "0.10", "0.15", "1.00", "100.00", "999.99", "-0.09", "-100.00",
                              "-1.00"}) {
        const Currency t = *Currency::parseSql(total);
        for (int parcelas : {1, 2, 3, 5, 6, 7, 11, 12, 60, 120, 150}) {
            const QList<Currency> partes = DividirTotalEmParcelas(t, parcelas);
            // Must hold before the extremes are read: on an empty list minmax_element returns end
            // iterators, which cannot be dereferenced.
            ASSERT_EQ(partes.size(), parcelas);
            Currency soma;
            const auto [menor, maior] = std::minmax_element(partes.cbegin(), partes.cend());
            EXPECT_LE(*maior - *menor, *Currency::parseSql("0.01")) << total << " / " << parcelas;
            for (const Currency &p : partes) {
                // The total's sign chooses which sign is forbidden for the parts; a zero part is
                // accepted either way.
                EXPECT_FALSE(t >= Currency() ? p < Currency() : p > Currency()) << total << " / " << parcelas << ": " << p.toSql().toStdString();
                soma += p;
            }
            EXPECT_EQ(soma, t) << total << " / " << parcelas;
        }
    }
}

TEST(Dinheiro, SharesByPercentagesAddUpAndTheLastTakesTheRest)
{
    struct Caso { const char *total; QList<int> centesimos; QStringList esperado; };  // percentages in hundredths
    // Only the parts before the last are rounded from their percentage. For 100.01 they are 33.33
    // each, and the last gets 100.01 - 66.66 = 33.35, though 33.34 % of it would round to 33.34.
    const Caso casos[] = {
        {"100.00", {3333, 3333, 3334}, {"33.33", "33.33", "33.34"}},
        {"10.00", {3333, 3333, 3334}, {"3.33", "3.33", "3.34"}},       // 3.334 alone would round to 3.33
        {"100.01", {3333, 3333, 3334}, {"33.33", "33.33", "33.35"}},
        {"0.01", {5000, 5000}, {"0.01", "0.00"}},                     // the half goes away from zero, the last has none left
        {"0.01", {3333, 3333, 3334}, {"0.00", "0.00", "0.01"}},
        {"-10.00", {3333, 3333, 3334}, {"-3.33", "-3.33", "-3.34"}},
        {"-0.01", {5000, 5000}, {"-0.01", "0.00"}},
        {"1000.00", {6000, 5000, -1000}, {"600.00", "500.00", "-100.00"}},  // shares over 100 %: the last is negative
        {"12.3456", {5000, 5000}, {"6.17", "6.1756"}},                 // the last keeps what the total holds
        {"50.00", {}, {}},
    };
    for (const Caso &c : casos) {
        QList<Currency> percentuais;
        // fromCents turns hundredths into the percentage: 3333 becomes 33.33.
        for (int p : c.centesimos)
            percentuais << Currency::fromCents(p);
        QStringList obtido;
        // A part with digits below the cent is printed with four decimals, otherwise 6.1756 would
        // appear as 6.18 and the leftover would go unseen.
        for (const Currency &p : DividirPorPercentuais(*Currency::parseSql(c.total), percentuais))
            obtido << (p.roundedTo(2) == p ? p.toSql() : p.toSql(4));
        EXPECT_EQ(obtido, c.esperado) << c.total;
    }
}
