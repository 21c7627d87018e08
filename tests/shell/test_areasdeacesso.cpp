/*
 * Drives the window that edits a user's access rights and checks the outcome in the database. The
 * fixture inserts two users, opens the window on one of their rows and reads flags back with plain
 * SQL, so a choice that was made but not saved does not count as stored. Answers to message boxes
 * have to be queued before the click that raises them. The tests compare the window with the
 * columns of the user table, then go through bulk changes, dependent boxes, read-only use,
 * abandoning and a refused save.
 */
#include "BancoIniciado.h"
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "common/library/DireitosUsuario.h"
#include "shell/MontagemPrincipal.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/TabelaDireitos.h"
#include "shell/UAreasdeAcesso.h"
#include "platform/data/Provider.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace areasdeacesso_teste {

// Salvas is expected after every completed save, even when the SemAdministrador error follows it.
const QString Salvas =
    QStringLiteral("Foram salvas as alterações. Para que tenham efeito você deve sair do sistema e logar novamente o usuário.");
const QString SemAdministrador =
    QStringLiteral("Nenhum usuário está definido como administrador. Você deve manter a opcão de Cadastrar Usuários.");

// Gives each test two users: ANA, the only one who can manage users, and BIA, whose row has no
// flags set. Since ANA alone holds US_CADUSUARIOS, taking it from her leaves no administrator,
// while changes to BIA do not.
class AreasdeAcesso : public ::testing::Test
{
protected:
    AreasdeAcesso()
    {
        // US_OPLANCLOCATARIOS is 'S' so that its credit and debit boxes start out visible, and
        // US_OPLANCLOCATARIOSCRED is 'N' so that one click on the credit box turns it into 'S'.
        banco.executar(QStringLiteral("INSERT INTO USUARIO (US_CODIGO, US_USUARIO, US_CADUSUARIOS, US_CADVEICULOS, "
                                      "US_CADTIPOCONTATO, US_CAD_TIPOIMOVEIS, US_OPLANCLOCATARIOSCRED, US_OPLANCLOCATARIOS) "
                                      "VALUES (1, 'ANA', 'S', 'N', 'N', 'N', 'N', 'S')"));
        banco.executar(QStringLiteral("INSERT INTO USUARIO (US_CODIGO, US_USUARIO) VALUES (2, 'BIA')"));
    }
    // The source of rights is shared by the whole program, so one set by a test is cleared here
    // before it can affect the next.
    ~AreasdeAcesso() override { DireitosUsuario::DefinirFonte({}); }

    // The window on the user's row, shown as the user registry shows it.
    std::unique_ptr<TFrm_AreasdeAcesso> abrir(const QString &usuario)
    {
        // The rows were inserted by direct SQL, so the dataset is reloaded before locate can find
        // them. The window works on the dataset's current row, which makes locate the step that
        // chooses the user.
        banco.dm.cds_usuarios.refresh();
        EXPECT_TRUE(banco.dm.cds_usuarios.locate(QStringLiteral("US_USUARIO"), usuario));
        auto janela = std::make_unique<TFrm_AreasdeAcesso>(banco.dm.cds_usuarios);
        janela->show();
        // Simulated clicks need a window that is really on screen and laid out. The caller keeps
        // ownership, so the window can still be queried after it closes.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        return janela;
    }
    // Reads the table and not the dataset, so pending edits are not seen. A flag that was never
    // set comes back as an empty string, which is what comparisons with QString() expect.
    QString flag(const QString &usuario, const QString &coluna)
    {
        return banco.valor(QStringLiteral("SELECT %1 FROM USUARIO WHERE US_USUARIO = '%2'").arg(coluna, usuario)).toString();
    }
    // A click on the button's mark (a wide radio button takes clicks only there).
    static void clicar(QAbstractButton *botao) { QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(6, botao->height() / 2)); }
    // The index is the button's id within the group of that column. For US_CADUSUARIOS, id 0 is
    // the button checked when the flag is 'S'.
    QAbstractButton *opcao(TFrm_AreasdeAcesso &janela, const char *coluna, int indice)
    {
        return janela.Grupo(QString::fromLatin1(coluna))->button(indice);
    }

    GravadorDialogos dialogos;
    BancoIniciado banco;
};

} // namespace areasdeacesso_teste
using namespace areasdeacesso_teste;

