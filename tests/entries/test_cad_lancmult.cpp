// The multiple entries window on a real database, driven by clicks and keys:
// a new entry on the chosen rentals, the rentals modes, the save refusals,
// the rewrite of a stored one, a stored selection altered in the database,
// the delete's two questions, the rights of each side, the fee options and
// the quick search.
#include "Captura.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "LancamentosMultiplosTeste.h"
#include "RegistroLancamentosTeste.h"
#include "TitulosGrade.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "entries/JanelasLancamentosGerais.h"
#include "entries/UCad_LancMult.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace cad_lancmult_teste {

// Each test gets a fresh fixture: a seeded test database in m, a fixed clock, rights read from the
// direitos map and a recorder that answers the dialogs. Tests store records with gravado or
// through the window, drive the real widgets with the helpers below, then check both the screen
// and the tables with contar or m.ler.
class CadLancMultTest : public ::testing::Test
{
protected:
    // The fixed date is what the first test's expected month "04/24" and due date of 30 April rest
    // on. The rights source captures this and looks the column up at each call, so a test can
    // change direitos at any time; a column not in the map gives an empty string.
    CadLancMultTest()
    {
        InserirLocacoesMultiplos(m);
        Relogio::DefinirFonte([] { return QDateTime(QDate(2024, 4, 30), QTime(9, 0)); });
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            const auto it = direitos.find(coluna);
            return it == direitos.end() ? QString() : it->second;
        });
    }
    // The window goes first because it was built on m.dm, and the members are destroyed only after
    // this body. Both sources are then reset: the rights one holds a pointer to this fixture and
    // would dangle in the next test.
    ~CadLancMultTest() override
    {
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Relogio::DefinirFonte({});
    }

    // Overwrites janela without deleting what it pointed to, so a test that opens a second window
    // must delete the first one beforehand. The wait for activation matters because the tests go
    // on to set focus and send keys. The returned reference is valid until janela is deleted.
    TFrm_cad_LancMult &abrir()
    {
        janela = new TFrm_cad_LancMult(nullptr, m.dm);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.data()));
        return *janela;
    }

    // A stored multiple entry made through the window's logic.
    void gravado(int codigo, const char *tipo, const SelecaoLocacoes &selecao)
    {
        // In the selections the tests pass, the mode comes first, the option inside that mode
        // second and the rental or owner code last; {Locacoes, 2, false, {}, 1} stands for the
        // single rental 1.
        GravarLancamentoMultiplo(m.db(), LancamentoMultiploTeste(codigo, tipo), selecao);
    }

    // Brings a stored record into the entry page as a user would: from the list page to the row,
    // then back. It reports no failure when the code isn't found; the loop then just ends at eof,
    // so callers must pass a code already stored.
    void abrirRegistro(TFrm_cad_LancMult &j, int codigo)
    {
        j.PageControl1->setCurrentWidget(j.TSConsulta);
        QApplication::processEvents();
        ds::ClientDataSet &d = m.dm.Cds_LancMult;
        // gravado writes straight to the database, so the dataset is closed and reopened to pick
        // up rows stored since it was last read.
        d.close();
        d.open();
        for (d.first(); !d.eof(); d.next())
            if (d.field(QStringLiteral("LM_CODIGO")).asInteger() == codigo)
                break;
        // The page is switched only once the cursor is on the wanted row. Any dialog raised while
        // the record loads appears within this call, so its answer must be queued before calling
        // abrirRegistro.
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        QApplication::processEvents();
    }

    // Typed as a user does: the edit takes the focus, its text replaced.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        // With text to type, the first key replaces the selection. An empty text sends no keys at
        // all, so Delete is needed to clear the field.
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }

    // On the button's indicator: a stretched radio button takes no click beyond its text.
    // The record scrolls: a control is brought into view before the user clicks it.
    static QWidget *aVista(QWidget *w)
    {
        // Climbs to the nearest enclosing scroll area and stops there; a widget outside one is
        // returned untouched. Events are processed so that the scrolling has taken effect before
        // the caller computes a click position.
        for (QWidget *pai = w->parentWidget(); pai; pai = pai->parentWidget())
            if (auto *rolagem = qobject_cast<QScrollArea *>(pai)) {
                rolagem->ensureWidgetVisible(w);
                QApplication::processEvents();
                break;
            }
        return w;
    }

    // The id must belong to the group: QButtonGroup::button returns null for an unknown one, and
    // the height is read from it straight away. The click lands 6 pixels from the left edge, at
    // half height.
    static void clicar(QButtonGroup *g, int id)
    {
        QAbstractButton *b = g->button(id);
        QTest::mouseClick(aVista(b), Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    // Reads the rental codes from column 0 in row order, so comparing the result checks the order
    // and the absence of duplicates as well as the contents.
    QList<int> listadas(TFrm_cad_LancMult &j)
    {
        QList<int> r;
        for (int i = 0; i < j.GradeLocacoes->rowCount(); ++i)
            r << j.GradeLocacoes->item(i, 0)->text().toInt();
        return r;
    }

    int contar(const QString &sql) { return m.ler(sql).toInt(); }

    // Declared first, so it is destroyed after the other members.
    DataModuloTeste m;
    // Answers are queued before the action that raises the dialog, since a modal call doesn't
    // return until it is answered. They are used in the order given, and pedidos() keeps what was
    // asked.
    GravadorDialogos dialogos;
    // Both sides start with "S". The rights test sets the DEB and CRED columns to "N" to refuse an
    // operation, and replaces "S" with "C" to leave browsing only.
    std::map<QString, QString> direitos{{QStringLiteral("US_OPLANCLOCATARIOS"), QStringLiteral("S")},
                                        {QStringLiteral("US_OPLANCPROPRIETARIOS"), QStringLiteral("S")}};
    // A QPointer becomes null when its window is destroyed, so the destructor's delete does
    // nothing if a test has already deleted it.
    QPointer<TFrm_cad_LancMult> janela;
};

// Follows one record from F2 to a stored entry: the defaults of a new record, two refused saves,
// then a save that creates one entry for each listed rental.
TEST_F(CadLancMultTest, NewTenantEntryOnTheChosenRentalsAfterItsRefusals)
{
    // The menu's action opens the window registered under its class name.
    RegistroJanelas registro;
    RegistrarJanelasLancamentosGerais(registro, m.dm);
    // The cast gives null if the factory builds a different class, so the check that follows
    // covers both the registered name and the type behind it.
    janela = qobject_cast<TFrm_cad_LancMult *>(registro.FabricaDe(QStringLiteral("TFrm_cad_LancMult"))(nullptr));
    ASSERT_NE(janela, nullptr);
    delete janela.data();

    TFrm_cad_LancMult &j = abrir();
    EXPECT_FALSE(j.btnFiltrar->isVisible());
    EXPECT_FALSE(j.BtnClonar->isVisible());
    QTest::keyClick(&j, Qt::Key_F2);
    ds::ClientDataSet &d = m.dm.Cds_LancMult;
    // An assertion that stops the test, because the checks below read the fields of the record
    // being inserted.
    ASSERT_EQ(d.state(), ds::DataSetState::Insert);
    // LANCMULT is still empty, so the first code handed out is 1.
    EXPECT_EQ(d.field(QStringLiteral("LM_CODIGO")).asInteger(), 1);
    EXPECT_EQ(d.field(QStringLiteral("LM_MESREF")).asString(), "04/24");
    EXPECT_EQ(d.field(QStringLiteral("LM_VENCIMENTO")).asDate(), QDate(2024, 4, 30));
    EXPECT_EQ(d.field(QStringLiteral("LM_TAXAADMOPCAO")).asString(), "L");
    EXPECT_EQ(j.RGDebCred->checkedId(), 0);
    EXPECT_EQ(j.DbLancamentoBotoes->checkedId(), 0);
    EXPECT_TRUE(j.RgLanc->isEnabled());
    EXPECT_EQ(listadas(j), (QList<int>{1, 2})) << "\"Especial\": the running rentals";
    EXPECT_EQ(j.Label12->text(), "Existem 2 Locações Listadas");

    // No description, then "Selecionada" without a rental: both refused, nothing written.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Por favor, para efetuar a gravação, informe uma descrição para este lançamento.");
    digitar(j.EdtDescricao, QStringLiteral("TAXA DE LIXO"));
    digitar(j.EdtValor, QStringLiteral("35,00"));
    clicar(j.RgLancBotoes, SelecaoLocacoes::Locacoes);
    EXPECT_TRUE(j.PnLocacao->isVisible());
    // Option 2 lists one rental by its code. No code has been typed yet, so the list is empty and
    // the save below has nothing to work on.
    clicar(j.RadioGroup1, 2);
    EXPECT_EQ(listadas(j), QList<int>{});
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(dialogos.ultimo().texto,
              "Este lançamento não será gravado. Por favor, informe ao menos uma locação para este lançamento.");
    // Counted after both refusals, so it covers the missing description as well as the missing
    // rental.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCMULT")), 0);

    // A typed code lists that rental; "Todas" every rental, archived ones too.
    digitar(j.Edit3, QStringLiteral("3"));
    EXPECT_EQ(listadas(j), QList<int>{3});
    clicar(j.RadioGroup1, 0);
    EXPECT_EQ(listadas(j), (QList<int>{1, 2, 3, 4}));
    QTest::keyClick(&j, Qt::Key_F5);
    // Four rentals listed give four tenant entries, each carrying the typed value and the default
    // month of the header.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCLOC where LL_MULTIPLOSCOD = 1 and LL_VALOR = 35 and LL_MESREF = '04/24'")), 4);
    EXPECT_EQ(m.ler(QStringLiteral("select LM_LANCAMENTO from LANCMULT where LM_CODIGO = 1")).toInt(), 2);
    EXPECT_EQ(d.state(), ds::DataSetState::Browse);
    EXPECT_EQ(j.Label13->text(), "4 Lançamentos ao Locatário");
    EXPECT_EQ(j.GradeLancamentos->rowCount(), 4);
    // The selection can be changed only while the record is being inserted; once saved it is
    // locked, as it is when a stored record is opened.
    EXPECT_FALSE(j.RgLanc->isEnabled());
}

// Goes through the modes within a single insert, reading the list after each change. SpeedButton1
// begins a group, SpeedButton2 adds the typed one to the list and SpeedButton3 clears them all
// after a question. Nothing is saved: Escape ends the test.
TEST_F(CadLancMultTest, GroupsAndOwnerModesListEachRentalOnce)
{
    TFrm_cad_LancMult &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    clicar(j.RgLancBotoes, SelecaoLocacoes::Grupos);
    EXPECT_TRUE(j.PnGrupos->isVisible());
    QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Você deve informar o grupo para posteriormente gravar!");
    // Rental 2 belongs to both groups, so joining the two lists without removing duplicates would
    // show it twice.
    for (const char *g : {"7", "8"}) {
        digitar(j.EdtGrupoCod, QString::fromLatin1(g));
        QTest::mouseClick(j.SpeedButton2, Qt::LeftButton);
    }
    // The code is padded to four digits before the description: 7 becomes "0007".
    EXPECT_EQ(j.LbGrupo->item(0)->text(), "0007   -   SETE");
    EXPECT_EQ(listadas(j), QList<int>{2}) << "a rental in both groups is listed once";
    // Answering no must leave both groups in place; the same click is then repeated with yes.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(j.LbGrupo->count(), 2);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Deseja Excluir Todos Os Grupos deste Filtro?");
    EXPECT_EQ(j.LbGrupo->count(), 0);
    // With no group left the filter is gone, so all four rentals are listed, not none.
    EXPECT_EQ(listadas(j), (QList<int>{1, 2, 3, 4}));

    clicar(j.RgLancBotoes, SelecaoLocacoes::Proprietario);
    digitar(j.Edit1, QStringLiteral("10"));
    // Owner 10 has rentals 1 and 3. Option 0 lists both, while option 1 narrows the list to rental
    // 1.
    clicar(j.DbRprop, 0);
    EXPECT_EQ(listadas(j), (QList<int>{1, 3}));
    clicar(j.DbRprop, 1);
    EXPECT_EQ(listadas(j), QList<int>{1});
    clicar(j.RgLancBotoes, SelecaoLocacoes::Especiais);
    EXPECT_TRUE(j.Edit1->text().isEmpty()) << "the owner code is cleared outside its mode";
    clicar(j.RgEspecialBotoes, 1);
    EXPECT_EQ(listadas(j), QList<int>{4});
    // Escape cancels the insert: the dataset returns to browsing and the selection is locked
    // again.
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_EQ(m.dm.Cds_LancMult.state(), ds::DataSetState::Browse);
    EXPECT_FALSE(j.RgLanc->isEnabled());
}

// Shows that saving a stored record acts on the entries that still exist, not on the rentals its
// selection lists. The tenant side is checked first, then the owner side in the same window.
TEST_F(CadLancMultTest, ASaveRewritesThePendingEntriesOfItsSide)
{
    gravado(1, "L", SelecaoLocacoes{SelecaoLocacoes::Locacoes, 1, false, {}, {}}); // rentals 1, 2, 4
    m.executar(QStringLiteral("delete from LANCLOC where LL_LOCACAO = 4")); // settled by a receipt
    TFrm_cad_LancMult &j = abrir();
    abrirRegistro(j, 1);
    // The two counts differ on purpose: the selection still yields rentals 1, 2 and 4, but only
    // the entries of 1 and 2 remain after the delete above.
    EXPECT_EQ(j.Label13->text(), "2 Lançamentos ao Locatário");
    EXPECT_EQ(listadas(j), (QList<int>{1, 2, 4}));
    EXPECT_FALSE(j.RgLanc->isEnabled());
    EXPECT_EQ(j.RgLancBotoes->checkedId(), SelecaoLocacoes::Locacoes);
    digitar(j.EdtValor, QStringLiteral("40,00"));
    // An emptied fine must be stored as 0, which the count below requires through LL_MULTA = 0.
    digitar(j.EdtMulta, {});
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              "Alteração Concluída.\rLançamento Múltiplo Atualizado.\rLançamentos Locatários Atualizados Com Sucesso.");
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCLOC where LL_MULTIPLOSCOD = 1 and LL_VALOR = 40 and LL_MULTA = 0")), 2);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCLOC where LL_LOCACAO = 4")), 0) << "a settled entry is not re-created";
    EXPECT_TRUE(j.isVisible());

    // The owner side: each entry kept on its rental, the window closed after the message.
    gravado(2, "P", SelecaoLocacoes{SelecaoLocacoes::Proprietario, 0, false, {}, 10}); // rentals 1, 3
    abrirRegistro(j, 2);
    EXPECT_EQ(j.Label13->text(), "2 Lançamentos ao Proprietário");
    // The fine belongs to the tenant side, so its field is hidden for an owner entry.
    EXPECT_FALSE(j.EdtMulta->isVisible());
    digitar(j.EdtDescricao, QStringLiteral("CONDOMINIO"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              "Alteração Concluída.\rLançamento Múltiplo Atualizado.\rLançamentos Proprietários Atualizados Com Sucesso.");
    // Filtering on rentals 1 and 3 checks that the rewritten rows keep their rental codes, not
    // just that two rows exist.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCPRO where LP_MULTIPLOSCOD = 2 and LP_DESCRICAO = 'CONDOMINIO' "
                                    "and LP_LOCACAO in (1, 3)")),
              2);
    EXPECT_FALSE(j.isVisible());
}

