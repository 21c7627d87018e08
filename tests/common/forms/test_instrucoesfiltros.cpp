// The "Instrução de Uso" buttons of the two kinds of filter.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/forms/InstrucoesFiltros.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/forms/uFiltroDados.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace instrucoesfiltros_teste {

// What the reader saw in the instructions window: its title and its tab captions in order. Both
// stay empty when no window opened.
struct Vista
{
    QString legenda;
    QStringList abas;
};

// Clicks `botao` and, while the instructions are open, reads them and leaves with Esc.
Vista ClicarEVer(QPushButton *botao)
{
    Vista vista;
    // Scheduled before the key press because a modal window keeps control inside its own event
    // loop; the click does not return until the window closes, so only a timer can look at it
    // meanwhile.
    QTimer::singleShot(0, [&vista] {
        auto *janela = qobject_cast<TFrm_Ins_Pai *>(QApplication::activeModalWidget());
        // With no instructions window active the result stays empty, which is what the "no" case
        // checks.
        if (!janela)
            return;
        vista.legenda = janela->windowTitle();
        for (int i = 0; i < janela->PgInstrucoes->count(); ++i)
            vista.abas << janela->PgInstrucoes->tabText(i);
        // Without this key the modal loop would not end and the test would hang.
        QTest::keyClick(janela, Qt::Key_Escape);
    });
    botao->setFocus();
    QTest::keyClick(botao, Qt::Key_Space);
    // The timer also holds a reference to the local result, so it has to fire before this function
    // returns.
    QApplication::processEvents();  // the reader runs now when nothing was shown
    return vista;
}

} // namespace instrucoesfiltros_teste
using namespace instrucoesfiltros_teste;

TEST(InstrucoesFiltros, EachFilterOpensItsOwnInstructionsOnlyAfterAYes)
{
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    TfrmFiltroDados verde{nullptr};

    // The reply is queued before the click, since the question is asked while the click is being
    // handled.
    dialogos.responder(Dialogos::Nao);
    EXPECT_TRUE(ClicarEVer(verde.BitBtn1).legenda.isEmpty()) << "a no shows nothing";
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja abrir a tela de instruções de uso do Filtrar Verde?"));

    dialogos.responder(Dialogos::Sim);
    // The same button is used again after the refusal, so a "no" must not prevent a later opening.
    const Vista v = ClicarEVer(verde.BitBtn1);
    EXPECT_EQ(v.legenda, QStringLiteral("Filtrar Verde - Dados"));
    EXPECT_EQ(v.abas, (QStringList{QStringLiteral("1º Passo"), QStringLiteral("2º Passo")}));

    // The second filter goes through the same steps but must bring its own question, title and
    // nine tabs, against two for the first.
    TFrm_FiltroLocacoesEspecial vermelho{nullptr};
    dialogos.responder(Dialogos::Sim);
    const Vista r = ClicarEVer(vermelho.BtnInstrucao);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja abrir a tela de instruções de uso do Filtrar Vermelho?"));
    EXPECT_EQ(r.legenda, QStringLiteral("Filtrar Vermelho - Dados"));
    EXPECT_EQ(r.abas, (QStringList{QStringLiteral("1º Passo"), QStringLiteral("2º Clientes"),
                                   QStringLiteral("3º Interessados"), QStringLiteral("4º Imóveis A"),
                                   QStringLiteral("5º Imóveis B"), QStringLiteral("6º Imóveis C"),
                                   QStringLiteral("7º Locações A"), QStringLiteral("8º Locações B"),
                                   QStringLiteral("9º Locações C")}));
}
