/*
 * Checks the rescission arithmetic with plain values, without a database or a window. A contract
 * gives the proportional rent and the fine, the two amounts are added up and split into parcels,
 * and the parcels become dated rows for the tenant and for the owner with any co-owners. Problems
 * come back as texts in a list the caller passes in, next to the amount. The expected figures pin
 * down where rounding happens and which row absorbs the leftover cent.
 */
#include "contracts/ciclo/CalculoRescisao.h"

#include <gtest/gtest.h>

using namespace CalculoRescisao;

namespace calculorescisao_teste {

QDate d(int dia, int mes, int ano) { return QDate(ano, mes, dia); }
// The parse result is dereferenced unchecked, so valor must be a literal parseSql accepts, with a
// dot as the decimal separator.
Currency r(const char *valor) { return *Currency::parseSql(QString::fromLatin1(valor)); }

// Must match the calculation's text exactly, since the table test looks it up in the list of
// messages.
const QString Zerada =
    QStringLiteral("Locação não esta selecionada para cobrar multa rescisória ou o valor da multa encontra-se em branco!");

// Fine 3000 for a 30-month term, 12 months minimum, from 10/03/2016.
Contrato contratoComMulta(const QDate &rescisao)
{
    Contrato c;
    c.codigo = 7;
    c.inicioContrato = d(10, 3, 2016);
    // The rescission date is stored as the end of the lease; the elapsed months are counted up to
    // it.
    c.fimLocacao = rescisao;
    c.valor = r("900");
    c.cobraMulta = true;
    c.valorMulta = r("3000");
    c.mesesMinimo = 12;
    c.mesesContrato = 30;
    return c;
}

} // namespace calculorescisao_teste
using namespace calculorescisao_teste;

TEST(CalculoRescisao, AluguelProporcionalPelosDiasDoMes)
{
    // Rent is 900, so a day is worth 30 even though March has 31 days. With base day 1 the day
    // number itself is charged: 17 x 30 = 510. With base day 10 the days since the base count: 25
    // - 10 = 15 gives 450, and 5 - 10 + 30 = 25 gives 750.
    for (const auto &[base, dia, esperado] : {std::tuple{1, 17, "510"}, std::tuple{10, 5, "750"}, std::tuple{10, 25, "450"},
                                              std::tuple{1, 1, "30"}}) {
        Contrato c;
        c.valor = r("900");
        c.diaBase = base;
        c.fimLocacao = d(dia, 3, 2017);
        QStringList criticas;
        EXPECT_EQ(AluguelProporcional(c, criticas), r(esperado)) << base << "/" << dia;
        EXPECT_TRUE(criticas.isEmpty());
    }
    Contrato c;
    c.valor = r("1000");
    c.diaBase = 1;
    c.fimLocacao = d(1, 3, 2017);
    QStringList criticas;
    EXPECT_EQ(AluguelProporcional(c, criticas), r("33.33"));
    c.valor = r("0.5");
    EXPECT_EQ(AluguelProporcional(c, criticas), r("0.02")) << "0.01666… rounds once, away from the half";

    Contrato aberto;
    aberto.codigo = 7;
    AluguelProporcional(aberto, criticas);
    // An open lease has no end date and is reported by its code. Comparing the whole list also
    // proves that the two earlier calls added nothing to it.
    EXPECT_EQ(criticas, QStringList{QStringLiteral("Locação 7 não foi encerrada")});
}

TEST(CalculoRescisao, MesesDecorridosDoInicioARescisao)
{
    EXPECT_EQ(MesesDecorridos(d(10, 3, 2016), d(20, 7, 2016)), 4);
    EXPECT_EQ(MesesDecorridos(d(31, 1, 2016), d(15, 3, 2016)), 2) << "31 February is taken as 29/02";
    EXPECT_EQ(MesesDecorridos(d(10, 3, 2016), d(5, 3, 2016)), 0);
    // A rescission ten days after the start already counts as one month, while one before the
    // start counts as none.
    EXPECT_EQ(MesesDecorridos(d(10, 3, 2016), d(20, 3, 2016)), 1);
}

