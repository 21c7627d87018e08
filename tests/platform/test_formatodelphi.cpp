/*
 * Checks, table by table, how numbers, masked texts and typed dates are turned into Brazilian text
 * and back. Numbers travel as decimal text and not as doubles, which is what makes exact rounding
 * and very long values possible. For masks, acceptance and the stored value are tested separately,
 * because a refused text still yields a value. The readers for typed numbers and dates return an
 * empty optional for bad input instead of a nearest guess.
 */
#include "ImpressaoQt.h"
#include "platform/data/FormatoDelphi.h"

#include <gtest/gtest.h>

using namespace ds::Formato;

namespace formatodelphi_teste {

// Decodes the literals as UTF-8, so that "\xC2\xBA" becomes the one character "º" and not two. The
// named namespace keeps this function apart from the one of the same name in another test.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

} // namespace formatodelphi_teste
using namespace formatodelphi_teste;

// Rounding comes before the choice of sign and section: "-0.004" rounds to zero and loses its
// minus, and "0.001" with three sections takes the third one. An empty second section falls back
// to the first with a minus sign, so "-3" gives "-3,00". Text that is no number gives an empty
// result.
TEST(FormatoDelphi, FormatFloatGivesTheBrazilianTextOfTheExactValue)
{
    struct Caso { const char *formato; const char *valor; const char *texto; };
    // An empty format drops trailing zeros ("1234.50" gives "1234,5"). A "0" placeholder forces a
    // digit while "#" shows one only if it is there, so "0.##" turns "2" into "2" without a comma.
    const Caso casos[] = {
        {"###,###,###,##0.00", "1234.56", "1.234,56"},
        {"###,###,###,##0.00", "-1234.56", "-1.234,56"},
        {"###,###,###,##0.00", "0", "0,00"},
        {"###,###,###,##0.00", "0.5", "0,50"},
        {"###,###,###,##0.00", "1234567.8", "1.234.567,80"},
        {"###,###,###,##0.00", "123456", "123.456,00"},
        // More digits than placeholders: all shown, still grouped.
        {"###,###,###,##0.00", "98765432109876.5", "98.765.432.109.876,50"},
        // Exact halves of the decimal text, away from zero (2.675 is below half as a double).
        {"###,###,###,##0.00", "2.675", "2,68"},
        {"###,###,###,##0.00", "-2.675", "-2,68"},
        {"###,###,###,##0.00", "999999.995", "1.000.000,00"},
        {"###,###,###,##0.00", "-0.004", "0,00"},
        {"R$ #,##0.00", "1500", "R$ 1.500,00"},
        {"R$ #,##0.00", "-5", "R$ -5,00"},
        {"#########0.00", "1234567.891", "1234567,89"},
        {"0000", "12", "0012"},
        {"0000", "12345", "12345"},
        {"000", "7", "007"},
        {"00000", "-42", "-00042"},
        {"0", "99.5", "100"},
        {"0.##", "1.5", "1,5"},
        {"0.##", "2", "2"},
        {"'Cod. '0000", "7", "Cod. 0007"},
        {"\"n\xC2\xBA\" 0", "3", "n\xC2\xBA 3"},
        {"#,##0.00;(#,##0.00)", "-1234.5", "(1.234,50)"},
        {"#,##0.00;(#,##0.00);'zero'", "0.001", "zero"},
        {"#,##0.00;(#,##0.00);'zero'", "-0.001", "zero"},
        {"#,##0.00;;'zero'", "-3", "-3,00"},
        {"", "1234.50", "1234,5"},
        {"", "-0.50", "-0,5"},
        {"", "10", "10"},
        {"", "0.0", "0"},
        // Texts as the fields hand them over: blanks, a sign, leading zeros, a bare point.
        {"###,###,###,##0.00", " 12.5 ", "12,50"},
        {"###,###,###,##0.00", "+7", "7,00"},
        {"###,###,###,##0.00", "0012.30", "12,30"},
        {"###,###,###,##0.00", ".5", "0,50"},
        {"###,###,###,##0.00", "7.", "7,00"},
        {"###,###,###,##0.00", "0.995", "1,00"},
        {"###,###,###,##0.00", "-0.995", "-1,00"},
        {"###,###,###,##0.00", "1234567890123456789012345678901234567890123456789.125",
         "1.234.567.890.123.456.789.012.345.678.901.234.567.890.123.456.789,13"},
        {"0", "0.5", "1"},
        {"0", "0.49", "0"},
        {"00000", "00042", "00042"},
        {"###,###,###,##0.00", "abc", ""},
        {"###,###,###,##0.00", "1.2.3", ""},
        {"###,###,###,##0.00", ".", ""},
        {"###,###,###,##0.00", "", ""},
    };
    // The values are plain ASCII, so Latin-1 is enough for them; formats and results may hold
    // accents and go through u8.
    for (const Caso &c : casos)
        EXPECT_EQ(FormatFloat(u8(c.formato), QString::fromLatin1(c.valor)), u8(c.texto)) << c.formato << " " << c.valor;
}

