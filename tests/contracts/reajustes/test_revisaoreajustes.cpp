// The review rows of a run on a real database: which contracts are listed,
// applying the marked or all rows, a failed apply leaving every row pending,
// the reversal of an applied row and the alteration of a row.
#include "DataModuloTeste.h"
#include "ContratosReajusteTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/Cadeia.h"
#include "contracts/reajustes/RevisaoReajustes.h"
#include "contracts/reajustes/UReajusteAlugueis.h"
#include "platform/ui/DbGrid.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace revisaoreajustes_teste {

// Generates the review rows of an adjustment run and checks how they are applied, reversed and
// altered, both in memory and in the database. The constructor opens lista with the production
// query ordered by contract; Gerar computes the rows of CdsRecLocTemp from it, and Aplicar and
// Estornar carry them to LOCACOES and REAJUSTE. Reversal, alteration and the campo helper work on
// the current row, so tests call irPara first. Two tests also open the review window on the same
// rows.
Currency V(const char *sql) { return *Currency::parseSql(QString::fromLatin1(sql)); }

class RevisaoReajustesTest : public ::testing::Test
{
protected:
    RevisaoReajustesTest()
    {
        ContratosReajusteTeste::Inserir(m);
        lista.dst().setDatabase(m.db());
        // The fixed order matters: a later test finds contract 2 by its position in the grid.
        lista.dst().setSql(SqlListaReajuste() + QStringLiteral(" order by LO.LO_CODIGO"));
        lista.open();
    }

    // Walks the whole review and ends on its first row, so any earlier position is lost.
    QList<int> locacoes()
    {
        QList<int> r;
        for (revisao.CdsRecLocTemp.first(); !revisao.CdsRecLocTemp.eof(); revisao.CdsRecLocTemp.next())
            r << revisao.CdsRecLocTemp.field(QStringLiteral("RJ_LOCACAO")).asInteger();
        revisao.CdsRecLocTemp.first();
        return r;
    }
    // A contract that is not in the review leaves the dataset at its end without an error.
    void irPara(int locacao)
    {
        ds::DataSet &d = revisao.CdsRecLocTemp;
        for (d.first(); !d.eof() && d.field(QStringLiteral("RJ_LOCACAO")).asInteger() != locacao; d.next()) {
        }
    }
    QString campo(const char *nome) const { return revisao.CdsRecLocTemp.field(QString::fromLatin1(nome)).asString(); }

    DataModuloTeste m;
    RelogioTeste relogio{QDateTime(QDate(2025, 3, 20), QTime(10, 0))};
    QObject dono;
    // Takes dono by address, so dono is declared before it and destroyed after it.
    Cadeia lista{&dono, QStringLiteral("cds_lista"), QStringLiteral("LOCACOES"), QString()};
    RevisaoReajustes revisao{m.db()};
};

TEST_F(RevisaoReajustesTest, ListsDueRunningContractsWithTheirComputation)
{
    QList<int> progresso;
    revisao.Gerar(lista, RevisaoReajustes::Selecao::Todas, {QDate(2025, 3, 20), {}}, [&](int p) { progresso << p; });
    EXPECT_EQ(locacoes(), (QList<int>{1, 2}));
    // Checks that progress is reported, without fixing how many steps there are.
    EXPECT_FALSE(progresso.isEmpty());
    irPara(1);
    EXPECT_EQ(revisao.CdsRecLocTemp.field(QStringLiteral("RJ_VALORREAJUSTADO")).asCurrency(), V("1061.68"));
    // The percentage keeps twelve decimals beside the rounded rent: 1000.00 raised by 6.1677811866
    // percent is 1061.677..., stored as 1061.68. Working back from the rounded rent would give
    // 6.168.
    EXPECT_EQ(revisao.Percentual().texto(), "6.167781186600");
    EXPECT_EQ(campo("IM_ENDERECO"), "RUA A");
    EXPECT_EQ(campo("CL_NOME"), "INQUILINO");
    EXPECT_EQ(campo("CL_NOMEPROP"), "DONO");
    EXPECT_EQ(campo("ID_INDICE"), "IGP-M");
    irPara(2);
    // A contract without an index is still listed, with a note giving the reason.
    EXPECT_EQ(campo("RJ_OBS"), QStringLiteral("Índice não informado para esta locação."));

    // "Selecionada" stops after the first running contract, due or not.
    RevisaoReajustes so(m.db());
    lista.dst().setSql(SqlListaReajuste() + QStringLiteral(" and LO.LO_CODIGO in (3, 5) order by LO.LO_CODIGO"));
    // The list is closed and opened again so that the new query takes effect.
    lista.close();
    lista.open();
    so.Gerar(lista, RevisaoReajustes::Selecao::Selecionada, {QDate(2025, 3, 20), {}});
    EXPECT_TRUE(so.CdsRecLocTemp.isEmpty());
}