TEST(CalculoRescisao, MultaEmSuasTresFormasComAsCriticas)
{
    QStringList criticas;
    // Four months have elapsed, so 26 of the 30 remain: 3000 / 30 x 26 = 2600.
    EXPECT_EQ(MultaRescisoria(contratoComMulta(d(20, 7, 2016)), criticas), r("2600"));
    EXPECT_TRUE(criticas.isEmpty());

    // Fourteen months have passed the minimum of 12, so the fine drops to one rent, 900, and a
    // message explains it.
    EXPECT_EQ(MultaRescisoria(contratoComMulta(d(20, 5, 2017)), criticas), r("900"));
    EXPECT_EQ(criticas, QStringList{QStringLiteral(
                            "Período mínimo da locação para efetivo da multa 12 mêses. Cobrado somente valor da locação!")});

    struct Caso
    {
        const char *nome;
        std::function<void(Contrato &)> mudar;
        const char *esperado;
    };
    // Each case changes one contract with 4 months elapsed. Without minimum and term the fine is 4
    // thirtieths of 3000, or 400. With a term of 7, three months remain: 1000 x 3 / 7 = 428.57,
    // whereas rounding the monthly 142.857 first would give 428.58.
    const Caso casos[] = {
        {"not charged", [](Contrato &c) { c.cobraMulta = false; }, "0"},
        {"no amount", [](Contrato &c) { c.valorMulta.reset(); }, "0"},
        {"minimum, no term", [](Contrato &c) { c.mesesContrato.reset(); }, "0"},
        {"minimum, zero term", [](Contrato &c) { c.mesesContrato = 0; }, "0"},
        {"no minimum, by the term", [](Contrato &c) { c.mesesMinimo.reset(); }, "2600"},
        {"no minimum, no term: 30ths", [](Contrato &c) { c.mesesMinimo.reset(); c.mesesContrato.reset(); }, "400"},
        {"no minimum, after the term", [](Contrato &c) { c.mesesMinimo.reset(); c.mesesContrato = 3; }, "0"},
        {"thirds of a cent", [](Contrato &c) { c.mesesMinimo.reset(); c.valorMulta = r("1000"); c.mesesContrato = 7; }, "428.57"},
    };
    for (const Caso &c : casos) {
        Contrato contrato = contratoComMulta(d(20, 7, 2016));
        c.mudar(contrato);
        // The list still holds the message of the 900 case, and messages of one case must not
        // count for the next.
        criticas.clear();
        EXPECT_EQ(MultaRescisoria(contrato, criticas), r(c.esperado)) << c.nome;
        // The notice must appear exactly when the fine is zero, whatever the cause.
        EXPECT_EQ(criticas.contains(Zerada), r(c.esperado).isZero()) << c.nome;
    }
}

TEST(CalculoRescisao, TotaisEParcelasSomamOAcordo)
{
    // 400 + 600 = 1000 for the tenant; the owner receives it less the 10 per cent fee, 900.
    const Valores v = CalcularValores(r("400"), r("600"), 3, r("10"), 0);
    EXPECT_EQ(v.totalLocatario, r("1000"));
    EXPECT_EQ(v.parcelaLocatario, r("333.33"));
    EXPECT_EQ(v.totalProprietario, r("900"));
    EXPECT_EQ(v.parcelaProprietario, r("900")) << "a count below 1 counts as 1";
    EXPECT_EQ(CalcularValores(r("400"), r("600"), 1, r("100"), 1).totalProprietario, Currency());

    EXPECT_EQ(DividirEmParcelas(r("1000"), 3), (QList<Currency>{r("333.33"), r("333.33"), r("333.34")}));
    // 0.02 / 3 rounds to 0.01, two parcels use up the total and the last one is left with zero, so
    // the sum still holds.
    EXPECT_EQ(DividirEmParcelas(r("0.02"), 3), (QList<Currency>{r("0.01"), r("0.01"), r("0")}));
}

