/*
 * Checks the date arithmetic behind contract terms with fixed tables of dates, without a database
 * or a form. Deslocar moves a date by a term, PrazoEm measures a span in one unit, and
 * MesesInteiros counts the months of a contract. The two ways of counting months differ, so one
 * cannot stand in for the other.
 */
#include "contracts/ciclo/PrazoContrato.h"

#include <gtest/gtest.h>

using namespace PrazoContrato;

namespace prazocontrato_teste {

// Takes day, month, year, the reverse of QDate's own order.
QDate d(int dia, int mes, int ano) { return QDate(ano, mes, dia); }

} // namespace prazocontrato_teste
using namespace prazocontrato_teste;

TEST(PrazoContrato, DeslocaDiasMesesEAnosNosDoisSentidos)
{
    struct Caso
    {
        QDate data;
        int prazo;
        Unidade unidade;
        int sentido;
        std::optional<QDate> esperado;
    };
    // Months clamp to the last day, so 31/01/2017 plus one month is 28/02/2017. Years do not:
    // 29/02/2016 plus one year gives no date, while 29/02/2020 minus four lands on 29/02/2016. An
    // invalid date gives no result.
    const Caso casos[] = {
        {d(31, 1, 2017), 1, Unidade::Meses, 1, d(28, 2, 2017)},
        {d(31, 3, 2017), 1, Unidade::Meses, -1, d(28, 2, 2017)},
        {d(15, 3, 2016), 30, Unidade::Meses, 1, d(15, 9, 2018)},
        {d(1, 1, 2017), 365, Unidade::Dias, 1, d(1, 1, 2018)},
        {d(1, 1, 2018), 365, Unidade::Dias, -1, d(1, 1, 2017)},
        {d(28, 2, 2016), 2, Unidade::Anos, 1, d(28, 2, 2018)},
        {d(29, 2, 2016), 1, Unidade::Anos, 1, std::nullopt},
        {d(29, 2, 2020), 4, Unidade::Anos, -1, d(29, 2, 2016)},
        {QDate(), 1, Unidade::Dias, 1, std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Deslocar(c.data, c.prazo, c.unidade, c.sentido), c.esperado) << c.data.toString(Qt::ISODate).toStdString();
}

TEST(PrazoContrato, PrazoEmCadaUnidadeArredondadoParaBaixo)
{
    struct Caso
    {
        QDate inicio, fim;
        Unidade unidade;
        int esperado;
    };
    // Years and months come from the number of days: 365 days are 0 years and 366 are 1. The 334
    // days up to 01/12/2017 give 10 months, though the calendar shows 11. Rounding goes down below
    // zero too, so one day backwards is -1 month.
    const Caso casos[] = {
        {d(1, 1, 2017), d(1, 1, 2018), Unidade::Dias, 365},
        {d(1, 1, 2017), d(1, 1, 2018), Unidade::Anos, 0},
        {d(1, 1, 2016), d(1, 1, 2017), Unidade::Anos, 1},
        {d(1, 1, 2017), d(1, 1, 2017).addDays(334), Unidade::Meses, 10},
        {d(10, 1, 2017), d(9, 1, 2017), Unidade::Meses, -1},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PrazoEm(c.unidade, c.inicio, c.fim), c.esperado);
}

TEST(PrazoContrato, MesesInteirosEntreInicioEFim)
{
    EXPECT_EQ(MesesInteiros(d(15, 3, 2016), d(15, 9, 2018)), 30);
    EXPECT_EQ(MesesInteiros(d(31, 1, 2017), d(28, 2, 2017)), 1);
    // A single day already counts as one month, where rounding down would give 0.
    EXPECT_EQ(MesesInteiros(d(1, 1, 2017), d(2, 1, 2017)), 1);
    EXPECT_EQ(MesesInteiros(d(1, 1, 2017), QDate()), 0);
}