// The query text kept in LM_SQLLOCACOES has to be recognised before it is used. When it isn't, the
// window says so, lists no rental and saves neither entries nor header.
TEST_F(CadLancMultTest, AStoredSelectionAlteredInTheDatabaseIsNeverRun)
{
    gravado(1, "L", SelecaoLocacoes{SelecaoLocacoes::Locacoes, 2, false, {}, 1});
    // The first change still leaves a valid query, so its refusal can't come from a syntax error.
    // The update works on the current text, so the second round carries both changes. The replace
    // depends on the exact wording 'LO.LO_CODIGO = 1' in the stored query.
    for (const char *alteracao : {"replace(LM_SQLLOCACOES, 'LO.LO_CODIGO = 1', 'LO.LO_CODIGO > 0')",
                                  "LM_SQLLOCACOES || '; delete from LOCACOES'"}) {
        SCOPED_TRACE(alteracao);
        m.executar(QStringLiteral("update LANCMULT set LM_SQLLOCACOES = %1 where LM_CODIGO = 1").arg(QLatin1String(alteracao)));
        // With the table emptied, an entry counted after the save could only have been created by
        // that save.
        m.executar(QStringLiteral("delete from LANCLOC"));
        // Forgets the dialogs of the previous round, so that ultimo() can't be satisfied by an old
        // message.
        dialogos.limpar();
        TFrm_cad_LancMult &j = abrir();
        dialogos.responder(Dialogos::Ok);
        abrirRegistro(j, 1);
        EXPECT_EQ(dialogos.ultimo().texto, "Seleção de locações deste lançamento múltiplo não reconhecida.");
        EXPECT_EQ(listadas(j), QList<int>{});
        digitar(j.EdtValor, QStringLiteral("50,00"));
        // The texts raised by this save aren't checked, so every dialog is accepted until the call
        // with false; what matters is the state of the tables afterwards.
        dialogos.aceitarTodos();
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        dialogos.aceitarTodos(false);
        EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCLOC")), 0);
        EXPECT_EQ(contar(QStringLiteral("select count(*) from LOCACOES")), 4);
        EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCMULT where LM_VALOR = 50")), 0);
        // The dataset belongs to m.dm and outlives the window, so the pending edit is cancelled
        // before the window is deleted and the next round opens another.
        j.BtnCancelar->click();
        delete janela.data();
    }
}