TEST(CalculoRescisao, ParcelasDoLocatarioMesAMes)
{
    const QList<Parcela> p = ParcelasLocatario(QStringLiteral("Multa Rescisória"), 3, r("1000"), QStringLiteral("12/16"), 5);
    ASSERT_EQ(p.size(), 3);
    const QStringList refs{QStringLiteral("12/16"), QStringLiteral("01/17"), QStringLiteral("02/17")};
    // Each parcel falls due on day 5 of the month after its reference, so 12/16 is due in January
    // 2017.
    const QList<QDate> vencimentos{d(5, 1, 2017), d(5, 2, 2017), d(5, 3, 2017)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].mesRef, refs[i]);
        EXPECT_EQ(p[i].vencimento, vencimentos[i]);
        EXPECT_EQ(p[i].descricao, QStringLiteral("Multa Rescisória, P.%1/3").arg(i + 1));
    }
    EXPECT_EQ(p[2].valor, r("333.34"));
    // A single parcel gets no "P.1/1" suffix, and an empty description is replaced by a default
    // one.
    EXPECT_EQ(ParcelasLocatario(QString(), 1, r("10"), QStringLiteral("12/16"), 5).constFirst().descricao,
              QStringLiteral("Multa rescisória"));
}

TEST(CalculoRescisao, ParcelasDoProprietarioComCoproprietarios)
{
    // Day 3 comes before the 5 passed after it, so the due date moves on one more month to
    // February; day 10 stays in January.
    const QList<Parcela> cedo = ParcelasProprietario(QStringLiteral("M"), 1, r("1000"), QStringLiteral("12/16"), 3, 5, {});
    EXPECT_EQ(cedo.constFirst().vencimento, d(3, 2, 2017));
    EXPECT_EQ(ParcelasProprietario(QStringLiteral("M"), 1, r("1000"), QStringLiteral("12/16"), 10, 5, {}).constFirst().vencimento,
              d(10, 1, 2017));

    const QList<Parcela> p = ParcelasProprietario(QStringLiteral("M"), 2, r("2000"), QStringLiteral("12/16"), 10, 5,
                                                  {{21, r("25")}, {22, r("15")}});
    // Two parcels times three payees. Rows are grouped by parcel, main owner first with co-owner
    // code 0: of 1000 he keeps 60 per cent, and 25 and 15 per cent go to the others.
    ASSERT_EQ(p.size(), 6);
    EXPECT_EQ(p[0].valor, r("600"));
    EXPECT_EQ(p[0].coproprietario, 0);
    EXPECT_EQ(p[1].valor, r("250"));
    EXPECT_EQ(p[1].coproprietario, 21);
    EXPECT_EQ(p[2].valor, r("150"));
    EXPECT_EQ(p[3].mesRef, QStringLiteral("01/17"));
    EXPECT_EQ(p[5].descricao, QStringLiteral("M, P.2/2"));

    // A share of half a per cent gets no row of its own, and the main owner keeps the full amount.
    const QList<Parcela> meio = ParcelasProprietario(QStringLiteral("M"), 1, r("1000"), QStringLiteral("12/16"), 10, 5, {{21, r("0.5")}});
    ASSERT_EQ(meio.size(), 1);
    EXPECT_EQ(meio[0].valor, r("1000"));

    const QList<Parcela> impar = ParcelasProprietario(QStringLiteral("M"), 1, r("0.05"), QStringLiteral("12/16"), 10, 5,
                                                      {{21, r("50")}, {22, r("30")}});
    // The shares are 0.025, 0.015 and 0.01; rounding each one up by itself would add up to 0.06.
    EXPECT_EQ(impar[0].valor + impar[1].valor + impar[2].valor, r("0.05")) << "the main owner's row takes the odd cent";
}

TEST(CalculoRescisao, DescricaoDeixaLugarParaOSufixo)
{
    const int tamanho = TamanhoDescricao(48);
    // The suffix ", P.12/12" takes 9 characters, so a limit of 48 leaves 39 for the text.
    // DescricaoParcela does not cut: one character more gives 49.
    EXPECT_EQ(DescricaoParcela(QString(tamanho, u'x'), 12, 12).size(), tamanho + 9);
    EXPECT_LE(DescricaoParcela(QString(tamanho, u'x'), 99, 99).size(), 48);
    EXPECT_EQ(DescricaoParcela(QString(tamanho + 1, u'x'), 99, 99).size(), 49);
}