TEST(FormatoDelphi, EditMasksShowStoredValuesAndStoreTypedTexts)
{
    // Each mask has three parts: the pattern, 1 or 0 for storing the literals or not, and the
    // character that shows a blank. In the pattern "0" is a required digit and "9" an optional
    // one, so this date needs all four digits of the year.
    const QString data = QStringLiteral("!99/99/0000;1;_");
    // Here the last two year positions are optional, so two digits typed at either end of the year
    // are accepted.
    const QString dataAnoCurto = QStringLiteral("!99/99/9900;1;_");
    const QString cpf = QStringLiteral("999.999.999-99;0;_");
    const QString cep = QStringLiteral("99999-999;0;_");
    const QString fone = QStringLiteral("!(99) c999-9999;0;_");

    // Display of what is stored.
    struct Exibicao { QString mascara; const char *valor; const char *texto; };
    // Without "!" a short value fills from the left, so "0131" shows as "0131_-___" in the zip
    // mask.
    const Exibicao exibicoes[] = {
        {data, "25/12/2024", "25/12/2024"},
        {data, "", "__/__/____"},
        {cpf, "12345678901", "123.456.789-01"},
        {cpf, "", "___.___.___-__"},
        {cep, "01310100", "01310-100"},
        {cep, "0131", "0131_-___"},
        {fone, "1133334444", "(11) 3333-4444"},
        {fone, "11 3334444", "(11) _333-4444"},
        // "!" masks drop leading blanks on storing, so a short value is put back at the right.
        {fone, "33334444", "(__) 3333-4444"},
    };
    for (const Exibicao &e : exibicoes)
        EXPECT_EQ(FormatMaskText(e.mascara, u8(e.valor)), u8(e.texto)) << e.mascara.toStdString() << " " << e.valor;

    // Typed texts: whether the mask accepts them and what is stored.
    struct Digitado { QString mascara; const char *texto; bool aceito; const char *armazenado; };
    // The stored text is built even when the mask refuses the input. Literals come from the mask,
    // so "25-12-2024" is refused yet gives "25/12/2024". With "!" blanks move to the front of
    // their group: "(11) 333_-4444" is stored as "11 3334444". The CPF mask has no "!" and simply
    // drops its trailing blank.
    const Digitado digitados[] = {
        {data, "25/12/2024", true, "25/12/2024"},
        {data, "__/__/____", true, "/  /"},      // the empty date the blank-date handlers look for
        {data, "  /  /    ", true, "/  /"},
        {data, "25/12/20__", false, "25/12/  20"},
        {data, "25/12/2O24", false, "25/12/2O24"},
        {data, "25-12-2024", false, "25/12/2024"},
        {dataAnoCurto, "25/12/2024", true, "25/12/2024"},
        {dataAnoCurto, "25/12/__24", true, "25/12/  24"},
        {dataAnoCurto, "25/12/24__", true, "25/12/  24"},
        {dataAnoCurto, "25/12/____", false, "25/12/"},
        {cpf, "123.456.789-01", true, "12345678901"},
        {cpf, "___.___.___-__", true, ""},
        {cpf, "123.456.789-0_", true, "1234567890"},
        {cpf, "123.456.789-0A", false, "1234567890A"},
        {cpf, "123.456.789-012", false, "12345678901"},
        {cep, "01310-100", true, "01310100"},
        {fone, "(11) 3333-4444", true, "1133334444"},
        {fone, "(11) _333-4444", true, "11 3334444"},
        {fone, "(11) 333_-4444", true, "11 3334444"},
        {fone, "(__) ____-____", true, ""},
        {fone, "(11) 3333-444x", false, "113333444x"},
    };
    for (const Digitado &d : digitados) {
        const QString texto = u8(d.texto);
        EXPECT_EQ(MascaraAtendida(d.mascara, texto), d.aceito) << d.mascara.toStdString() << " " << d.texto;
        EXPECT_EQ(ValorDaMascara(d.mascara, texto), u8(d.armazenado)) << d.mascara.toStdString() << " " << d.texto;
    }

    // What is stored shows again as it was typed.
    for (const char *digitado : {"(11) 3333-4444", "(11) _333-4444"})
        EXPECT_EQ(FormatMaskText(fone, ValorDaMascara(fone, u8(digitado))), u8(digitado));
}

