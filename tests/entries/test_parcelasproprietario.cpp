/*
 * Checks how owner entries are split into instalments and co-owner shares, and how the resulting
 * rows reach the database. The pure tests feed a saved row, made by linhaSalva, to Parcelas or
 * Divisao together with the values MantidosDe takes from that same row. They then flatten the
 * Resultado into text lines, so a whole case compares as one list. The fixture tests at the end
 * need a database: one reads co-owner shares for a rental or a property, the other inserts rows
 * and reads them back.
 */
#include "entries/ParcelasProprietario.h"

#include "LancamentosProprietarioTeste.h"
#include "Reais.h"
#include "platform/data/Conexao.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace ParcelasProprietario;

namespace parcelasproprietario_teste {

// Amounts are passed as text with a decimal comma, as Reais parses them. The default due date is
// the 31st, so tests that keep it also exercise the month-end clamp as soon as they ask for a
// second instalment.
QVariantMap linhaSalva(const char *valor, QDate vencimento = QDate(2024, 1, 31), const char *mes = "01/24", const char *descricao = "CONSERTO")
{
    // The row belongs to rental 1 and has no LP_IMOVEL. A property entry is made from it by
    // removing LP_LOCACAO and inserting LP_IMOVEL.
    return {{QStringLiteral("LP_LOCACAO"), 1},
            {QStringLiteral("LP_DESCRICAO"), QString::fromLatin1(descricao)},
            {QStringLiteral("LP_VALOR"), QVariant::fromValue(Reais(valor))},
            {QStringLiteral("LP_VENCIMENTO"), vencimento},
            {QStringLiteral("LP_MESREF"), QString::fromLatin1(mes)},
            {QStringLiteral("LP_DEBCRED"), QStringLiteral("D")},
            {QStringLiteral("LP_TIPO"), QStringLiteral("L")},
            {QStringLiteral("LP_REPASSARPARA"), QStringLiteral("IMOBILIARIA")}};
}

// "description | value as stored | month | due date" of a built row.
QString resumo(const QVariantMap &l)
{
    // Rounding to two places before formatting means the expected texts compare cents; a finer
    // fraction left in the value would not show here.
    return QStringList{l.value(QStringLiteral("LP_DESCRICAO")).toString(), l.value(QStringLiteral("LP_VALOR")).value<Currency>().rounded2().toBr(),
                       l.value(QStringLiteral("LP_MESREF")).toString(),
                       l.value(QStringLiteral("LP_VENCIMENTO")).toDate().toString(QStringLiteral("dd/MM/yy"))}
        .join(QStringLiteral(" | "));
}

// The changed current row comes first and the new rows follow in the order they were built, so the
// expected lists fix the order as well as the content.
QStringList resumos(const Resultado &r)
{
    QStringList t{resumo(r.atual)};
    for (const QVariantMap &l : r.novas)
        t << resumo(l);
    return t;
}

// Keeps the shares in the order given, which is also the order in which Divisao is expected to
// build the co-owners' rows. Percentages are text with a decimal comma, such as "33,33".
Cotas cotas(Origem origem, std::initializer_list<std::pair<int, const char *>> lista)
{
    Cotas c{origem, {}};
    for (const auto &[cliente, p] : lista)
        c.lista.append({cliente, Reais(p)});
    return c;
}

} // namespace parcelasproprietario_teste
using namespace parcelasproprietario_teste;

