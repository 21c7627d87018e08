/*
 * Checks exact decimal arithmetic with twelve decimal places: quotients, percentage factors and
 * their products, and the final rounding to cents. Amounts enter as Currency and results are
 * compared as text, so a single wrong digit shows.
 */
#include "platform/core/DecimalExato.h"

#include <gtest/gtest.h>

namespace decimalexato_teste {
// Dereferences the parse result unchecked, so it is meant for literals known to parse.
Currency V(const char *sql) { return *Currency::parseSql(QString::fromLatin1(sql)); }
} // namespace decimalexato_teste
using namespace decimalexato_teste;

TEST(DecimalExato, ProductsRoundHalfToEvenAndAmountsHalfAwayFromZero)
{
    // 0.0001 ÷ 200000000 and 0.0003 ÷ 200000000 end exactly on a half of the last digit.
    EXPECT_EQ(DecimalExato::quociente(V("0.0001"), V("200000000"))->texto(), "0.000000000000");
    // The exact quotient is 1.5 units of the twelfth place and goes to the even 2; the 0.5 units
    // above go to the even 0.
    EXPECT_EQ(DecimalExato::quociente(V("0.0003"), V("200000000"))->texto(), "0.000000000002");
    EXPECT_EQ(DecimalExato::quociente(V("-0.0003"), V("200000000"))->texto(), "-0.000000000002");
    EXPECT_FALSE(DecimalExato::quociente(V("1"), V("0")).has_value());

    // The factor is 1 plus the percentage over 100: -0.50 gives 0.995.
    EXPECT_EQ(DecimalExato::fatorDoPercentual(V("-0.50")).texto(), "0.995000000000");
    EXPECT_EQ(DecimalExato::quociente(V("0.005"), V("1"))->emCentavos(), V("0.01"));
    EXPECT_EQ(DecimalExato::quociente(V("-0.005"), V("1"))->emCentavos(), V("-0.01"));
    EXPECT_EQ(DecimalExato::quociente(V("0.0049"), V("1"))->emCentavos(), V("0.00"));
    // 1000.01 × 1.0005 = 1000.510005 and 10.00 × 1.0005 = 10.005: one rounding, to cents.
    EXPECT_EQ(DecimalExato::fatorDoPercentual(V("0.05")).aplicadoA(V("1000.01")), V("1000.51"));
    EXPECT_EQ(DecimalExato::fatorDoPercentual(V("0.05")).aplicadoA(V("10.00")), V("10.01"));
    EXPECT_EQ(DecimalExato::fatorDoPercentual(V("0.05")).aplicadoA(V("-10.00")), V("-10.01"));
}

TEST(DecimalExato, FactorsBelowAMillionNeverOverflow)
{
    const DecimalExato k = *DecimalExato::quociente(V("999999.9999"), V("1"));
    EXPECT_EQ((k * DecimalExato::fatorDoPercentual(V("12.34"))).texto(), "1123399.999887660000");
    // An index month at the column's largest variation still compounds exactly.
    EXPECT_EQ((k * DecimalExato::fatorDoPercentual(V("9999999999999.99"))).texto(),
              "99999999990999899.999900010000");
    // Compounds 0.50% over 36 steps. 1.005 to the power n needs 3n decimals, so from the fifth
    // product on the result has to be rounded to twelve places.
    DecimalExato composto = DecimalExato::deInteiro(1);
    for (int i = 0; i < 36; ++i)
        composto = composto * DecimalExato::fatorDoPercentual(V("0.50"));
    EXPECT_EQ(composto.texto(), "1.196680524826");
}