// The result is normalized decimal text with a point: leading zeros and a plus sign go, "-0"
// becomes "0", but typed decimals stay, so "+3,10" gives "3.10". Points are accepted only where
// they separate groups of three digits, which is why "1.23,4" is refused.
TEST(FormatoDelphi, TypedNumbersAreReadExactly)
{
    struct Caso { const char *texto; const char *decimal; };
    const Caso validos[] = {
        {"1.234,56", "1234.56"}, {"1234,56", "1234.56"}, {"-0,5", "-0.5"}, {" 12 ", "12"},
        {",5", "0.5"}, {"1.234.567,891", "1234567.891"}, {"007", "7"}, {"-0", "0"},
        {"+3,10", "3.10"}, {"98765432109876543,21", "98765432109876543.21"},
    };
    for (const Caso &c : validos) {
        const auto lido = LerDecimal(QString::fromLatin1(c.texto));
        ASSERT_TRUE(lido.has_value()) << c.texto;
        EXPECT_EQ(*lido, QString::fromLatin1(c.decimal)) << c.texto;
    }
    // "1.5" is refused rather than read as fifteen.
    for (const char *ruim : {"", "-", ",", "abc", "1.5", "1.23,4", "12,3,4", "--1", "1 000", "12a", "1e3"})
        EXPECT_FALSE(LerDecimal(QString::fromLatin1(ruim)).has_value()) << ruim;
}

// Two-digit years up to 49 fall in the 2000s and those from 50 on in the 1900s: "31/12/49" is 2049
// and "01/01/50" is 1950. "25/12/  24" must be read too, because that is how a date mask stores a
// short year.
TEST(FormatoDelphi, TypedDatesTakeTwoDigitYearsInTheirWindow)
{
    struct Caso { const char *texto; QDate data; };
    const Caso validos[] = {
        {"25/12/2024", QDate(2024, 12, 25)}, {"25/12/24", QDate(2024, 12, 25)}, {"25/12/  24", QDate(2024, 12, 25)},
        {"31/12/49", QDate(2049, 12, 31)}, {"01/01/50", QDate(1950, 1, 1)}, {"1/2/1999", QDate(1999, 2, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
    };
    for (const Caso &c : validos)
        EXPECT_EQ(LerData(QString::fromLatin1(c.texto)), std::optional<QDate>(c.data)) << c.texto;
    // A blank date is refused like an impossible one, so callers see no difference between them. A
    // three-digit year and anything after the date are refused as well.
    for (const char *ruim : {"", "  /  /    ", "/  /", "29/02/2023", "32/01/2024", "25/13/2024", "25-12-2024", "25/12/024",
                             "25/12/2024 10:00", "25/12/2024x"})
        EXPECT_FALSE(LerData(QString::fromLatin1(ruim)).has_value()) << ruim;

    // Seconds may be left out, and a date alone means midnight.
    EXPECT_EQ(LerDataHora(QStringLiteral("25/12/2024 13:45:10")), std::optional<QDateTime>(QDateTime(QDate(2024, 12, 25), QTime(13, 45, 10))));
    EXPECT_EQ(LerDataHora(QStringLiteral("25/12/24 08:05")), std::optional<QDateTime>(QDateTime(QDate(2024, 12, 25), QTime(8, 5))));
    EXPECT_EQ(LerDataHora(QStringLiteral("25/12/2024")), std::optional<QDateTime>(QDateTime(QDate(2024, 12, 25), QTime(0, 0))));
    // An hour needs its minutes, and a time without a date is not enough.
    for (const char *ruim : {"25/12/2024 24:00", "25/12/2024 10:60", "25/12/2024 10", "10:00"})
        EXPECT_FALSE(LerDataHora(QString::fromLatin1(ruim)).has_value()) << ruim;
}
