// The history's reversal and the manual adjustment as a user drives them.
#include "ContratosReajusteTeste.h"
#include "ConsultaEFiltro.h"
#include "DialogoModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "contracts/reajustes/GravacaoReajustes.h"
#include "contracts/reajustes/UHistoricoReajuste.h"
#include "contracts/reajustes/UReajusteManual.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace historicomanual_teste {

// Drives the adjustment history and the manual adjustment windows with clicks and typed text, then
// checks the widgets and the LOCACOES and REAJUSTE rows behind them. The fixture fills a test
// database, fixes the clock at 20/03/2025 and records message boxes. Replies have to be queued in
// dialogos before the action that raises the message. The tests write adjustments through the
// production functions or the window, then read the results back with plain SQL. V dereferences
// its parse result unchecked, so its literals must be valid numbers.
Currency V(const char *sql) { return *Currency::parseSql(QString::fromLatin1(sql)); }

class HistoricoManualTest : public ::testing::Test
{
protected:
    HistoricoManualTest() { ContratosReajusteTeste::Inserir(m); }
    // The rights source is set through a static call and would outlive the fixture, so a right
    // restricted by one test is cleared before the next one starts.
    ~HistoricoManualTest() override { DireitosUsuario::DefinirFonte({}); }

    // Reads the rent from the database and not from a window, so the checks show what was really
    // written.
    Currency aluguel(int locacao) const
    {
        return Currency::fromVariant(m.ler(QStringLiteral("select LO_VALOR from LOCACOES where LO_CODIGO = %1").arg(locacao)));
    }
    int registros() const { return m.ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(); }
    void irParaContrato(int locacao)
    {
        ds::ClientDataSet &l = m.dm.cds_locacoes;
        if (!l.isActive())
            l.open();
        // The loop body is empty on purpose: the header does the search. A contract that is not
        // found leaves the dataset at its end, with no failure reported here.
        for (l.first(); !l.eof() && l.field(QStringLiteral("LO_CODIGO")).asInteger() != locacao; l.next()) {
        }
    }

    // Declared first because busca is built from m.dm; reverse destruction then keeps the data
    // module alive until the other members are gone.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 20)};
    GravadorDialogos dialogos;
};

TEST_F(HistoricoManualTest, HistoryReversesTheLatestAdjustmentAfterTheQuestion)
{
    // Raises contract 1 from 1000.00 to 1061.68 and keeps the code of the new record, which later
    // identifies its row in the grid.
    const int automatico = AplicarReajustes(m.db(), {{1, QDate(2025, 3, 15), V("1000.00"), {}, V("1061.68"), 1, {}}},
                                            QDate(2025, 3, 20)).first();
    // A second, later adjustment takes the rent from 1061.68 to 1100.00, so the automatic one is
    // no longer the latest.
    GravarReajusteManual(m.db(), {1, QDate(2025, 6, 1), V("1100.00"), QStringLiteral("ACORDO")}, QDate(2025, 6, 1));
    TFrm_ReajusteHistorico janela(nullptr, m.dm);
    janela.show();
    // Setting the property is enough to load the contract's records; no button is clicked.
    janela.setProperty("locacao", 1);
    ds::DataSet &linhas = *janela.GridReajustes->dataSource()->dataSet();
    ASSERT_EQ(linhas.recordCount(), 2);
    EXPECT_TRUE(janela.BtnEstornaRecibo->isEnabled());
    // The visible columns in the history's own order.
    QStringList visiveis;
    QHeaderView *cabecalho = janela.GridReajustes->horizontalHeader();
    // Walks visual positions and maps each to its logical column, so the list follows the order on
    // screen even where columns were moved.
    for (int v = 0; v < cabecalho->count(); ++v)
        if (const int i = cabecalho->logicalIndex(v); !janela.GridReajustes->isColumnHidden(i))
            visiveis << janela.GridReajustes->fieldAt(i)->name();
    EXPECT_EQ(visiveis, QStringList({"RJ_LOCACAO", "RJ_DATA", "RJ_DATAREAJUSTE", "RJ_VALORANTERIOR", "RJ_PERCENTUALREAJ",
                                     "RJ_VALORREAJUSTADO", "ID_INDICE", "RJ_MOTIVO", "CL_NOME", "CL_NOME_1", "IM_ENDERECO",
                                     "RJ_OBS"}));

    linhas.first();
    // The first row must be the older, automatic record, otherwise the click below would not test
    // the refusal.
    ASSERT_EQ(linhas.field(QStringLiteral("RJ_CODIGO")).asInteger(), automatico);
    // Two replies are queued: Sim for the question and Ok for the error that follows it.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnEstornaRecibo, Qt::LeftButton);
    EXPECT_EQ(dialogos.pedidos().at(0).texto, "Tem certeza de que deseja estornar o reajuste desta locação?");
    EXPECT_EQ(dialogos.ultimo().titulo, "Erro (Estornar Reajuste)");
    // The rent stays at 1100.00, because an adjustment with a later one on top of it cannot be
    // reversed.
    EXPECT_EQ(aluguel(1), V("1100.00"));

    dialogos.responder(Dialogos::Nao);
    linhas.last();
    QTest::mouseClick(janela.BtnEstornaRecibo, Qt::LeftButton);
    // Answering no keeps both records, even though the latest one was selected.
    EXPECT_EQ(registros(), 2);

    dialogos.responder(Dialogos::Sim);
    linhas.last();
    QTest::mouseClick(janela.BtnEstornaRecibo, Qt::LeftButton);
    EXPECT_EQ(registros(), 1);
    // The reversal goes back one step, to the 1061.68 that applied before the manual adjustment,
    // and not to the initial 1000.00.
    EXPECT_EQ(aluguel(1), V("1061.68"));
    EXPECT_EQ(linhas.recordCount(), 1);

    // Contract 2 has no adjustments here. The reply is queued first because setting the property
    // itself raises the message; the window then clears the contract number and disables the
    // reversal.
    dialogos.responder(Dialogos::Ok);
    janela.setProperty("locacao", 2);
    EXPECT_EQ(dialogos.ultimo().texto, "Locação informada não possui nenhum reajuste para exibir.");
    EXPECT_TRUE(janela.Selecao().EdtLocacao->text().isEmpty());
    EXPECT_FALSE(janela.BtnEstornaRecibo->isEnabled());
}