// A notice comes first and the real question second, so two answers are queued for each attempt.
// The first attempt ends in a no and must leave both entries; the second ends in a yes.
TEST_F(CadLancMultTest, DeleteAsksTwiceAndRemovesEntriesWithTheHeader)
{
    gravado(1, "L", SelecaoLocacoes{SelecaoLocacoes::Especiais, 0, false, {}, {}});
    TFrm_cad_LancMult &j = abrir();
    abrirRegistro(j, 1);
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    // Stops the test if a dialog is missing, since at(0) below would be out of range on an empty
    // list.
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.pedidos().at(0).texto,
              "Atenção, ao excluir este lançamento Múltiplo, todos os lançamentos aos locatários que pertencem a este lançamento e que "
              "não foram quitados serão excluidos.\rProcedimento sem retorno ao estado atual.");
    EXPECT_EQ(dialogos.ultimo().texto, "Deseja realmente excluir este lançamento?");
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCLOC where LL_MULTIPLOSCOD = 1")), 2);
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Sim);
    // F9 takes the same path as BtnExcluir, with the same two dialogs.
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCLOC")), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCMULT")), 0);
    EXPECT_TRUE(m.dm.Cds_LancMult.isEmpty());
}

// Opens three windows in turn, each after a change to the rights map: an owner debit refused, new
// tenant entries refused, then browsing only.
TEST_F(CadLancMultTest, EachSideAnswersToItsOwnRights)
{
    gravado(1, "P", SelecaoLocacoes{SelecaoLocacoes::Especiais, 0, false, {}, {}});
    // The owner side refuses a debit by the owner rights, whatever the tenant ones say.
    direitos[QStringLiteral("US_OPLANCPROPRIETARIOSDEB")] = QStringLiteral("N");
    TFrm_cad_LancMult &j = abrir();
    abrirRegistro(j, 1);
    digitar(j.EdtValor, QStringLiteral("99,00"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              "Desculpe mas você não tem permissão para efetuar lançamentos a débito.\rConsulte o usuário administrador do sistema.");
    EXPECT_EQ(dialogos.ultimo().titulo, "Atenção (Permissões)");
    // Drops the edit left by the refused save, so that the delete is tried on an unchanged record.
    j.BtnCancelar->click();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              "Desculpe mas você não tem permissão para excluir lançamentos a débito.\rConsulte o usuário administrador do sistema.");
    // Both entries still hold the original 35: neither the typed 99 nor the delete got through.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCPRO where LP_VALOR = 35")), 2);
    delete janela.data();

    // Tenant rights with neither debit nor credit: no new entry.
    direitos[QStringLiteral("US_OPLANCLOCATARIOSDEB")] = QStringLiteral("N");
    direitos[QStringLiteral("US_OPLANCLOCATARIOSCRED")] = QStringLiteral("N");
    TFrm_cad_LancMult &k = abrir();
    dialogos.responder(Dialogos::Ok);
    // A new record starts on the tenant side, so the tenant rights decide here even though the
    // stored record is an owner one.
    QTest::mouseClick(k.BtnIncluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Desculpe mas você não tem permissão para efetuar lançamentos.\rConsulte o usuário administrador do sistema.");
    EXPECT_EQ(m.dm.Cds_LancMult.state(), ds::DataSetState::Browse);
    delete janela.data();

    // "C" browses only.
    direitos[QStringLiteral("US_OPLANCLOCATARIOS")] = QStringLiteral("C");
    TFrm_cad_LancMult &c = abrir();
    for (QPushButton *b : {c.BtnIncluir, c.BtnGravar, c.BtnExcluir, c.BtnCancelar})
        EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
    // Hiding the buttons doesn't stop a record from being opened: its two entries are still shown.
    abrirRegistro(c, 1);
    EXPECT_EQ(c.GradeLancamentos->rowCount(), 2);
}

// Ticking the fee box fills in a percentage and unticking clears it; the percentage can be edited
// only under option 0.
TEST_F(CadLancMultTest, OwnerFeeFromTheCurrentRentalOrTheSettings)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_TAXAADM = 8.75"));
    // The settings dataset is reopened because the update above went straight to the database.
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    TFrm_cad_LancMult &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    clicar(j.DbLancamentoBotoes, 1);
    EXPECT_EQ(m.dm.Cds_LancMult.field(QStringLiteral("LM_TIPO")).asString().toStdString(), "P");
    EXPECT_TRUE(j.DbLancamentoBotoes->button(1)->isChecked());
    EXPECT_TRUE(j.GbOpcoes2->isVisible());
    EXPECT_FALSE(j.gbOpcoes->isVisible());
    ds::ClientDataSet &d = m.dm.Cds_LancMult;
    QTest::mouseClick(aVista(j.CBTaxa), Qt::LeftButton);
    EXPECT_EQ(d.field(QStringLiteral("LM_TAXAADM")).asString(), "S");
    EXPECT_EQ(d.field(QStringLiteral("LM_TAXAADMOPCAO")).asString(), "L");
    // The rental computes nothing (its fees are not its property's): the settings' whole part.
    EXPECT_EQ(d.field(QStringLiteral("LM_TAXAADMPORCENTAGEM")).asCurrency(), Currency::fromInt(8));
    EXPECT_FALSE(j.DBEdit2->isEnabled());
    clicar(j.DBrgTaxaAdm, 0);
    EXPECT_TRUE(j.DBEdit2->isEnabled());
    // The second click unticks the box. The percentage becomes null rather than 0, and its field
    // is disabled although option 0 was chosen just before.
    QTest::mouseClick(aVista(j.CBTaxa), Qt::LeftButton);
    EXPECT_EQ(d.field(QStringLiteral("LM_TAXAADM")).asString(), "N");
    EXPECT_TRUE(d.field(QStringLiteral("LM_TAXAADMPORCENTAGEM")).isNull());
    EXPECT_FALSE(j.DBEdit2->isEnabled());
}

