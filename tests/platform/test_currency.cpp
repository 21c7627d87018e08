#include "ImpressaoQt.h"
#include "platform/core/Currency.h"

#include <gtest/gtest.h>

TEST(Currency, ParsesBrazilianAndSqlForms)
{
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
        const auto v = c.br ? Currency::parseBr(QString::fromUtf8(c.texto)) : Currency::parseSql(QString::fromUtf8(c.texto));
        ASSERT_TRUE(v.has_value()) << c.texto;
        EXPECT_EQ(v->units(), c.unidades) << c.texto;
    }
    for (const char *ruim : {"", "abc", "1,2,3", "--1", "12a"})
        EXPECT_FALSE(Currency::parseBr(QString::fromUtf8(ruim)).has_value()) << ruim;
}

TEST(Currency, RoundsHalvesAwayFromZeroAndFormats)
{
    EXPECT_EQ(Currency::fromUnits(12350).rounded2().toBr(), "1,24");   // 1.2350
    EXPECT_EQ(Currency::fromUnits(-12350).rounded2().toBr(), "-1,24");
    EXPECT_EQ(Currency::fromUnits(12349).toSql(), "1.23");
    EXPECT_EQ(Currency::fromUnits(-12349).toSql(), "-1.23");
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
    EXPECT_EQ(aluguel.percent("0,033").toSql(4), "0.4950");
    EXPECT_EQ(aluguel.dividedBy(30).toSql(4), "50.0000");
    EXPECT_EQ(Currency::fromInt(100).dividedBy(3).toSql(4), "33.3333");
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("98765432109.99"))).toSql(), "98765432109.99");
    EXPECT_TRUE(Currency::fromVariant(QVariant()).isZero());
}