// The notes name what is missing: the review list shows them whole.
TEST_F(RevisaoReajustesTest, TheReviewListShowsTheNotesWhole)
{
    revisao.Gerar(lista, RevisaoReajustes::Selecao::Todas, {QDate(2025, 3, 20), {}});
    TFrm_ReajusteAlugueis janela(nullptr, m.dm, revisao, QStringLiteral("20/03/2025"));
    janela.show();
    irPara(2);
    const QString nota = campo("RJ_OBS");
    // An empty note would let the comparisons below pass without proving anything.
    ASSERT_FALSE(nota.isEmpty());
    // Looks the column up by field, so the test does not depend on the column order; a negative
    // result means the grid does not have it.
    const int coluna = janela.GridLocacoes->modelo()->columnOf(revisao.CdsRecLocTemp.findField(QStringLiteral("RJ_OBS")));
    ASSERT_GE(coluna, 0);
    // Row 1 is the second row, which is contract 2 in this order.
    const QModelIndex celula = janela.GridLocacoes->model()->index(1, coluna);
    EXPECT_EQ(celula.data().toString(), nota);
    EXPECT_EQ(celula.data(Qt::ToolTipRole).toString(), nota);
    EXPECT_GE(janela.GridLocacoes->columnWidth(coluna), janela.GridLocacoes->fontMetrics().horizontalAdvance(nota));
}

TEST_F(RevisaoReajustesTest, AppliesMarkedRowsThenTheRestAndSkipsRowsAlreadyApplied)
{
    revisao.Gerar(lista, RevisaoReajustes::Selecao::Todas, {QDate(2025, 3, 20), {}});
    // Nothing is marked yet, so applying the marked rows writes nothing and returns 0.
    EXPECT_EQ(revisao.Aplicar(RevisaoReajustes::Modo::Marcados), 0);
    irPara(2);
    // The mark is a field of the review row and has to be posted before Aplicar goes through the
    // rows.
    revisao.CdsRecLocTemp.edit();
    revisao.CdsRecLocTemp.field(QStringLiteral("MARCADO")).setValue(QStringLiteral("S"));
    revisao.CdsRecLocTemp.post();
    EXPECT_EQ(revisao.Aplicar(RevisaoReajustes::Modo::Marcados), 1);
    // Contract 2 was applied above and is skipped, so the count is 1 for contract 1 and there are
    // two records, not three.
    EXPECT_EQ(revisao.Aplicar(RevisaoReajustes::Modo::Todos), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(), 2);
    irPara(1);
    EXPECT_EQ(campo("REAJUSTADO"), "S");
    // The adjustment carries 15/03/2025, not the 20/03/2025 of the run.
    EXPECT_EQ(revisao.CdsRecLocTemp.field(QStringLiteral("RJ_DATA")).asDate(), QDate(2025, 3, 15));
    // Contract 1 gets code 2 because contract 2 was applied first and took code 1.
    EXPECT_EQ(revisao.CdsRecLocTemp.field(QStringLiteral("CODIGOREAJUSTE")).asInteger(), 2);

    // Reversing in the review leaves a first adjustment without a date.
    irPara(2);
    EXPECT_TRUE(revisao.Estornar());
    EXPECT_TRUE(campo("REAJUSTADO").isEmpty());
    // Contract 2 had no earlier adjustment, so its last date goes back to null and its rent to
    // 2000.00.
    EXPECT_TRUE(m.ler(QStringLiteral("select LO_ULTIMOREAJUSTE from LOCACOES where LO_CODIGO = 2")).isNull());
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select LO_VALOR from LOCACOES where LO_CODIGO = 2"))), V("2000.00"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(), 1);
}

TEST_F(RevisaoReajustesTest, AFailedApplyLeavesEveryRowPending)
{
    revisao.Gerar(lista, RevisaoReajustes::Selecao::Todas, {QDate(2025, 3, 20), {}});
    m.executar(QStringLiteral("create exception E_TESTE 'recusada'"));
    // The trigger refuses the update of contract 2 but lets contract 1 through, so the failure
    // strikes a run that is otherwise valid.
    m.executar(QStringLiteral("create trigger T_TESTE for LOCACOES before update as begin "
                              "if (new.LO_CODIGO = 2) then exception E_TESTE; end"));
    EXPECT_ANY_THROW(revisao.Aplicar(RevisaoReajustes::Modo::Todos));
    // The review rows must agree with the database: neither may look applied or keep the code of a
    // record that was undone.
    for (int l : {1, 2}) {
        irPara(l);
        EXPECT_TRUE(campo("REAJUSTADO").isEmpty()) << l;
        EXPECT_TRUE(campo("CODIGOREAJUSTE").isEmpty()) << l;
    }
    // No record remains for contract 1 either, so the rows are applied together or not at all.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(), 0);
    // The current row is not applied, so there is nothing to reverse and the call returns false.
    EXPECT_FALSE(revisao.Estornar());
}