TEST_F(AreasdeAcesso, EveryFlagOfTheUserTableSitsOnItsTabWithItsCaptionAndValues)
{
    QSet<QString> colunasTabela;
    SqlQuery q(banco.dm.SQLConnect());
    // Firebird pads the names in its system tables with blanks, so without TRIM no name would
    // match.
    q.setSql(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'USUARIO'"));
    for (q.open(); !q.eof(); q.next())
        colunasTabela << q.value(0).toString();
    // These columns have no control in the window. A new column in USUARIO must either get a
    // control or be added here, otherwise the set comparison below fails.
    colunasTabela -= QSet<QString>{"US_CODIGO", "US_USUARIO", "US_SENHA", "US_USUARIOECORRETOR", "US_CORRETOR",
                                   "US_CORRETORTIPO", "US_AGENCIA", "US_GERENTE_AGENCIA", "US_COMUNICACAOINTERNA"};

    const auto janela = abrir(QStringLiteral("ANA"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("USUÁRIOS - Áreas de Acesso"));
    EXPECT_EQ(janela->LblUsuario->text(), QStringLiteral("ANA"));
    QSet<QString> colunasJanela;
    for (const TabelaDireitos::Direito &d : TabelaDireitos::Direitos()) {
        const QString coluna = QString::fromLatin1(d.coluna);
        SCOPED_TRACE(d.coluna);
        colunasJanela << coluna;
        // Each control carries its column's name as object name, which ties the table of rights to
        // the window.
        QWidget *controle = janela->findChild<QWidget *>(coluna);
        ASSERT_NE(controle, nullptr);
        QWidget *pagina = controle;
        // indexOf gives -1 for a widget that is not itself a page, so the walk climbs from the
        // control through its parents until it reaches the page holding it.
        while (janela->PageControl1->indexOf(pagina) < 0)
            pagina = pagina->parentWidget();
        EXPECT_EQ(janela->PageControl1->tabText(janela->PageControl1->indexOf(pagina)), QString::fromUtf8(d.aba));
        // A right is either a check box, with its own caption inside a shared group box, or a
        // group box of radio buttons, where the title is the caption and the buttons are the
        // possible values.
        if (auto *caixa = qobject_cast<QCheckBox *>(controle)) {
            EXPECT_EQ(caixa->text(), QString::fromUtf8(d.legenda));
            EXPECT_EQ(qobject_cast<QGroupBox *>(caixa->parentWidget())->title(),
                      QStringLiteral("Pode efetuar ou excluir lançamentos de"));
            continue;
        }
        EXPECT_EQ(qobject_cast<QGroupBox *>(controle)->title(), QString::fromUtf8(d.legenda));
        QStringList legendas;
        for (QAbstractButton *b : janela->Grupo(coluna)->buttons())
            legendas << b->text();
        EXPECT_EQ(legendas, TabelaDireitos::LegendasDe(d.valores));
    }
    EXPECT_EQ(colunasJanela, colunasTabela);
    // Equal sets do not reveal a right listed twice, because the repeated name is merged. The
    // count does, and it must be raised when a right is added.
    EXPECT_EQ(TabelaDireitos::Direitos().size(), 101u);
    EXPECT_EQ(janela->PageControl1->currentIndex(), 0);

    InstalarMontagemPrincipal();
    EXPECT_TRUE(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_AreasdeAcesso")));
}

TEST_F(AreasdeAcesso, DenyAllOnTheOnlyAdministratorGivesBackUserManagement)
{
    const auto janela = abrir(QStringLiteral("ANA"));
    QTest::mouseClick(janela->BtnNaoPermitirTodos, Qt::LeftButton);
    // Two answers are queued because OK raises two messages: the save is confirmed first, and only
    // then is the lack of an administrator reported.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.pedidos().at(0).texto, Salvas);
    EXPECT_EQ(dialogos.pedidos().at(1).texto, SemAdministrador);
    EXPECT_EQ(dialogos.pedidos().at(1).tipo, Dialogos::Tipo::Erro);
    EXPECT_TRUE(janela->isVisible()) << "the window stays open";
    // The denial was saved for the other rights, while user management is back at 'S' in the table
    // and, as checked below, on its radio button.
    EXPECT_EQ(flag(QStringLiteral("ANA"), QStringLiteral("US_CADUSUARIOS")), QStringLiteral("S"));
    EXPECT_EQ(flag(QStringLiteral("ANA"), QStringLiteral("US_CADCLIENTES")), QStringLiteral("N"));
    EXPECT_EQ(flag(QStringLiteral("ANA"), QStringLiteral("US_DIMOB")), QStringLiteral("N"));
    EXPECT_EQ(opcao(*janela, "US_CADUSUARIOS", 0)->isChecked(), true);
}

TEST_F(AreasdeAcesso, AllowAllLeavesTheExcludedRightsAndClosesWhenAnAdministratorRemains)
{
    const auto janela = abrir(QStringLiteral("BIA"));
    QTest::mouseClick(janela->BtnPermitirTodos, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
    // A single message is enough here: ANA still manages users, so no error follows and the window
    // closes.
    EXPECT_EQ(dialogos.textos(), QStringList{Salvas});
    EXPECT_FALSE(janela->isVisible());
    for (const char *coluna : {"US_CADCLIENTES", "US_DIMOB", "US_LANC_CAIXA", "US_FINANCEIRO_PREVISAO", "US_CADUSUARIOS"})
        EXPECT_EQ(flag(QStringLiteral("BIA"), QString::fromLatin1(coluna)), QStringLiteral("S")) << coluna;
    // Allow-all skips these four. BIA's row never had a value for them, so they must still be
    // empty, not 'N'.
    for (const char *coluna : {"US_CADVEICULOS", "US_CADTIPOCONTATO", "US_CAD_TIPOIMOVEIS", "US_OPLANCLOCATARIOSCRED"})
        EXPECT_EQ(flag(QStringLiteral("BIA"), QString::fromLatin1(coluna)), QString()) << coluna;
}

TEST_F(AreasdeAcesso, CreditAndDebitBoxesFollowTheirGroupsAccess)
{
    const auto janela = abrir(QStringLiteral("ANA"));
    // Widgets on a tab that is not current count as invisible, so the third tab is selected before
    // visibility is checked.
    janela->PageControl1->setCurrentIndex(2);
    // This box belongs to no single column, so its object name joins the titles of the group and
    // of the box with a slash.
    auto *caixas = janela->findChild<QGroupBox *>(QStringLiteral("Lançamento aos Locatários/Pode efetuar ou excluir lançamentos de"));
    auto *credito = janela->findChild<QCheckBox *>(QStringLiteral("US_OPLANCLOCATARIOSCRED"));
    ASSERT_NE(caixas, nullptr);
    EXPECT_TRUE(caixas->isVisible());
    EXPECT_FALSE(credito->isChecked());
    // Option 1 takes the access away and hides the boxes; option 0 grants it again and brings them
    // back.
    clicar(opcao(*janela, "US_OPLANCLOCATARIOS", 1));
    EXPECT_FALSE(caixas->isVisible());
    clicar(opcao(*janela, "US_OPLANCLOCATARIOS", 0));
    EXPECT_TRUE(caixas->isVisible());
    clicar(credito);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
    EXPECT_EQ(flag(QStringLiteral("ANA"), QStringLiteral("US_OPLANCLOCATARIOSCRED")), QStringLiteral("S"));
    // By now the save may have closed the window, which would make isVisible false for every
    // child. isVisibleTo leaves the window's own state aside, so it still tells whether the box
    // was hidden. ANA's row has no value for this access.
    EXPECT_FALSE(janela->findChild<QGroupBox *>(QStringLiteral("Lançamento Programados/Pode efetuar ou excluir lançamentos de"))
                     ->isVisibleTo(janela.get()))
        << "an empty access hides its boxes";
}

TEST_F(AreasdeAcesso, ConsultationOnUsersShowsTheRightsReadOnly)
{
    // The source answers for the person using the window, not for the user on display: ANA's own
    // flag is 'S', yet 'C' from the source makes the window read-only.
    DireitosUsuario::DefinirFonte([](const QString &coluna) {
        return coluna == QStringLiteral("US_CADUSUARIOS") ? QStringLiteral("C") : QString();
    });
    const auto janela = abrir(QStringLiteral("ANA"));
    EXPECT_FALSE(janela->BtnOK->isVisible());
    EXPECT_FALSE(janela->BtnPermitirTodos->isVisible());
    EXPECT_FALSE(janela->BtnNaoPermitirTodos->isVisible());
    clicar(opcao(*janela, "US_CADCLIENTES", 2));
    // A click that had any effect would put the dataset into Edit, so Browse shows that the option
    // was ignored.
    EXPECT_EQ(banco.dm.cds_usuarios.state(), ds::DataSetState::Browse);
    QTest::mouseClick(janela->BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(flag(QStringLiteral("ANA"), QStringLiteral("US_CADCLIENTES")), QString());
}

TEST_F(AreasdeAcesso, EscapeDropsWhatWasNotPosted)
{
    const auto janela = abrir(QStringLiteral("ANA"));
    clicar(opcao(*janela, "US_CADCLIENTES", 2));
    // Choosing an option starts the edit at once, before OK, so leaving the window has to cancel
    // it.
    EXPECT_EQ(banco.dm.cds_usuarios.state(), ds::DataSetState::Edit);
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(banco.dm.cds_usuarios.state(), ds::DataSetState::Browse);
    // Browse alone could also mean that the change was posted; the empty flag in the table shows
    // it was dropped.
    EXPECT_EQ(flag(QStringLiteral("ANA"), QStringLiteral("US_CADCLIENTES")), QString());
}

TEST_F(AreasdeAcesso, RefusedSaveKeepsTheWindowAndWhatWasChosen)
{
    const auto janela = abrir(QStringLiteral("BIA"));
    clicar(opcao(*janela, "US_CADCLIENTES", 2));
    // The row is deleted behind the dataset's back, after the edit has begun, so the save finds no
    // record to update.
    banco.executar(QStringLiteral("DELETE FROM USUARIO WHERE US_USUARIO = 'BIA'"));  // gone from another workstation
    dialogos.aceitarTodos();
    QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
    // Exactly one message means that the refusal was shown and the confirmation of a save was not.
    ASSERT_EQ(dialogos.pedidos().size(), 1) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(dialogos.ultimo().texto, ds::Provider::MensagemRegistroAlterado);
    EXPECT_TRUE(janela->isVisible());
    // The dataset stays in Edit and the option stays checked, so a refused save does not cost the
    // user the choices made.
    EXPECT_EQ(banco.dm.cds_usuarios.state(), ds::DataSetState::Edit);
    EXPECT_TRUE(opcao(*janela, "US_CADCLIENTES", 2)->isChecked());
}
