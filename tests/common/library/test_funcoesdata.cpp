/*
 * Pins the date helpers down with tables of inputs and expected results: formatting, typed dates,
 * month references, ages, holidays and working days. Functions that depend on today run under a
 * RelogioTeste, which sets the date the code sees, so results don't vary with the day of the run.
 * pascoaOudin computes Easter a second time; the Easter test compares DataPascoa with it and the
 * holiday test derives the movable holidays from it.
 */
#include "ImpressaoQt.h"
#include "RelogioTeste.h"
#include "common/library/FuncoesData.h"

#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

namespace funcoesdata_teste {

// Easter by Oudin's algorithm, kept apart from the program's own so the two
// check each other.
QDate pascoaOudin(int ano)
{
    // For 2024: g = 10, c = 20, h = 214 % 30 = 4, i = 4, j = 2521 % 7 = 1 and l = 3, which gives
    // month 3 and day 31. The method relies on the truncation of integer division.
    const int g = ano % 19;
    const int c = ano / 100;
    const int h = (c - c / 4 - (8 * c + 13) / 25 + 19 * g + 15) % 30;
    const int i = h - (h / 28) * (1 - (29 / (h + 1)) * ((21 - g) / 11));
    const int j = (ano + ano / 4 + i + 2 - c + c / 4) % 7;
    const int l = i - j;
    // From l = 4 on, (l + 40) / 44 becomes 1 and the month is April; mes / 4 is then 1 too and
    // takes off March's 31 days. With l = 4 the day is 4 + 28 - 31 = 1.
    const int mes = 3 + (l + 40) / 44;
    return QDate(ano, mes, l + 28 - 31 * (mes / 4));
}

struct TextoEsperado
{
    QString entrada;
    QString esperado;
};

} // namespace funcoesdata_teste
using namespace funcoesdata_teste;

TEST(FuncoesData, DataParaSqlWritesEnglishMonthsAndFourDigitYears)
{
    const QStringList meses = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int mes = 1; mes <= 12; ++mes)
        EXPECT_EQ(DataParaSQL(QDate(2024, mes, 5)), "05-" + meses.at(mes - 1) + "-2024");
    EXPECT_EQ(DataParaSQL(QDate(2024, 1, 1)), "01-Jan-2024");
    EXPECT_EQ(DataParaSQL(QDate(999, 12, 31)), "31-Dec-0999");
    EXPECT_EQ(DataParaSQL(QDate()), "");
}

TEST(FuncoesData, ZerosEsquerdaPadsButNeverCuts)
{
    EXPECT_EQ(ZerosEsquerda(7, 2), "07");
    EXPECT_EQ(ZerosEsquerda(0, 3), "000");
    // The width is a minimum: 123 at width 2 stays whole. The 11-digit value below is beyond 32
    // bits, so the number must travel as a 64-bit one.
    EXPECT_EQ(ZerosEsquerda(123, 2), "123");
    EXPECT_EQ(ZerosEsquerda(12345678901LL, 12), "012345678901");
}

