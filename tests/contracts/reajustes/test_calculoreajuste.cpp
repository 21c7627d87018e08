/*
 * Checks CalcularReajuste against index tables built in memory. The helpers turn short texts into
 * dates, amounts, a month table and a contract, and each test passes that contract with a limit
 * date and an optional from date. An empty result means the contract does not qualify. Otherwise
 * the tests compare the due date, the adjustment date, the months walked, the percentage, the new
 * rent and the note. The contract only points at its table, so each table is declared before the
 * contracts that use it and outlives them.
 */
#include "contracts/reajustes/CalculoReajuste.h"

#include <gtest/gtest.h>

namespace calculoreajuste_teste {

QDate D(const char *ddmmyyyy) { return QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")); }
// The parsed result is dereferenced unchecked, so the text must be a valid amount in SQL form,
// with a point as in "1000.00".
Currency V(const char *sql) { return *Currency::parseSql(QString::fromLatin1(sql)); }

// Every month from 01/2019 to 12/2026 at the same variation.
ValoresIndice TodosOsMeses(const char *valor)
{
    ValoresIndice v;
    // Keys take the form "03/24", the same one the expected first and last months use. The span
    // reaches beyond the dates under test, so a month is missing only where a test removes it.
    for (QDate m(2019, 1, 1); m.year() < 2027; m = m.addMonths(1))
        v.insert(m.toString(QStringLiteral("MM/yy")), V(valor));
    return v;
}

// A rent of 1000.00 with a period of 12 months. A null table also sets the flag before it to
// false, which stands for a contract without an index; an empty table is a different case with its
// own note. An empty base text gives an invalid date.
ContratoAReajustar Contrato(const char *base, const ValoresIndice *valores, const char *tipo = "P")
{
    return {D(base), 12, V("1000.00"), valores != nullptr, QString::fromLatin1(tipo), valores};
}

} // namespace calculoreajuste_teste
using namespace calculoreajuste_teste;

TEST(CalculoReajuste, DueDateAnniversaryAndMonthsWalked)
{
    const ValoresIndice meioPorCento = TodosOsMeses("0.50");
    struct Caso
    {
        // The due date is the first anniversary, while the adjustment date is the latest one the
        // limit admits. With base 10/04/2021 and limit 05/03/2025 these are 10/04/2022 and
        // 10/04/2024, so 36 months are walked, from 04/21 to 03/24.
        const char *base, *limite, *vencimento, *dataReajuste, *primeiro, *ultimo;
        qsizetype meses;
    };
    const Caso casos[] = {
        {"15/03/2024", "20/03/2025", "15/03/2025", "15/03/2025", "03/24", "02/25", 12},
        // A base day of 29 or more walks from the next month up to the anniversary's own.
        {"31/05/2023", "31/05/2024", "31/05/2024", "31/05/2024", "06/23", "05/24", 12},
        {"30/01/2023", "31/01/2024", "30/01/2024", "30/01/2024", "02/23", "01/24", 12},
        // Overdue for years: the latest anniversary, April being after the limit's March.
        {"10/04/2021", "05/03/2025", "10/04/2022", "10/04/2024", "04/21", "03/24", 36},
        // A 29 February anniversary falls on the 28th and still walks twelve months.
        {"29/02/2024", "10/03/2025", "28/02/2025", "28/02/2025", "03/24", "02/25", 12},
        {"29/02/2020", "01/03/2023", "28/02/2021", "28/02/2023", "03/20", "02/23", 36},
    };
    for (const Caso &c : casos) {
        const auto r = CalcularReajuste(Contrato(c.base, &meioPorCento), {D(c.limite), {}});
        ASSERT_TRUE(r.has_value()) << c.base;
        EXPECT_EQ(r->vencimento, D(c.vencimento)) << c.base;
        EXPECT_EQ(r->dataReajuste, D(c.dataReajuste)) << c.base;
        // Stops the test on a wrong size, since first and last need a list that is not empty.
        ASSERT_EQ(r->meses.size(), c.meses) << c.base;
        EXPECT_EQ(r->meses.first(), QLatin1String(c.primeiro)) << c.base;
        EXPECT_EQ(r->meses.last(), QLatin1String(c.ultimo)) << c.base;
        EXPECT_TRUE(r->obs.isEmpty()) << c.base;
    }
}

TEST(CalculoReajuste, QualifiesByLimitPeriodAndFromDate)
{
    const ValoresIndice v = TodosOsMeses("0.50");
    // Due 15/03/2022; the anniversary 15/03/2025 lies after the limit.
    ContratoAReajustar atrasado = Contrato("15/03/2021", &v);
    EXPECT_TRUE(CalcularReajuste(atrasado, {D("10/03/2025"), {}}).has_value());
    // Being overdue is not enough once a from date is given: the latest anniversary within the
    // limit is 15/03/2024, before 01/01/2025. With the limit at 20/03/2025 the anniversary
    // 15/03/2025 falls inside the range.
    EXPECT_FALSE(CalcularReajuste(atrasado, {D("10/03/2025"), D("01/01/2025")}).has_value());
    EXPECT_TRUE(CalcularReajuste(atrasado, {D("20/03/2025"), D("01/03/2025")}).has_value());

    EXPECT_FALSE(CalcularReajuste(Contrato("15/03/2024", &v), {D("14/03/2025"), {}}).has_value());
    ContratoAReajustar semPeriodo = Contrato("15/03/2024", &v);
    semPeriodo.periodo.reset();
    EXPECT_FALSE(CalcularReajuste(semPeriodo, {D("20/03/2025"), {}}).has_value());
    // An invalid limit or an invalid base date yields no result instead of an error.
    EXPECT_FALSE(CalcularReajuste(Contrato("15/03/2024", &v), {QDate(), {}}).has_value());
    EXPECT_FALSE(CalcularReajuste(Contrato("", &v), {D("20/03/2025"), {}}).has_value());
}

TEST(CalculoReajuste, PercentageRentAndNotes)
{
    const ValoresIndice meio = TodosOsMeses("0.50");
    ValoresIndice semMarcoAbril = meio;
    semMarcoAbril.remove(QStringLiteral("03/24"));
    semMarcoAbril.remove(QStringLiteral("04/24"));
    ValoresIndice negativo = meio;
    negativo.insert(QStringLiteral("08/24"), V("-0.50"));
    const ValoresIndice zeros = TodosOsMeses("0.00");
    const ValoresIndice nenhum;
    const ValoresIndice umMesEmMoeda{{QStringLiteral("07/24"), V("12.50")}};

    struct Caso
    {
        const char *nome;
        ContratoAReajustar contrato;
        // An empty obs demands an empty note, while a null one leaves the note unchecked. The
        // percentage is compared to twelve decimals and includes the rounding of the steps: exact
        // compounding of twelve months at 0.50 % would give 6.16778118645.
        const char *percentual, *valor, *obs;
    };
    const Caso casos[] = {
        {"todos", Contrato("15/03/2024", &meio), "6.167781186600", "1061.68", ""},
        {"faltando", Contrato("15/03/2024", &semMarcoAbril), "5.114013204200", "1051.14",
         "Valor do índice não cadastrado para o(s) mes(es): 03/2024, 04/2024"},
        {"negativo", Contrato("15/03/2024", &negativo), "5.111385353700", "1051.11", ""},
        {"sem índice", Contrato("15/03/2024", nullptr), "0.000000000000", "1000.00",
         "Índice não informado para esta locação."},
        // A year of 0,00 months is an adjustment of 0 %, not a missing index.
        {"zeros", Contrato("15/03/2024", &zeros), "0.000000000000", "1000.00", ""},
        {"sem valores", Contrato("15/03/2024", &nenhum, ""), "0.000000000000", "1000.00",
         "Valores do índice nao cadastrado para o período solicitado."},
        {"moeda", Contrato("15/03/2024", &umMesEmMoeda, "M"), "1.250000000000", "1012.50", nullptr},
    };
    for (const Caso &c : casos) {
        const auto r = CalcularReajuste(c.contrato, {D("20/03/2025"), {}});
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_EQ(r->percentual.texto(), QLatin1String(c.percentual)) << c.nome;
        EXPECT_EQ(r->valorReajustado, V(c.valor)) << c.nome;
        if (c.obs) {
            EXPECT_EQ(r->obs, QString::fromUtf8(c.obs)) << c.nome;
        }
    }
    // Cutting the percentage to two decimals rounds it: 6.1677 becomes 6.17.
    EXPECT_EQ(CalcularReajuste(Contrato("15/03/2024", &meio), {D("20/03/2025"), {}})->percentual.emCentavos(), V("6.17"));
}

TEST(CalculoReajuste, CurrencyIndexOnZeroRentAndLongNotes)
{
    const ValoresIndice umMes{{QStringLiteral("07/24"), V("12.50")}};
    ContratoAReajustar semAluguel = Contrato("15/03/2024", &umMes, "M");
    // A currency index adds its amount to the rent, so 0.00 becomes 12.50. No percentage of a zero
    // rent exists, and zero is reported.
    semAluguel.valor = V("0.00");
    const auto r = CalcularReajuste(semAluguel, {D("20/03/2025"), {}});
    EXPECT_EQ(r->valorReajustado, V("12.50"));
    EXPECT_TRUE(r->percentual.isZero());

    const ValoresIndice nenhum;
    const auto longo = CalcularReajuste(Contrato("10/04/2021", &nenhum, ""), {D("05/04/2024"), {}});
    EXPECT_EQ(longo->obs, QStringLiteral("Valores do índice nao cadastrado para o período solicitado."));
    // Only 05/21 has a value, so the list of missing months jumps from 04/2021 to 06/2021 and the
    // note is cut at 250 characters.
    ValoresIndice umSo{{QStringLiteral("05/21"), V("1.00")}};
    const auto cortado = CalcularReajuste(Contrato("10/04/2021", &umSo), {D("05/04/2024"), {}});
    EXPECT_EQ(cortado->obs.size(), 250);
    EXPECT_TRUE(cortado->obs.startsWith(QStringLiteral("Valor do índice não cadastrado para o(s) mes(es): 04/2021, 06/2021")));
}
