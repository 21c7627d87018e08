// The contract registry's "Automatizado" through the registered run window:
// the chosen contract is computed without showing the run window, its review
// applies it, and a contract not yet due gets the run's message.
#include "ContratosReajusteTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "contracts/UCad_Locacoes.h"
#include "contracts/reajustes/JanelasReajustes.h"
#include "contracts/reajustes/UFiltroReajuste.h"
#include "contracts/reajustes/UReajusteAlugueis.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace reajusteautomatico_teste {

// Clicks the automatic adjustment button of the contract registry and follows the outcome in the
// review window, the database and the refreshed list. The constructor registers the adjustment
// windows and the environment hook in objects shared by the whole process, and the destructor
// takes them out again. Each test first moves the registry to a contract with irPara, then queues
// a reply or prepares the review steps, and clicks last.
class ReajusteAutomaticoTest : public ::testing::Test
{
protected:
    ReajusteAutomaticoTest()
    {
        ContratosReajusteTeste::Inserir(m);
        // The callbacks capture this fixture, so they must be unregistered before it is destroyed.
        RegistrarJanelasReajustes(RegistroJanelas::Principal(), [this] { return &m.dm; });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        tela->show();
        QApplication::processEvents();
    }
    ~ReajusteAutomaticoTest() override
    {
        // The window is deleted while the data module it uses still exists. The QPointer turns
        // null if the window has already gone, and deleting null does nothing.
        delete tela.data();
        // Removal goes by class name, so a window added to the registration needs its name here
        // too; otherwise its callback would keep pointing at a destroyed fixture.
        for (const char *classe : {"TFrm_Cad_Indices", "TFrm_FiltroReajuste", "TFrm_ReajusteHistorico", "TFrm_ReajusteManual",
                                   "TFrm_MostraTaxas", "TFrm_RenovacaoSeguros"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
        Ambiente() = {};
    }

    void irPara(int locacao)
    {
        ds::ClientDataSet &d = tela->controle().dados();
        if (!d.isActive())
            d.open();
        for (d.first(); !d.eof() && d.field(QStringLiteral("LO_CODIGO")).asInteger() != locacao; d.next()) {
        }
        // A failed assertion leaves this helper but not the calling test, which goes on with the
        // dataset at its end.
        ASSERT_FALSE(d.eof());
        QApplication::processEvents();
    }
    Currency aluguel(int locacao) const
    {
        return Currency::fromVariant(m.ler(QStringLiteral("select LO_VALOR from LOCACOES where LO_CODIGO = %1").arg(locacao)));
    }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 20)};
    GravadorDialogos dialogos;
    // Created without a parent and after m, whose data module it takes; the destructor above has
    // to delete it.
    QPointer<TFrm_Cad_Locacoes> tela = new TFrm_Cad_Locacoes(nullptr, m.dm);
};

TEST_F(ReajusteAutomaticoTest, TheChosenContractIsReviewedAndApplied)
{
    irPara(1);
    ASSERT_TRUE(tela->BtnReajusteAutomatico->isEnabled());
    // Prepared before the click, because the review opens and is worked through during that click.
    EsperaModal<TFrm_ReajusteAlugueis> revisao([](TFrm_ReajusteAlugueis &r) {
        ds::DataSet &linhas = *r.GridLocacoes->dataSource()->dataSet();
        ASSERT_EQ(linhas.recordCount(), 1);
        EXPECT_EQ(linhas.field(QStringLiteral("RJ_LOCACAO")).asInteger(), 1);
        // The run window may exist, but it must not be visible while the review is open. The cast
        // gives null for other widgets, so they pass.
        for (QWidget *w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<TFrm_FiltroReajuste *>(w) && w->isVisible());
        QTest::mouseClick(r.BtnQuitarSelecionado, Qt::LeftButton);
    });
    QTest::mouseClick(tela->BtnReajusteAutomatico, Qt::LeftButton);
    // Without this check a review that did not open would pass unnoticed, since the expectations
    // above sit inside its callback.
    EXPECT_TRUE(revisao.executou());
    EXPECT_EQ(aluguel(1), Currency::fromCents(106168));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // Back in the registry, its list is searched again on the contract and shows the new rent.
    EXPECT_EQ(tela->EdtPesquisa->text(), QStringLiteral("1"));
    ds::ClientDataSet &lista = tela->controle().dados();
    ASSERT_EQ(lista.recordCount(), 1);
    EXPECT_EQ(lista.field(QStringLiteral("LO_CODIGO")).asInteger(), 1);
    EXPECT_EQ(Currency::fromVariant(lista.field(QStringLiteral("LO_VALOR")).value()), Currency::fromCents(106168));
}

TEST_F(ReajusteAutomaticoTest, AContractNotYetDueGetsTheRunsMessage)
{
    // Contract 5 is not due, so a single message appears in place of a review and the rent stays
    // at 1500.
    irPara(5);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(tela->BtnReajusteAutomatico, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("A locação selecionada não está no período de reajuste.")));
    EXPECT_EQ(aluguel(5), Currency::fromInt(1500));
}

} // namespace reajusteautomatico_teste