TEST(FuncoesData, UltimoDiaMes)
{
    // 1900 and 2000 test the century rule: a year divisible by 100 is a leap year only when 400
    // divides it too, so February ends on 28 in 1900 and on 29 in 2000.
    const struct
    {
        QDate data;
        QDate esperado;
    } casos[] = {
        {QDate(2024, 2, 1), QDate(2024, 2, 29)},   {QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {QDate(2023, 2, 14), QDate(2023, 2, 28)},  {QDate(1900, 2, 10), QDate(1900, 2, 28)},
        {QDate(2000, 2, 10), QDate(2000, 2, 29)},  {QDate(2023, 1, 31), QDate(2023, 1, 31)},
        {QDate(2024, 4, 30), QDate(2024, 4, 30)},  {QDate(2024, 12, 1), QDate(2024, 12, 31)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(UltimoDiaMes(c.data), c.esperado) << c.data.toString(Qt::ISODate).toStdString();

    const QDateTime comHora(QDate(2024, 2, 10), QTime(13, 45, 10));
    EXPECT_EQ(UltimoDiaMes(comHora), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
}

TEST(FuncoesData, CalculaIdadeCountsOnlyBirthdaysReached)
{
    // Someone born on 29 February gets older on 1 March in a common year: on 28 February 2023 the
    // age is still 22, a day later 23.
    const struct
    {
        QDate nascimento;
        QDate referencia;
        int idade;
    } casos[] = {
        {QDate(1990, 6, 15), QDate(2024, 6, 14), 33}, {QDate(1990, 6, 15), QDate(2024, 6, 15), 34},
        {QDate(1990, 6, 15), QDate(2024, 5, 31), 33}, {QDate(1990, 6, 15), QDate(2024, 7, 1), 34},
        {QDate(2000, 2, 29), QDate(2023, 2, 28), 22}, {QDate(2000, 2, 29), QDate(2023, 3, 1), 23},
        {QDate(2024, 3, 5), QDate(2024, 3, 5), 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CalculaIdade(c.nascimento, c.referencia), c.idade) << c.referencia.toString(Qt::ISODate).toStdString();
}

TEST(FuncoesData, DataPadraoFollowsTheClock)
{
    RelogioTeste relogio(QDate(2024, 2, 10));
    // H gives today, P the first and U the last day of the current month; an unknown letter gives
    // empty text instead of an error.
    EXPECT_EQ(DataPadrao("H"), "10/02/2024");
    EXPECT_EQ(DataPadrao("p"), "01/02/2024");
    EXPECT_EQ(DataPadrao("U"), "29/02/2024");
    EXPECT_EQ(DataPadrao("X"), "");
    relogio.definir(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
    EXPECT_EQ(DataPadrao("h"), "31/12/2025");
    EXPECT_EQ(DataPadrao("P"), "01/12/2025");
}

TEST(FuncoesData, ParteDataAcceptsOnlyItsUpperCaseParts)
{
    const QDate data(2024, 3, 5);
    EXPECT_EQ(ParteData("DIA", data), "05");
    EXPECT_EQ(ParteData("MES", data), "03");
    EXPECT_EQ(ParteData("ANO", data), "2024");
    // The year is not padded here, unlike in DataParaSQL, which gives 0999.
    EXPECT_EQ(ParteData("ANO", QDate(999, 1, 1)), "999");
    EXPECT_THROW(ParteData("dia", data), std::invalid_argument);
    EXPECT_THROW(ParteData("HORA", data), std::invalid_argument);
    EXPECT_THROW(ParteData("DIA", QDate()), std::invalid_argument);
}

TEST(FuncoesData, AnoBissexto)
{
    for (int ano : {2024, 2000, 2400, 1996})
        EXPECT_TRUE(AnoBissexto(ano)) << ano;
    for (int ano : {2023, 1900, 2100, 2200})
        EXPECT_FALSE(AnoBissexto(ano)) << ano;
}

TEST(FuncoesData, MonthNamesAndDatesInWords)
{
    const QStringList nomes = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int mes = 1; mes <= 12; ++mes)
        EXPECT_EQ(NomeMes(QStringLiteral("01/%1/2024").arg(mes, 2, 10, QChar(u'0'))), nomes.at(mes - 1));

    EXPECT_EQ(DataPorExtenso("05/03/2024"), "05 de Março de 2024");
    EXPECT_EQ(DataPorExtensoAos("05/03/2024"), "Aos 05 dias do mês de Março de 2024");
    EXPECT_EQ(DataPorExtenso(""), "");
    EXPECT_EQ(DataPorExtensoAos(""), "");

    // All three functions refuse these: months outside 01 to 12, letters, and texts without
    // two-digit day and month. Empty text is no error for the two long forms, as checked above.
    const QStringList ruins = {"05/13/2024", "05/00/2024", "05/ab/2024", "5/3/2024", "05"};
    for (const QString &ruim : ruins) {
        EXPECT_THROW(NomeMes(ruim), std::invalid_argument) << ruim.toStdString();
        EXPECT_THROW(DataPorExtenso(ruim), std::invalid_argument) << ruim.toStdString();
        EXPECT_THROW(DataPorExtensoAos(ruim), std::invalid_argument) << ruim.toStdString();
    }
}

TEST(FuncoesData, DataValidaChecksEachShapeByLength)
{
    // The length picks the check: 10 characters are a full date, 7 are mm/yyyy, 5 are mm/yy and 2
    // are a day. The other lengths tried here pass unchecked, such as 1/1/2024 and xyz, so a true
    // result doesn't prove a date.
    const struct
    {
        QString texto;
        bool valida;
    } casos[] = {
        {"29/02/2024", true}, {"31/02/2024", false}, {"29/02/2023", false}, {"00/01/2024", false},
        {"aa/01/2024", false}, {"01-02-2024", false}, {"02/2024", true},    {"13/2024", false},
        {"03/24", true},       {"02/99", true},       {"13/24", false},     {"31", true},
        {"32", false},         {"00", false},         {"1/1/2024", true},   {"", true},
        {"xyz", true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DataValida(c.texto), c.valida) << c.texto.toStdString();
}

TEST(FuncoesData, CompletaDataPadsDayMonthAndYear)
{
    // A lone part without a slash is left alone, so 1 stays 1, while 1/2 becomes 01/02.
    const TextoEsperado casos[] = {
        {"1/2/2024", "01/02/2024"},   {"1/02/2024", "01/02/2024"}, {"01/2/2024", "01/02/2024"},
        {"01/02/2024", "01/02/2024"}, {"01/2", "01/02"},           {"1/2", "01/02"},
        {"1", "1"},                   {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CompletaData(c.entrada), c.esperado) << c.entrada.toStdString();
}

TEST(FuncoesData, DataParaReferencia)
{
    EXPECT_EQ(DataParaReferencia(QDate()), "0");
    EXPECT_EQ(DataParaReferencia(QDate(2024, 3, 5)), "03/24");
    EXPECT_EQ(DataParaReferencia(QDate(2000, 12, 31)), "12/00");
    EXPECT_EQ(DataParaReferencia(QDate(1999, 1, 1)), "01/99");
}

TEST(FuncoesData, NormalizaReferenciaReadsWhatWasTypedOrFallsBackToToday)
{
    RelogioTeste relogio(QDate(2024, 7, 15));
    // The clock stands in July 2024, so a month without a year takes 24 and unreadable text
    // becomes 07/24. Digits without a slash split after the second: 035 is month 03 and year 5,
    // padded to 05. A four-digit year after a slash keeps its last two digits, and five bare
    // digits are refused.
    const TextoEsperado casos[] = {
        {"3", "03/24"},     {"03", "03/24"},    {"035", "03/05"},   {"0324", "03/24"}, {"1299", "12/99"},
        {"03/", "03/24"},   {"3/", "03/24"},    {"3/2024", "03/24"}, {"03/25", "03/25"}, {"12/1999", "12/99"},
        {"", "07/24"},      {"13/24", "07/24"}, {"00/24", "07/24"}, {"ab", "07/24"},   {"1324", "07/24"},
        {"12345", "07/24"}, {"03/24/", "07/24"}, {"/", "07/24"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NormalizaReferencia(c.entrada), c.esperado) << c.entrada.toStdString();
}

TEST(FuncoesData, ReferenceMonthsStepForwardAndBack)
{
    // Only the ends carry: 12/24 goes on to 01/25 and 01/00 goes back to 12/99, as the two-digit
    // year wraps. Month 13 isn't range-checked and simply steps to 14 or 12. Text not in the mm/yy
    // shape comes back unchanged.
    const struct
    {
        QString referencia;
        QString proxima;
        QString anterior;
    } casos[] = {
        {"03/24", "04/24", "02/24"}, {"09/24", "10/24", "08/24"}, {"10/24", "11/24", "09/24"},
        {"12/24", "01/25", "11/24"}, {"01/25", "02/25", "12/24"}, {"01/10", "02/10", "12/09"},
        {"12/99", "01/00", "11/99"}, {"01/00", "02/00", "12/99"}, {"13/24", "14/24", "12/24"},
        {"ab/24", "ab/24", "ab/24"}, {"03/ab", "03/ab", "03/ab"}, {"3/24", "3/24", "3/24"},
        {"", "", ""},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ProximaReferencia(c.referencia), c.proxima) << c.referencia.toStdString();
        EXPECT_EQ(ReferenciaAnterior(c.referencia), c.anterior) << c.referencia.toStdString();
    }
}

TEST(FuncoesData, DataPascoaMatchesKnownDatesAndAnIndependentAlgorithm)
{
    const QDate conhecidas[] = {
        QDate(1900, 4, 15), QDate(1913, 3, 23), QDate(1943, 4, 25), QDate(1954, 4, 18), QDate(1961, 4, 2),
        QDate(1970, 3, 29), QDate(1981, 4, 19), QDate(2000, 4, 23), QDate(2008, 3, 23), QDate(2011, 4, 24),
        QDate(2018, 4, 1),  QDate(2019, 4, 21), QDate(2024, 3, 31), QDate(2025, 4, 20), QDate(2038, 4, 25),
        QDate(2049, 4, 18), QDate(2076, 4, 19), QDate(2099, 4, 12), QDate(2100, 3, 28), QDate(2285, 3, 22),
    };
    for (const QDate &pascoa : conhecidas)
        EXPECT_EQ(DataPascoa(pascoa.year()), pascoa);
    // 1583 is the first full year of the Gregorian calendar. ASSERT stops at the first year that
    // differs, so a wrong formula doesn't print thousands of failures.
    for (int ano = 1583; ano <= 4099; ++ano)
        ASSERT_EQ(DataPascoa(ano), pascoaOudin(ano)) << ano;
}

TEST(FuncoesData, EhFeriadoHoldsExactlyOnEachYearsNationalHolidays)
{
    for (int ano = 1990; ano <= 2100; ++ano) {
        std::set<QDate> esperados = {QDate(ano, 1, 1),  QDate(ano, 4, 21),  QDate(ano, 5, 1),   QDate(ano, 9, 7),
                                     QDate(ano, 10, 12), QDate(ano, 11, 2), QDate(ano, 11, 15), QDate(ano, 12, 25)};
        // 20 November counts as a national holiday only from 2024 on.
        if (ano >= 2024)
            esperados.insert(QDate(ano, 11, 20));
        const QDate pascoa = pascoaOudin(ano);
        // Days from Easter: -47 is Carnival Tuesday, -2 Good Friday and 60 Corpus Christi. For
        // Easter on 31 March 2024 they fall on 13 February, 29 March and 30 May.
        for (int dias : {-47, -2, 0, 60})
            esperados.insert(pascoa.addDays(dias));

        // The two sets must be equal, so a missing holiday and a superfluous one both fail. A set
        // also absorbs a movable holiday that lands on a fixed one, as Good Friday did on 21 April
        // 2000.
        std::set<QDate> achados;
        for (QDate d(ano, 1, 1); d.year() == ano; d = d.addDays(1)) {
            if (EhFeriado(d))
                achados.insert(d);
        }
        ASSERT_EQ(achados, esperados) << ano;
    }
}

TEST(FuncoesData, EhFeriadoExamples)
{
    const struct
    {
        QDate data;
        bool feriado;
    } casos[] = {
        {QDate(2024, 2, 13), true},  {QDate(2024, 2, 12), false}, {QDate(2024, 2, 14), false},
        {QDate(2024, 3, 29), true},  {QDate(2024, 5, 30), true},  {QDate(2024, 5, 31), false},
        {QDate(1995, 11, 15), true}, {QDate(2023, 11, 20), false}, {QDate(2024, 11, 20), true},
        {QDate(2030, 11, 20), true}, {QDate(), false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EhFeriado(c.data), c.feriado) << c.data.toString(Qt::ISODate).toStdString();
}

TEST(FuncoesData, WorkingDays)
{
    // The second argument says whether a Saturday counts; it can't turn a holiday or a Sunday into
    // a working day.
    EXPECT_TRUE(EhDiaUtil(QDate(2024, 11, 14), false)) << "a Thursday";
    EXPECT_FALSE(EhDiaUtil(QDate(2024, 11, 15), true)) << "a holiday";
    EXPECT_TRUE(EhDiaUtil(QDate(2024, 11, 16), true)) << "a Saturday that counts";
    EXPECT_FALSE(EhDiaUtil(QDate(2024, 11, 16), false));
    EXPECT_FALSE(EhDiaUtil(QDate(2024, 11, 17), true)) << "a Sunday";

    // A working day returns itself both ways, as 2 September does. From Saturday 16 November the
    // next is Monday 18, and going back passes the holiday on Friday 15 and ends on Thursday 14.
    // From Easter Sunday, 31 March, going back skips Saturday and Good Friday to 28 March.
    const struct
    {
        QDate data;
        QDate proximo;
        QDate anterior;
    } casos[] = {
        {QDate(2024, 11, 16), QDate(2024, 11, 18), QDate(2024, 11, 14)},
        {QDate(2024, 11, 15), QDate(2024, 11, 18), QDate(2024, 11, 14)},
        {QDate(2024, 11, 20), QDate(2024, 11, 21), QDate(2024, 11, 19)},
        {QDate(2024, 9, 2), QDate(2024, 9, 2), QDate(2024, 9, 2)},
        {QDate(2024, 3, 31), QDate(2024, 4, 1), QDate(2024, 3, 28)},
        {QDate(2024, 2, 13), QDate(2024, 2, 14), QDate(2024, 2, 12)},
        {QDate(2025, 1, 1), QDate(2025, 1, 2), QDate(2024, 12, 31)},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ProximoDiaUtil(c.data), c.proximo) << c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(DiaUtilAnterior(c.data), c.anterior) << c.data.toString(Qt::ISODate).toStdString();
    }
}