// A number is matched as an exact rental code and other text as a part of the tenant's name. The
// two records are on different rentals, 1 and 2, so each search can be told apart.
TEST_F(CadLancMultTest, QuickSearchByRentalOrTenantName)
{
    gravado(1, "L", SelecaoLocacoes{SelecaoLocacoes::Locacoes, 2, false, {}, 1});
    gravado(2, "P", SelecaoLocacoes{SelecaoLocacoes::Locacoes, 2, false, {}, 2});
    TFrm_cad_LancMult &j = abrir();
    const struct
    {
        const char *texto;
        QList<int> codigos;
        const char *filtro;
    } casos[] = {
        {"2", {2}, "Locação igual a 2"},
        {"1", {1}, "Locação igual a 1"},
        {"outra", {2}, "Nome Locatário Contém outra"},
        {"%", {}, "Nome Locatário Contém %"},
        {"", {1, 2}, ""},
    };
    // "%" must find nothing: it is taken as a plain character, whereas a LIKE wildcard would match
    // both records. The empty text comes last and removes the filter, leaving both rows for the
    // grid checks below.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        j.EdtPesquisa->setText(QString::fromLatin1(c.texto));
        QTest::keyClick(j.EdtPesquisa, Qt::Key_Return);
        QList<int> achados;
        ds::ClientDataSet &d = m.dm.Cds_LancMult;
        for (d.first(); !d.eof(); d.next())
            achados << d.field(QStringLiteral("LM_CODIGO")).asInteger();
        EXPECT_EQ(achados, c.codigos);
        EXPECT_EQ(j.lblFiltro->text(), QString::fromUtf8(c.filtro));
    }
    // The list shows labels, and never the stored selection's query text.
    capturarEmTelaPequena(j, "lancamentos-multiplos-lista");
    const QStringList titulos = TitulosVisiveis(*j.DBGridLista);
    EXPECT_TRUE(TitulosCrus(*j.DBGridLista).isEmpty()) << TitulosCrus(*j.DBGridLista).join(u' ').toStdString();
    for (const char *titulo : {"Código", "Data", "D/C", "Descrição", "Valor", "Vencimento", "Locatário"})
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(titulo))) << titulo;
    // Only the visible columns of row 0 are read. This needs at least one row, as an invalid index
    // gives empty text and the check would pass without testing anything.
    for (int coluna = 0; coluna < j.DBGridLista->model()->columnCount(); ++coluna) {
        if (!j.DBGridLista->isColumnHidden(coluna)) {
            EXPECT_FALSE(j.DBGridLista->model()->index(0, coluna).data().toString().contains(QStringLiteral("SELECT"), Qt::CaseInsensitive))
                << coluna;
        }
    }
}

