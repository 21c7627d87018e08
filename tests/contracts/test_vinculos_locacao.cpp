// A contract's groups and secondary tenants, opened as the registry opens
// them, driven by clicks and keys on the embedded database.
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "EscolhaConsulta.h"
#include "GravadorDialogos.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/JanelasVinculosLocacao.h"
#include "contracts/UCad_Locacoes.h"
#include "contracts/UGrupos_Locacoes.h"
#include "contracts/UIncluiLocatarios.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using ds::DataSetState;

namespace vinculos_locacao_teste {

// Drives the two dialogs that link groups and secondary tenants to a contract, checking messages,
// data set states and the stored rows. The fixture fills the database, then points the window
// registry, the rights source and the environment at its own members, and its destructor withdraws
// them. The contract registry is opened first, because its current row in the shared data module
// decides which contract the dialogs work on. Answers to messages and picks in look-ups are set up
// before the click or key that needs them.
class VinculosLocacaoTest : public ::testing::Test
{
protected:
    VinculosLocacaoTest()
    {
        // Contract 10 starts with group 1 and no secondary tenant; contract 11 has group 2 and
        // tenant 2. Contract 11's rows reveal a filter or a delete that reaches beyond the current
        // contract. The texts are read as UTF-8 because of the accented name.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (1, 'JOSÉ PRINCIPAL', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (2, 'ANA SEGUNDA', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ESTADO) values (1, 'Rua Um', 'L')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ESTADO) values (2, 'Rua Dois', 'L')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (10, 1, 1, 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (11, 2, 1, 'N')",
                 "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (1, 'CENTRO')",
                 "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (2, 'PRAIA')",
                 "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (10, 1)",
                 "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (11, 2)",
                 "insert into LOCACOESOUTROSLOCATARIOS (LS_LOCACAO, LS_LOCATARIOSECUNDARIO) values (11, 2)",
             })
            m.executar(QString::fromUtf8(sql));
        // Rights are looked up at call time, so a test can fill the map after construction; a
        // right not in the map reads as an empty string.
        DireitosUsuario::DefinirFonte([this](const QString &c) { return direitos.value(c); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        RegistrarJanelasVinculosLocacao(RegistroJanelas::Principal(), [this] { return &m.dm; });
    }
    ~VinculosLocacaoTest() override
    {
        // The functions handed over in the constructor capture this fixture, so they are withdrawn
        // here, before the members they use are destroyed.
        for (const char *classe : {"TFrm_IncluiLocatarios", "TFrm_Grupos_Locacoes", "TFrm_Arq_Locacoes"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // Reads the tables directly, so a change held only in a data set is not counted.
    int contar(const char *sql) const { return m.ler(QString::fromLatin1(sql)).toInt(); }

    // The contract registry on its first contract (10), as the user leaves it.
    std::unique_ptr<TFrm_Cad_Locacoes> registro()
    {
        auto tela = std::make_unique<TFrm_Cad_Locacoes>(nullptr, m.dm);
        tela->show();
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        // Moves the shared data module to contract 10, which the dialogs opened afterwards take as
        // their contract.
        tela->controle().dados().first();
        return tela;
    }

    // The secondary-tenants dialog as the registry creates it, shown in
    // front (the registry runs it modally).
    std::unique_ptr<TFrm_IncluiLocatarios> locatarios()
    {
        // Created without a parent, so the caller's pointer owns the dialog; release() hands it to
        // the typed pointer without deleting it.
        std::unique_ptr<QWidget> janela(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_IncluiLocatarios"))(nullptr));
        std::unique_ptr<TFrm_IncluiLocatarios> d(qobject_cast<TFrm_IncluiLocatarios *>(janela.release()));
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }

    // Declared before the look-up module, which is built on m.dm and must be destroyed before it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    // Right name to its value; the groups test leaves it empty and finds the button enabled.
    QHash<QString, QString> direitos;
};

} // namespace vinculos_locacao_teste
using namespace vinculos_locacao_teste;

TEST_F(VinculosLocacaoTest, GroupsThroughTheRegistryButton)
{
    // Taken before the dialog opens, to compare with the statement left after it closes.
    const QString sqlBase = m.dm.cds_locacoesgrupos.dst().sql();
    auto tela = registro();
    QPushButton *botao = tela->BotoesDialogos.value(QStringLiteral("BtnGrupos"));
    ASSERT_TRUE(botao->isEnabled());
    QString titulo;
    // Set up before the click on the button: the dialog runs modally, so the click returns only
    // once these steps have closed it.
    EsperaModal<TFrm_Grupos_Locacoes> passos([&](TFrm_Grupos_Locacoes &d) {
        Cadeia &grupos = m.dm.cds_locacoesgrupos;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Grupos de Locações - Cadastro"));
        EXPECT_EQ(d.LblLocacao->text(), QStringLiteral("Locação: 10"));
        EXPECT_EQ(grupos.recordCount(), 1) << "only the contract's own groups";
        EXPECT_EQ(d.EdtNome->text(), QStringLiteral("CENTRO"));

        // The look-up refuses a group the contract already has.
        dialogos.responder(Dialogos::Ok);
        // The contract holds only group 1, so the "already included" message proves that the pick
        // was group 1.
        EscolherNaConsulta(&titulo);
        QTest::keyClick(d.EdtCodigo, Qt::Key_F3);
        EXPECT_EQ(titulo, QStringLiteral("GRUPOS DE LOCAÇÕES - Consulta"));
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Grupo já incluido neste cadastro de locação!"));
        EXPECT_EQ(grupos.recordCount(), 1);

        // A new row: a second one waits, an empty code is not saved.
        QTest::mouseClick(d.BtnIncluir, Qt::LeftButton);
        // The new row stays pending through both refusals that follow, so neither click may save
        // or drop it.
        EXPECT_EQ(grupos.state(), DataSetState::Insert);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnIncluir, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Você deve informar o grupo para posteriormente gravar!"));
        EXPECT_EQ(grupos.state(), DataSetState::Insert);

        // A typed code has no duplicate check: the database refuses it, the
        // refusal is shown and the row stays in edit.
        QTest::keyClicks(d.EdtCodigo, QStringLiteral("1"));
        // The refusal's wording is not checked, only that one more request was recorded than
        // before.
        const int antes = dialogos.pedidos().size();
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
        EXPECT_GT(dialogos.pedidos().size(), antes) << "the refusal is shown";
        EXPECT_EQ(grupos.state(), DataSetState::Insert);
        // Typed keys add to what the field holds; without clearing it, the code would become 12.
        d.EdtCodigo->clear();
        QTest::keyClicks(d.EdtCodigo, QStringLiteral("2"));
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(grupos.state(), DataSetState::Browse);
        EXPECT_EQ(contar("select count(*) from LOCACOESGRUPOS where LG_LOCACAO = 10"), 2);
        // Only the code was typed, so the name shown was fetched from the group.
        EXPECT_EQ(d.EdtNome->text(), QStringLiteral("PRAIA"));

        // Deleted without a question.
        const int pedidos = dialogos.pedidos().size();
        QTest::mouseClick(d.BtnExcluir, Qt::LeftButton);
        EXPECT_EQ(dialogos.pedidos().size(), pedidos);
        EXPECT_EQ(contar("select count(*) from LOCACOESGRUPOS where LG_LOCACAO = 10"), 1);
        // The row deleted is the one just saved, group 2, which contract 11 also has; its row must
        // survive.
        EXPECT_EQ(contar("select count(*) from LOCACOESGRUPOS where LG_LOCACAO = 11"), 1);
        // No row is pending now, so Escape closes the dialog and lets the button's click return.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(botao, Qt::LeftButton);
    // Without this, a dialog that never opened would skip every check above and the test could
    // still pass.
    EXPECT_TRUE(passos.executou());
    EXPECT_EQ(m.dm.cds_locacoesgrupos.dst().sql(), sqlBase) << "the group list is unfiltered again";
    EXPECT_FALSE(m.dm.cds_locacoesgrupos.isActive());
}

TEST_F(VinculosLocacaoTest, SecondaryTenantsOfTheCurrentContract)
{
    // Kept open for the whole test; it must come before the dialog, which shows contract 10
    // because of it.
    auto tela = registro();
    auto d = locatarios();
    Cadeia &outros = m.dm.cds_locacoesoutroslocatarios;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("LOCATÁRIOS SECUNDÁRIOS DO IMÓVEL"));
    // The contract code is padded to five digits here, 10 becoming 00010, unlike in the groups
    // dialog.
    EXPECT_EQ(d->LblLocacao->text(), QStringLiteral("Locação: 00010    Locatário Principal: JOSÉ PRINCIPAL"));
    EXPECT_EQ(outros.recordCount(), 0) << "contract 11's tenant is not listed";

    // The main tenant typed as a secondary one: refused, still in edit.
    QTest::mouseClick(d->BtnIncluir, Qt::LeftButton);
    ASSERT_EQ(outros.state(), DataSetState::Insert);
    // Client 1 is contract 10's main tenant in the fixture's rows.
    QTest::keyClicks(d->EdtCodigo, QStringLiteral("1"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(d->BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("locatário Secundário não pode ser o mesmo que o locatário principal! Informe outro locatário."));
    EXPECT_EQ(outros.state(), DataSetState::Insert);

    // Closing waits for the pending row; "&Excluir" cancels it.
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Grave ou exclua o registro antes de fechar."));
    EXPECT_TRUE(d->isVisible());
    // The row was never saved, so deleting it only returns the data set to Browse and the dialog
    // may close again.
    QTest::mouseClick(d->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(outros.state(), DataSetState::Browse);

    // "&Incluir" then the look-up fills the new row instead of adding one;
    // the same client again is refused. Client 2 is also contract 11's.
    QString titulo;
    QTest::mouseClick(d->BtnIncluir, Qt::LeftButton);
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(d->BtnConsulta, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("LOCATÁRIOS - Consulta"));
    EXPECT_EQ(outros.recordCount(), 1);
    // Browse without a click on BtnGravar: picking a client in the look-up saves the row by
    // itself.
    EXPECT_EQ(outros.state(), DataSetState::Browse);
    EXPECT_EQ(d->EdtNome->text(), QStringLiteral("ANA SEGUNDA"));
    dialogos.responder(Dialogos::Ok);
    EscolherNaConsulta(&titulo);
    // F3 in the name field opens the same look-up as the button.
    QTest::keyClick(d->EdtNome, Qt::Key_F3);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Locatário já incluido neste cadastro de locação!"));
    // Counted in the table, so a second row for client 2 would be seen even if the grid did not
    // show it.
    EXPECT_EQ(contar("select count(*) from LOCACOESOUTROSLOCATARIOS where LS_LOCACAO = 10 and LS_LOCATARIOSECUNDARIO = 2"), 1);

    QTest::mouseClick(d->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(contar("select count(*) from LOCACOESOUTROSLOCATARIOS where LS_LOCACAO = 10"), 0);
    // Client 2 is removed from contract 10 only; contract 11 keeps its link to the same client.
    EXPECT_EQ(contar("select count(*) from LOCACOESOUTROSLOCATARIOS where LS_LOCACAO = 11"), 1);
    QTest::mouseClick(d->BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(VinculosLocacaoTest, AConsultOnlyUserChangesNothing)
{
    // Set before any window is built, so both the registry and the dialogs open under the
    // restricted right.
    direitos.insert(QStringLiteral("US_CADLOCACOES"), QStringLiteral("C"));
    auto tela = registro();
    for (const char *classe : {"TFrm_IncluiLocatarios", "TFrm_Grupos_Locacoes"}) {
        SCOPED_TRACE(classe);
        // Has the registry form as parent, but the pointer deletes the dialog at the end of each
        // pass, before the form goes.
        std::unique_ptr<QWidget> janela(RegistroJanelas::Principal().FabricaDe(QString::fromLatin1(classe))(tela.get()));
        // Both dialogs share this base, so one set of checks serves them.
        auto *d = qobject_cast<DialogoVinculos *>(janela.get());
        ASSERT_TRUE(d);
        // Needed for the checks below to mean anything: in a window not shown, isVisible() is
        // false for every button.
        d->show();
        for (QPushButton *b : {d->BtnIncluir, d->BtnGravar, d->BtnExcluir, d->BtnConsulta})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_FALSE(d->EdtCodigo->isEnabled());
        // F3 must bring up neither a message nor a look-up, so no answer or pick is set up here.
        const int pedidos = dialogos.pedidos().size();
        QTest::keyClick(d->EdtCodigo, Qt::Key_F3);
        EXPECT_EQ(dialogos.pedidos().size(), pedidos);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no look-up";
    }
}