// Each instalment repeats the full amount; the value is not divided by their number. Three
// instalments of 10,00 are three rows of 10,00.
TEST(ParcelasProprietario, InstalmentsNumberDueDatesAndMonths)
{
    struct Caso
    {
        const char *nome;
        QVariantMap atual;
        Pedido pedido;
        QStringList esperado;
    };
    // Due dates count from the first one, not from the previous one: 31/01 gives 29/02 and then
    // 31/03, where stepping from February would have stuck at 29. The total in the suffix is first
    // number plus count minus one, so three from 5 end at 05/07 and one from 4 is 04/04. The
    // suffix is added before the text is cut, so a long description can lose its number and leave
    // both instalments with the same text.
    const Caso casos[] = {
        {"day 31 clamps to the month's end",
         linhaSalva("10,00"),
         {3, false, 1},
         {"CONSERTO | 10,00 | 01/24 | 31/01/24", "CONSERTO | 10,00 | 02/24 | 29/02/24", "CONSERTO | 10,00 | 03/24 | 31/03/24"}},
        {"numbered from 1",
         linhaSalva("10,00", QDate(2024, 3, 10), "03/24"),
         {3, true, 1},
         {"CONSERTO - Parcela 01/03 | 10,00 | 03/24 | 10/03/24", "CONSERTO - Parcela 02/03 | 10,00 | 04/24 | 10/04/24",
          "CONSERTO - Parcela 03/03 | 10,00 | 05/24 | 10/05/24"}},
        {"numbered from 5",
         linhaSalva("10,00", QDate(2024, 3, 10), "03/24"),
         {3, true, 5},
         {"CONSERTO - Parcela 05/07 | 10,00 | 03/24 | 10/03/24", "CONSERTO - Parcela 06/07 | 10,00 | 04/24 | 10/04/24",
          "CONSERTO - Parcela 07/07 | 10,00 | 05/24 | 10/05/24"}},
        {"one instalment numbered too", linhaSalva("10,00", QDate(2024, 3, 10), "03/24"), {1, true, 4}, {"CONSERTO - Parcela 04/04 | 10,00 | 03/24 | 10/03/24"}},
        {"December rolls into the next year",
         linhaSalva("10,00", QDate(2024, 12, 5), "12/24"),
         {2, false, 1},
         {"CONSERTO | 10,00 | 12/24 | 05/12/24", "CONSERTO | 10,00 | 01/25 | 05/01/25"}},
        {"a long description is cut to the column",
         linhaSalva("10,00", QDate(2024, 3, 10), "03/24", "MANUTENCAO DO TELHADO E CALHAS DO IMOVEL LOCADO"),
         {2, true, 1},
         {"MANUTENCAO DO TELHADO E CALHAS DO IMOVEL LOCADO - P | 10,00 | 03/24 | 10/03/24",
          "MANUTENCAO DO TELHADO E CALHAS DO IMOVEL LOCADO - P | 10,00 | 04/24 | 10/04/24"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(resumos(Parcelas(c.atual, c.pedido, MantidosDe(c.atual))), c.esperado) << c.nome;
}

// Each co-owner's share is rounded on its own and the main owner gets the amount minus those
// rounded shares, so the rows of one instalment add up to the original value.
TEST(ParcelasProprietario, SharesRoundToTheCentAndTheMainOwnerTakesTheRemainder)
{
    struct Caso
    {
        const char *nome;
        const char *valor;
        Cotas cotas;
        Pedido pedido;
        QStringList esperado;
    };
    // Three shares of 33,33 from 100,00 leave 100,00 - 99,99 = 0,01. For 100,01 the share is
    // 33,333..., rounded to 33,33, which leaves 66,68. Half of 0,01 rounds up to 0,01 and leaves
    // 0,00, and the main owner's row is still kept. With instalments, one owner's rows all come
    // before the next owner's, and the percentage stands ahead of the instalment number.
    const Caso casos[] = {
        {"two of 25 %",
         "300,00",
         cotas(Origem::LocacaoEmVigor, {{30, "25"}, {31, "25"}}),
         {},
         {"CONSERTO | 150,00 | 01/24 | 31/01/24", "CONSERTO (25%) | 75,00 | 01/24 | 31/01/24", "CONSERTO (25%) | 75,00 | 01/24 | 31/01/24"}},
        {"three of 33,33 % leave the main owner a cent",
         "100,00",
         cotas(Origem::LocacaoEmVigor, {{30, "33,33"}, {31, "33,33"}, {32, "33,33"}}),
         {},
         {"CONSERTO | 0,01 | 01/24 | 31/01/24", "CONSERTO (33,33%) | 33,33 | 01/24 | 31/01/24", "CONSERTO (33,33%) | 33,33 | 01/24 | 31/01/24",
          "CONSERTO (33,33%) | 33,33 | 01/24 | 31/01/24"}},
        {"shares of 100 % leave the main owner nothing",
         "80,00",
         cotas(Origem::Imovel, {{30, "60"}, {31, "40"}}),
         {},
         {"CONSERTO | 0,00 | 01/24 | 31/01/24", "CONSERTO (60%) | 48,00 | 01/24 | 31/01/24", "CONSERTO (40%) | 32,00 | 01/24 | 31/01/24"}},
        {"every row with its instalments, numbered even for one",
         "300,00",
         cotas(Origem::LocacaoEncerrada, {{30, "25"}}),
         {2, true, 1},
         {"CONSERTO - Parcela 01/02 | 225,00 | 01/24 | 31/01/24", "CONSERTO - Parcela 02/02 | 225,00 | 02/24 | 29/02/24",
          "CONSERTO (25%) - Parcela 01/02 | 75,00 | 01/24 | 31/01/24", "CONSERTO (25%) - Parcela 02/02 | 75,00 | 02/24 | 29/02/24"}},
        {"100,01 among 33,33 %: the main owner takes the remainder cent",
         "100,01",
         cotas(Origem::Imovel, {{30, "33,33"}}),
         {},
         {"CONSERTO | 66,68 | 01/24 | 31/01/24", "CONSERTO (33,33%) | 33,33 | 01/24 | 31/01/24"}},
        {"a cent between halves goes to the co-owner, none to the main owner",
         "0,01",
         cotas(Origem::Imovel, {{30, "50"}}),
         {},
         {"CONSERTO | 0,00 | 01/24 | 31/01/24", "CONSERTO (50%) | 0,01 | 01/24 | 31/01/24"}},
        {"a split of one instalment with the control", "300,00", cotas(Origem::Imovel, {{30, "50"}}), {1, true, 3},
         {"CONSERTO - Parcela 03/03 | 150,00 | 01/24 | 31/01/24", "CONSERTO (50%) - Parcela 03/03 | 150,00 | 01/24 | 31/01/24"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(resumos(Divisao(linhaSalva(c.valor), c.cotas, c.pedido, MantidosDe(linhaSalva(c.valor)))), c.esperado) << c.nome;
}

// Looks at columns the text summaries leave out: which ones a new row copies from the saved entry,
// which it sets itself and which must be absent, depending on where the shares come from.
TEST(ParcelasProprietario, BuiltRowsCarryTheColumnsOfTheirKind)
{
    QVariantMap salvo = linhaSalva("90,00");
    salvo.insert(QStringLiteral("LP_REPASSARPARA"), QStringLiteral("FORNECEDOR"));
    salvo.insert(QStringLiteral("LP_FORNECEDOR"), 7);
    salvo.insert(QStringLiteral("LP_CONTAPAGAR"), -1);
    salvo.insert(QStringLiteral("LP_TAXAADMPORCENTAGEM"), 10);
    salvo.insert(QStringLiteral("LP_TAXACONTR"), QStringLiteral("S"));
    salvo.insert(QStringLiteral("LP_GRUPO"), 4);
    const Mantidos mantidos = MantidosDe(salvo);
    const auto coluna = [](const QVariantMap &l, const char *c) { return l.value(QLatin1String(c)); };

    const Resultado parcelas = Parcelas(salvo, {2, false, 1}, mantidos);
    // The first instalment is the current row, so the first entry of novas is instalment two.
    const QVariantMap &parcela = parcelas.novas.at(0);
    EXPECT_EQ(coluna(parcela, "LP_CONTAPAGAR").toInt(), -1);
    EXPECT_EQ(coluna(parcela, "LP_FORNECEDOR").toInt(), 7);
    EXPECT_EQ(coluna(parcela, "LP_REPASSARPARA").toString(), QStringLiteral("FORNECEDOR"));
    EXPECT_EQ(coluna(parcela, "LP_GRUPO").toInt(), 4);
    EXPECT_EQ(coluna(parcela, "LP_LANCIMOVEL").toString(), QStringLiteral("N"));
    // The fee columns must be missing from the map altogether, not merely null, although the saved
    // row has both.
    EXPECT_FALSE(parcela.contains(QStringLiteral("LP_TAXAADMPORCENTAGEM")));
    EXPECT_FALSE(parcela.contains(QStringLiteral("LP_TAXACONTR")));

    // The same entry and share are divided twice, changing only the origin. The payable marker and
    // the supplier survive for a running rental and are dropped for an ended one.
    const Resultado encerrada = Divisao(salvo, cotas(Origem::LocacaoEncerrada, {{30, "50"}}), {}, mantidos);
    EXPECT_FALSE(encerrada.novas.at(0).contains(QStringLiteral("LP_CONTAPAGAR"))) << "an ended rental's share gets no payable";
    EXPECT_FALSE(encerrada.novas.at(0).contains(QStringLiteral("LP_FORNECEDOR")));
    const Resultado vigente = Divisao(salvo, cotas(Origem::LocacaoEmVigor, {{30, "50"}}), {}, mantidos);
    EXPECT_EQ(coluna(vigente.novas.at(0), "LP_CONTAPAGAR").toInt(), -1);
    EXPECT_EQ(coluna(vigente.novas.at(0), "LP_FORNECEDOR").toInt(), 7);
    EXPECT_EQ(coluna(vigente.novas.at(0), "LP_PARTICIPANTE").toInt(), 30);
    EXPECT_EQ(coluna(vigente.novas.at(0), "LP_DIVIDIRPART").toString(), QStringLiteral("S"));

    QVariantMap doImovel = linhaSalva("90,00");
    doImovel.remove(QStringLiteral("LP_LOCACAO"));
    doImovel.insert(QStringLiteral("LP_IMOVEL"), 1);
    // Two instalments with one co-owner give three new rows: the main owner's second and both of
    // the co-owner's. The loop therefore checks the property columns on rows of both owners.
    const Resultado imovel = Divisao(doImovel, cotas(Origem::Imovel, {{30, "50"}}), {2, false, 1}, MantidosDe(doImovel));
    for (const QVariantMap &l : imovel.novas) {
        EXPECT_EQ(coluna(l, "LP_IMOVEL").toInt(), 1);
        EXPECT_EQ(coluna(l, "LP_LANCIMOVEL").toString(), QStringLiteral("S"));
        EXPECT_FALSE(l.contains(QStringLiteral("LP_LOCACAO")));
    }
}

struct CotasDoLancamento : ::testing::Test, LancamentosProprietarioTeste
{
};

// A running rental uses the property's shares even when it has shares of its own; an ended rental
// uses the ones stored with the rental. The two tables hold different percentages so the source
// can be told apart.
TEST_F(CotasDoLancamento, EndedRentalByNameRunningRentalAndPropertyByClientCode)
{
    // Client 31 goes in before 30 so that insertion order cannot pass for order by code.
    coproprietarioImovel(31, "10");
    coproprietarioImovel(30, "20");
    executar(QStringLiteral("insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) values (1, 31, 15)"));
    executar(QStringLiteral("insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) values (1, 30, 5)"));
    const auto clientes = [](const Cotas &c) {
        QList<int> r;
        for (const Coproprietario &p : c.lista)
            r << p.cliente;
        return r;
    };
    const Cotas vigente = CotasDaLocacao(db(), 1);
    EXPECT_EQ(vigente.origem, Origem::LocacaoEmVigor);
    EXPECT_EQ(clientes(vigente), (QList<int>{30, 31}));
    EXPECT_EQ(vigente.lista.at(0).percentual, Currency::fromInt(20));
    EXPECT_EQ(clientes(CotasDoImovel(db(), 1)), (QList<int>{30, 31}));

    // Setting the end date is the only change between the two reads. Client 31 then comes first
    // with 15, the rental's percentage, instead of the property's 10.
    executar(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2024-02-01' where LO_CODIGO = 1"));
    const Cotas encerrada = CotasDaLocacao(db(), 1);
    EXPECT_EQ(encerrada.origem, Origem::LocacaoEncerrada);
    EXPECT_EQ(clientes(encerrada), (QList<int>{31, 30})) << "ANA before CARLA";
    EXPECT_EQ(encerrada.lista.at(0).percentual, Currency::fromInt(15));
}

TEST_F(CotasDoLancamento, StoredRowsTakeKeysDefaultsAndCents)
{
    QVariantMap linha = linhaSalva("100,01");
    // Replaces the 100,01 from the helper. The 333333 units stand for 33.3333, so the negative
    // value must be stored as 33.33, without its sign and cut to cents.
    linha.insert(QStringLiteral("LP_VALOR"), QVariant::fromValue(-Currency::fromUnits(333333)));
    linha.insert(QStringLiteral("LP_REPASSARPARA"), QStringLiteral("FORNECEDOR"));
    {
        Transacao t(db());
        // The function returns the key it gave the row, starting at 1 in the empty table.
        EXPECT_EQ(InserirLancPro(db(), linha), 1);
        EXPECT_EQ(InserirLancPro(db(), linhaSalva("1,00")), 2) << "the next key read inside the same transaction";
        t.commit();
    }
    // The row passed on to FORNECEDOR gets -1 in LP_CONTAPAGAR although the map never set it,
    // while the IMOBILIARIA row gets none. LP_TAXACONTR and LP_LANCIMOVEL are not in the maps
    // either and are stored as N.
    EXPECT_EQ(lancamentos(QStringLiteral("LP_CODIGO, cast(LP_VALOR as varchar(20)), LP_REPASSARPARA, LP_CONTAPAGAR, LP_TAXACONTR, LP_LANCIMOVEL")),
              (QStringList{"1 | 33.33 | FORNECEDOR | -1 | N | N", "2 | 1.00 | IMOBILIARIA | - | N | N"}));
}