// Reaches the same look-up by F3 in the field and by the button, then saves to check that the
// choice was written to the record.
TEST_F(CadLancMultTest, TheEntryGroupLookUpSetsGroupAndDescription)
{
    TDMSearch busca{m.dm};
    m.executar(QStringLiteral("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'Manutenção')"));
    TFrm_cad_LancMult &j = abrir();
    // Runs while the look-up is open. It starts the search itself if the list isn't loaded or has
    // no rows, then selects code 4. A failed ASSERT_TRUE leaves only this lambda, not the test,
    // and needs it to return void.
    const auto escolher = [](TFrm_Con_Pai &c) {
        ds::DataSet &lista = *c.DBGridLista->dataSource()->dataSet();
        if (lista.state() == ds::DataSetState::Inactive || lista.isEmpty())
            c.BtnExecutaPesquisa->click();
        ASSERT_TRUE(lista.locate(QStringLiteral("GL_CODIGO"), 4));
        c.BtnSelecionar->click();
    };
    QTest::keyClick(&j, Qt::Key_F2);
    {
        // Must exist before the key is sent, because the modal window keeps keyClick from
        // returning until it closes. Each look-up gets its own waiter in its own block.
        EsperaModal<TFrm_Con_Pai> consulta(escolher);
        j.EdtGrupo->setFocus();
        QTest::keyClick(j.EdtGrupo, Qt::Key_F3);
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(j.EdtDescricao->text(), "Manutenção");
    EXPECT_EQ(j.EdtCodGrupo->text(), "4");
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolher);
        j.BtnGrupo->click();
        EXPECT_TRUE(consulta.executou());
    }
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    // Joins both columns so that one comparison checks the group code 4 and the description copied
    // with it.
    EXPECT_EQ(m.ler(QStringLiteral("select LM_GRUPO || LM_DESCRICAO from LANCMULT")).toString(), "4Manutenção");
}

} // namespace cad_lancmult_teste
using namespace cad_lancmult_teste;