// The look-up lists the adjusted contracts and shows the chosen one's
// records; "Fi&ltrar" and "Retira Filtro" narrow and restore the list.
TEST_F(HistoricoManualTest, HistoryLookUpFilterAndRemoveFilter)
{
    // One record for contract 1 and two for contract 2 make the counts below distinct: 1 for the
    // filter, 2 for the chosen contract and 3 for the whole list.
    AplicarReajustes(m.db(), {{1, QDate(2025, 3, 15), V("1000.00"), {}, V("1061.68"), 1, {}}}, QDate(2025, 3, 20));
    GravarReajusteManual(m.db(), {2, QDate(2025, 3, 10), V("2000.00"), QStringLiteral("ACORDO")}, QDate(2025, 3, 20));
    GravarReajusteManual(m.db(), {2, QDate(2025, 4, 10), V("2100.00"), QStringLiteral("ACORDO")}, QDate(2025, 4, 10));
    TFrm_ReajusteHistorico janela(nullptr, m.dm);
    janela.show();
    ds::DataSet &linhas = *janela.GridReajustes->dataSource()->dataSet();

    EscolherNaConsulta(janela.Selecao().BtnLocacao, QStringLiteral("LOCAÇÕES COM REAJUSTES A ESTORNAR - Consulta"), QStringLiteral("RJ_LOCACAO"), 2);
    EXPECT_EQ(janela.Selecao().EdtLocacao->text(), "0002");
    EXPECT_EQ(linhas.recordCount(), 2);
    EXPECT_TRUE(janela.BtnEstornaRecibo->isEnabled());
    // The look-up's dataset must be closed again once a contract has been chosen.
    EXPECT_FALSE(busca.cds_procura_locacao_reajuste->isActive());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // The option with id 2 drops the restriction to one contract, so the records of both contracts
    // appear.
    QTest::mouseClick(janela.Selecao().RGSelecao->button(2), Qt::LeftButton);
    EXPECT_EQ(linhas.recordCount(), 3);
    FiltrarPor(janela.Selecao().btnFiltrar, QStringLiteral("Locação"), QStringLiteral("igual"), QStringLiteral("1"));
    // Filtering on a contract moves the selection to the option with id 1 and puts the contract
    // found in the edit, padded to four digits.
    EXPECT_EQ(janela.Selecao().RGSelecao->checkedId(), 1);
    EXPECT_EQ(linhas.recordCount(), 1);
    EXPECT_EQ(janela.Selecao().EdtLocacao->text(), "0001");
    EXPECT_FALSE(janela.Selecao().lblFiltro->text().isEmpty());
    EXPECT_FALSE(janela.Selecao().pnFiltro->isHidden());

    QTest::mouseClick(janela.Selecao().btnRemover, Qt::LeftButton);
    EXPECT_TRUE(janela.Selecao().lblFiltro->text().isEmpty());
    EXPECT_TRUE(janela.Selecao().pnFiltro->isHidden());
    EXPECT_EQ(linhas.recordCount(), 3);
}