TEST_F(RevisaoReajustesTest, AlteringThePercentageOrTheNewRent)
{
    revisao.Gerar(lista, RevisaoReajustes::Selecao::Todas, {QDate(2025, 3, 20), {}});
    irPara(2);
    // The row stays in edit mode through all the alterations and is posted at the end.
    revisao.CdsRecLocTemp.edit();
    // A round previous rent makes the results easy to follow: 5 percent on 1000.00 gives 1050.00.
    revisao.CdsRecLocTemp.field(QStringLiteral("RJ_VALORANTERIOR")).setAsCurrency(V("1000.00"));
    revisao.AlterarPercentual(V("5"));
    EXPECT_EQ(revisao.CdsRecLocTemp.field(QStringLiteral("RJ_VALORREAJUSTADO")).asCurrency(), V("1050.00"));
    // The calculation also runs the other way: 1100.00 against 1000.00 is 10 percent, in the field
    // as well as in the twelve-decimal value.
    revisao.AlterarValor(V("1100.00"));
    EXPECT_EQ(revisao.CdsRecLocTemp.field(QStringLiteral("RJ_PERCENTUALREAJ")).asCurrency(), V("10.00"));
    EXPECT_EQ(revisao.Percentual().texto(), "10.000000000000");
    // With a previous rent of zero no percentage can be computed, so the 10.00 from before is
    // kept.
    revisao.CdsRecLocTemp.field(QStringLiteral("RJ_VALORANTERIOR")).setAsCurrency(V("0.00"));
    revisao.AlterarValor(V("50.00"));
    EXPECT_EQ(revisao.CdsRecLocTemp.field(QStringLiteral("RJ_PERCENTUALREAJ")).asCurrency(), V("10.00"));
    revisao.CdsRecLocTemp.post();
}

// The review's reversal button: shown on an applied row, it reverses that
// row; a contract changed since is refused with the message.
TEST_F(RevisaoReajustesTest, ReviewReversalButton)
{
    revisao.Gerar(lista, RevisaoReajustes::Selecao::Todas, {QDate(2025, 3, 20), {}});
    ASSERT_EQ(revisao.Aplicar(RevisaoReajustes::Modo::Todos), 2);
    // Changes the rent of contract 2 behind the review, so it no longer matches what the
    // adjustment wrote.
    m.executar(QStringLiteral("update LOCACOES set LO_VALOR = 2500 where LO_CODIGO = 2"));
    GravadorDialogos dialogos;
    TFrm_ReajusteAlugueis janela(nullptr, m.dm, revisao, QStringLiteral("20/03/2025"));
    janela.show();
    // Moving to another row updates the button, which names the contract padded to four digits.
    irPara(1);
    ASSERT_FALSE(janela.BtnEstornar->isHidden());
    EXPECT_EQ(janela.BtnEstornar->text(), "Estornar Reajuste Loc. 0001");
    QTest::mouseClick(janela.BtnEstornar, Qt::LeftButton);
    // This reversal asks no question, unlike the one in the history window.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // The row is no longer applied, so the button goes away while the row stays current.
    EXPECT_TRUE(janela.BtnEstornar->isHidden());
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select LO_VALOR from LOCACOES where LO_CODIGO = 1"))), V("1000.00"));
    // The fee amount is put back together with the rent, not just the rent alone.
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select LO_TAXAADMVALOR from LOCACOES where LO_CODIGO = 1"))), V("95.00"));

    irPara(2);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnEstornar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().titulo, "Erro (Estornar Reajuste)");
    EXPECT_EQ(dialogos.ultimo().texto, "Desculpe mas não será possível estornar este reajuste.\rA data de reajuste ou o valor da "
                                       "locação foram alterados manualmente.");
    // A refused reversal leaves the row applied, so the button stays, the changed rent of 2500.00
    // is kept and the one remaining record belongs to contract 2.
    EXPECT_FALSE(janela.BtnEstornar->isHidden());
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select LO_VALOR from LOCACOES where LO_CODIGO = 2"))), V("2500.00"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(), 1);
}

} // namespace revisaoreajustes_teste