// Walks through the groups, rentals and owner panels in one insert, filling each from its look-up
// window, and then saves on the owner's two rentals.
TEST_F(CadLancMultTest, LookUpsFillTheSelectionPanelsAndTheRecordFitsTheScreen)
{
    // Marks client 11 as an owner who isn't excluded, for the owners look-up further down to
    // choose.
    m.executar(QStringLiteral("update CLIENTES set CL_PROPIETARIO = 'S', CL_EXCLUIDO = 'N' where CL_CODIGO = 11"));
    TDMSearch busca{m.dm};
    TFrm_cad_LancMult &j = abrir();
    EXPECT_LE(j.minimumSizeHint().height(), 760) << "an 800-pixel screen with its task bar";
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    EXPECT_FALSE(j.DBRadioGroup2->buttons().first()->isEnabled()) << "the tenant side's options only show";
    digitar(j.edtMes, QStringLiteral("6"));
    // Leaving the field completes a month typed alone: 6 becomes 06/24.
    QTest::keyClick(j.edtMes, Qt::Key_Tab);
    EXPECT_EQ(m.dm.Cds_LancMult.field(QStringLiteral("LM_MESREF")).asString(), "06/24");

    clicar(j.RgLancBotoes, SelecaoLocacoes::Grupos);
    EXPECT_FALSE(j.BtnGrup->isEnabled()) << "until a group is begun";
    QTest::mouseClick(aVista(j.SpeedButton1), Qt::LeftButton);
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("GRUPOS DE LOCAÇÕES - Consulta", "GO_CODIGO", 8));
        QTest::mouseClick(aVista(j.BtnGrup), Qt::LeftButton);
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(j.EdtGrupDesc->text(), "OITO");
    // Group 8 has been chosen but not yet added, so beginning another one is refused.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(aVista(j.SpeedButton1), Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!");
    // The number of dialogs is noted before the click, because a question that must not appear can
    // only be shown by the count staying the same.
    const int pedidos = int(dialogos.pedidos().size());
    QTest::mouseClick(aVista(j.SpeedButton3), Qt::LeftButton);
    EXPECT_EQ(dialogos.pedidos().size(), pedidos) << "nothing to clear while a group is pending";
    QTest::mouseClick(aVista(j.SpeedButton2), Qt::LeftButton);
    EXPECT_EQ(listadas(j), QList<int>{2});

    clicar(j.RgLancBotoes, SelecaoLocacoes::Locacoes);
    clicar(j.RadioGroup1, 2);
    EXPECT_FALSE(j.BtnLocacao->isEnabled());
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("LOCAÇÕES - Consulta", "LO_CODIGO", 4));
        QTest::mouseClick(aVista(j.BtnCadLocatario), Qt::LeftButton);
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(j.Edit3->text(), "4");
    EXPECT_EQ(j.EdtLocatario->text(), "RUA A");
    EXPECT_EQ(listadas(j), QList<int>{4});
    // Stops here if the button is disabled: the click would raise no dialog, and the answer queued
    // below would be left for a later one.
    ASSERT_TRUE(j.BtnLocacao->isEnabled());
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(aVista(j.BtnLocacao), Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Nenhum registro para exibir com esta característica!") << "no rentals registry here";

    clicar(j.RgLancBotoes, SelecaoLocacoes::Proprietario);
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("PROPRIETÁRIOS - Consulta", "CL_CODIGO", 11));
        QTest::mouseClick(aVista(j.SpeedButton4), Qt::LeftButton);
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(j.Edit1->text(), "11");
    EXPECT_EQ(j.Edit2->text(), "DONA");
    // Owner 11 has rentals 2 and 4, which are the two that the save at the end creates entries
    // for.
    EXPECT_EQ(listadas(j), (QList<int>{2, 4}));

    // The creation steps through the rentals on the progress bar, hidden once done.
    j.activateWindow();
    // The look-up windows took the activation away, so the test waits to have it back before
    // typing into this one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    aVista(j.EdtDescricao);
    digitar(j.EdtDescricao, QStringLiteral("TAXA DE LIXO"));
    digitar(j.EdtValor, QStringLiteral("35,00"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from LANCLOC")), 2);
    // The maximum is the number of rentals, 2, and an equal value shows that the bar was stepped
    // for both before it was hidden.
    EXPECT_EQ(j.GbBarra->maximum(), 2);
    EXPECT_EQ(j.GbBarra->value(), 2);
    EXPECT_FALSE(j.GbBarra->isVisible());
}