TEST_F(HistoricoManualTest, ConsultOnlyHistoryHasNoReverseButton)
{
    // Answers "C" for the history's own right and an empty string for other rights.
    DireitosUsuario::DefinirFonte([](const QString &c) { return c == QLatin1String("US_OPHISTREAJUSTES") ? QStringLiteral("C") : QString(); });
    TFrm_ReajusteHistorico janela(nullptr, m.dm);
    // The window is not shown, so isVisible would be false for any button; isHidden tells that
    // this one was hidden explicitly.
    EXPECT_TRUE(janela.BtnEstornaRecibo->isHidden());
}

TEST_F(HistoricoManualTest, ManualRefusalsKeepTheDialogOpenAndAnAcceptedAdjustmentIsWritten)
{
    // Sets up the numbers used below: a last adjustment on 10/03/2025, a fee of 8 percent and no
    // discount.
    m.executar(QStringLiteral("update LOCACOES set LO_ULTIMOREAJUSTE = '2025-03-10', LO_TAXAADM = 8, LO_DESCONTO = 0 "
                              "where LO_CODIGO = 1"));
    // The window gets no contract number, so the current record of cds_locacoes has to be the
    // contract before it is built.
    irParaContrato(1);
    TFrm_ReajusteManual janela(nullptr, m.dm);
    janela.show();
    QApplication::processEvents();
    EXPECT_EQ(janela.EdtData->text(), "20/03/2025");
    QTest::keyClicks(janela.EdtValorNovo, QStringLiteral("1100,00"));
    // The percentage follows the typed rent: from 1000.00 to 1100.00 is 10 percent.
    EXPECT_EQ(janela.EdtPercentual->text(), "10,00%");

    struct Caso { const char *motivo, *data, *mensagem; };
    // Each case breaks one rule: a reason of three characters with a good date, a date equal to
    // the last adjustment, which is refused like an earlier one, and a later date still in the
    // same month of March.
    const Caso casos[] = {
        {"ABC", "01/04/2025", "Por favor, informe um motivo válido com no mínimo 4 caracteres antes de confirmar o reajuste!"},
        {"ACORDO", "10/03/2025", "A data do reajuste não pode ser anterior ao último reajuste. \rPor favor, informe uma data válida "
                                 "antes de confirmar o reajuste!"},
        {"ACORDO", "25/03/2025", "Locação já possui um reajuste no mês informado.\rNão é permitido mais que um reajuste no mesmo "
                                 "mês.\rPor favor, informe uma data válida antes de confirmar o reajuste!"},
    };
    for (const Caso &c : casos) {
        janela.EdtMotivo->setText(QString::fromUtf8(c.motivo));
        janela.EdtData->setText(QString::fromLatin1(c.data));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(janela.BtnOK, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem)) << c.data;
        EXPECT_TRUE(janela.isVisible());
    }
    EXPECT_EQ(registros(), 0);

    // 01/04/2025 is accepted although it is just 22 days after the last adjustment, because the
    // rule goes by calendar month. The reason is still "ACORDO" from the last case.
    janela.EdtData->setText(QStringLiteral("01/04/2025"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Locação reajustada com sucesso!");
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(aluguel(1), V("1100.00"));
    // The fee amount is recalculated with the new rent: 8 percent of 1100.00 is 88.00.
    EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select LO_TAXAADMVALOR from LOCACOES where LO_CODIGO = 1"))), V("88.00"));
    EXPECT_EQ(m.ler(QStringLiteral("select RJ_MOTIVO from REAJUSTE")).toString(), "ACORDO");
}

} // namespace historicomanual_teste
