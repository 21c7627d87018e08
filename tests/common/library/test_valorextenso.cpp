/*
 * Checks the writing of numbers in Portuguese words, from one group of three digits up to whole
 * amounts of money. CentenaPorExtenso is tested on its own with digit strings, then
 * ValorPorExtenso with Currency values parsed from Brazilian notation. The flag of the latter
 * switches between money, with reais and centavos, and a plain number without them.
 */
#include "ImpressaoQt.h"
#include "common/library/ValorExtenso.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ValorExtenso, CentenaPorExtensoWritesOneGroup)
{
    struct Caso { const char *digitos; const char *esperado; };
    // The awkward places are covered: 10 to 19 have words of their own, and an exact hundred is
    // "cem" while 101 turns to "cento e um". "000" gives an empty text, so an empty group adds no
    // words.
    const Caso casos[] = {
        {"000", ""},
        {"001", "um"},
        {"009", "nove"},
        {"010", "dez"},
        {"011", "onze"},
        {"014", "quatorze"},
        {"019", "dezenove"},
        {"020", "vinte"},
        {"050", "cinqüenta"},
        {"021", "vinte e um"},
        {"100", "cem"},
        {"101", "cento e um"},
        {"110", "cento e dez"},
        {"115", "cento e quinze"},
        {"200", "duzentos"},
        {"342", "trezentos e quarenta e dois"},
        {"999", "novecentos e noventa e nove"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CentenaPorExtenso(c.digitos), QString::fromUtf8(c.esperado)) << c.digitos;
    // The input must be exactly three digits; a shorter, longer, non-numeric or empty text is
    // refused with an exception.
    for (const char *ruim : {"12", "1234", "1a2", ""})
        EXPECT_THROW(CentenaPorExtenso(ruim), std::invalid_argument) << ruim;
}

TEST(ValorExtenso, MoneyInWords)
{
    struct Caso { const char *valor; const char *esperado; };
    // The joining word depends on the last group: 1.200 gives "um mil e duzentos", but 1.250 takes
    // a comma because its units already contain an "e". "De" comes before "reais" only when
    // nothing follows the millions or billions, so 2.000.000 has it and 2.001.000 does not. The
    // sign is dropped.
    const Caso casos[] = {
        {"0", ""},
        {"1", "um real"},
        {"1,01", "um real e um centavo"},
        {"0,01", "um centavo"},
        {"0,50", "cinqüenta centavos"},
        {"2", "dois reais"},
        {"100", "cem reais"},
        {"101", "cento e um reais"},
        {"1.000", "um mil reais"},
        {"1.001", "um mil e um reais"},
        {"1.200", "um mil e duzentos reais"},
        {"1.250,75", "um mil, duzentos e cinqüenta reais e setenta e cinco centavos"},
        // After the thousands only the units decide between ", " and " e ".
        {"342.001", "trezentos e quarenta e dois mil e um reais"},
        {"1.000.000", "um milhão de reais"},
        {"21.000.000", "vinte e um milhões de reais"},
        {"1.000.100", "um milhão e cem reais"},
        {"2.001.000", "dois milhões e um mil reais"},
        {"2.000.000,50", "dois milhões de reais e cinqüenta centavos"},
        {"1.000.000.000", "um bilhão de reais"},
        {"1.003.000.000", "um bilhão e três milhões de reais"},
        {"1.000.000.001", "um bilhão e um reais"},
        {"3.452.100.015,99",
         "três bilhões, quatrocentos e cinqüenta e dois milhões, cem mil e quinze reais e noventa e nove centavos"},
        {"999.999.999.999,99",
         "novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e nove mil, "
         "novecentos e noventa e nove reais e noventa e nove centavos"},
        {"-1.250,75", "um mil, duzentos e cinqüenta reais e setenta e cinco centavos"},
        // Words and "real"/"reais" both come from the value rounded to cents.
        {"1,005", "um real e um centavo"},
        {"0,999", "um real"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValorPorExtenso(*Currency::parseBr(c.valor), true), QString::fromUtf8(c.esperado)) << c.valor;
}

TEST(ValorExtenso, PlainNumbersInWordsLeaveTheCentsOut)
{
    struct Caso { const char *valor; const char *esperado; };
    // Zero is written out here, while as money it gives an empty text. The value 0,50 is not zero,
    // but its whole part has no words and the cents are left out, so nothing remains.
    const Caso casos[] = {
        {"0", "zero"},
        {"-5", "cinco"},
        {"1.250,75", "um mil, duzentos e cinqüenta"},
        {"1.000.000", "um milhão"},
        {"0,50", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValorPorExtenso(*Currency::parseBr(c.valor), false), QString::fromUtf8(c.esperado)) << c.valor;
}

TEST(ValorExtenso, RefusesATrillionOrMore)
{
    // The limit applies to the size of the number in both modes, so a negative trillion is refused
    // just like a positive one.
    EXPECT_THROW(ValorPorExtenso(Currency::fromInt(1'000'000'000'000), true), std::out_of_range);
    EXPECT_THROW(ValorPorExtenso(Currency::fromInt(-1'000'000'000'000), false), std::out_of_range);
    EXPECT_NO_THROW(ValorPorExtenso(*Currency::parseBr("999.999.999.999,994"), true)) << "rounds below a trillion";
}
