/*
 * Checks the wait dialog and the paged instructions window as their callers use them. The wait
 * dialog is followed from construction, through its message and progress, to its own deletion on
 * close. The instructions window asks its question while being constructed and only records the
 * answer; showing it is left to the caller. For that reason the tests queue a reply in
 * GravadorDialogos before they build one.
 */
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "common/forms/UAguarde.h"
#include "common/forms/uInstrucao_Pai.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

TEST(Aguarde, ShowsTheCallersMessageAndProgressAndFreesItselfOnClose)
{
    QWidget tela;
    // Allocated with new because the dialog deletes itself when closed; an object on the stack
    // would be destroyed twice.
    auto *aguarde = new TFrm_Aguarde(&tela);
    EXPECT_EQ(Frm_Aguarde, aguarde);
    EXPECT_EQ(aguarde->windowTitle(), QStringLiteral("Aguarde... Processando!"));
    // isHidden is used here because isVisible would be false for every child until the window
    // itself is shown.
    EXPECT_TRUE(aguarde->LblMensagem->isHidden());
    aguarde->DefinirMensagem(QStringLiteral("Montando Títulos..."));
    aguarde->ProgressBar1->setMaximum(3);
    aguarde->show();
    EXPECT_TRUE(aguarde->LblMensagem->isVisible());
    aguarde->Avancar(2);
    EXPECT_EQ(aguarde->ProgressBar1->value(), 2);
    aguarde->close();
    // Deletion is deferred to the event loop, which is not running here, so the pending delete is
    // delivered by hand before the global pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_Aguarde, nullptr);
}

namespace janelasespera_teste {

ConteudoInstrucoes tresPassos()
{
    ConteudoInstrucoes c;
    c.legenda = QStringLiteral("Filtrar Verde - Dados");
    c.pergunta = QStringLiteral("Deseja abrir a tela de instruções de uso do Filtrar Verde?");
    c.paginas = {{QStringLiteral("1º Passo"), {}, QStringLiteral("1 - Escolha a coluna.")},
                 {QStringLiteral("2º Passo"), {}, QStringLiteral("2 - Escolha a operação.")},
                 {QStringLiteral("3º Passo"), {}, QStringLiteral("3 - Aplique.")}};
    return c;
}

} // namespace janelasespera_teste
using namespace janelasespera_teste;

TEST(Instrucoes, TheQuestionDecidesWhetherTheCallerShowsTheWindow)
{
    GravadorDialogos dialogos;
    // Queued first because the constructor on the next line already asks. With no content
    // supplied, the window uses its placeholder question and title.
    dialogos.responder(Dialogos::Nao);
    TFrm_Ins_Pai base;
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Informe um texto para confirmar abertura das instruções..."));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Confirmacao);
    EXPECT_EQ(dialogos.ultimo().botoes, Dialogos::BotaoSim | Dialogos::BotaoNao);
    // A "no" does not invalidate the object: its labels and pages can still be read, and only this
    // flag tells the caller not to show it.
    EXPECT_FALSE(base.InstrucoesDesejadas());
    EXPECT_FALSE(base.LbPergunta->isHidden());
    EXPECT_EQ(base.windowTitle(), QStringLiteral("Pai - Instruções"));
    EXPECT_EQ(base.PgInstrucoes->tabText(1), QStringLiteral("2º Passo"));

    dialogos.responder(Dialogos::Sim);
    TFrm_Ins_Pai verde(tresPassos());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja abrir a tela de instruções de uso do Filtrar Verde?"));
    EXPECT_TRUE(verde.InstrucoesDesejadas());
    // The page count comes from the supplied list, and Memos is indexed from zero, so index 2 is
    // the third page.
    EXPECT_EQ(verde.QuantidadePaginas, 3);
    EXPECT_TRUE(verde.Memos[2]->isReadOnly());
    EXPECT_EQ(verde.Memos[2]->toPlainText(), QStringLiteral("3 - Aplique."));
}

TEST(Instrucoes, PagingButtonsFollowThePageAndEscCloses)
{
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Sim);
    TFrm_Ins_Pai janela(tresPassos());
    janela.show();
    EXPECT_FALSE(janela.BtnAnterior->isEnabled());
    EXPECT_TRUE(janela.BtnProximo->isEnabled());

    // Two clicks walk the three pages from index 0 to 1 to 2. Both buttons are enabled only on the
    // middle page.
    QTest::mouseClick(janela.BtnProximo, Qt::LeftButton);
    EXPECT_EQ(janela.PgInstrucoes->currentIndex(), 1);
    EXPECT_TRUE(janela.BtnAnterior->isEnabled());
    EXPECT_TRUE(janela.BtnProximo->isEnabled());
    QTest::mouseClick(janela.BtnProximo, Qt::LeftButton);
    EXPECT_EQ(janela.PgInstrucoes->currentIndex(), 2);
    EXPECT_FALSE(janela.BtnProximo->isEnabled()) << "the last page";
    EXPECT_TRUE(janela.BtnAnterior->isEnabled());

    // Changes the page without the buttons, so their state has to follow the tab control itself
    // and not just their own clicks.
    janela.PgInstrucoes->setCurrentIndex(0);
    EXPECT_FALSE(janela.BtnAnterior->isEnabled()) << "a click on a tab updates the buttons too";
    EXPECT_TRUE(janela.BtnProximo->isEnabled());

    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}
