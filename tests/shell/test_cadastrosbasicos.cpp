// The small registries of reference data and the user registry, opened from
// their actions on the program's main window and used through keys and
// clicks on a real database.
#include "BancoIniciado.h"
#include "EsperaModal.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "report_generator/UGeradorRelatorios.h"
#include "user_reports/ArquivosRelatorio.h"
#include "Editaveis.h"
#include "GravadorDialogos.h"
#include "JanelaAcoesTeste.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/data/Cadeia.h"
#include "common/library/DireitosUsuario.h"
#include "common/forms/UCon_Pai.h"
#include "common/data/UDMSearch.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "shell/MontagemPrincipal.h"
#include "shell/TabelaAcoes.h"
#include "shell/UAreasdeAcesso.h"
#include "common/data/PreenchimentoCEP.h"
#include "shell/UCad_Administradoras.h"
#include "shell/UCad_Bairros.h"
#include "shell/UCad_Condominios.h"
#include "shell/UCad_Empreendimentos.h"
#include "shell/UCad_FormasPagamento.h"
#include "shell/UCad_AgendaTelefonica.h"
#include "common/data/UDMReport.h"
#include "common/reports/UFiltro_AgendaTelefonica.h"
#include "shell/UCad_Fornecedores.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ExecucaoAcoes.h"
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QScopeGuard>
#include "platform/ui/DbGrid.h"
#include "shell/UCad_Basico.h"
#include "shell/UCad_Cidades.h"
#include "shell/UCad_Usuarios.h"
#include "quality/UCad_Protocolos.h"
#include "quality/USGQ.h"
#include "common/library/Instalacao.h"
#include <QTreeWidget>
#include "platform/ui/DbGrid.h"
#include "common/library/Senhas.h"
#include "common/library/ArquivosIni.h"

#include <QCheckBox>
#include <memory>
#include <QComboBox>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using ds::DataSetState;

namespace cadastrosbasicos_teste {

// Types as a keyboard would, accented letters included.
void Digitar(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        // Plain ASCII goes through keyClick, which maps a char to its key. The "á" of "d'ávila" is
        // U+00E1, above that range, so it is sent as a key event with an unknown key that carries
        // the character as its text, which is what a line edit inserts.
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Finds the first row of the action table whose window class matches. The result is a reference
// into what Acoes() returns, so that table must outlive the call; a class without an action
// throws, since a reference has no empty value.
const TabelaAcoes::Acao &AcaoDe(const QString &classe)
{
    for (const TabelaAcoes::Acao &a : TabelaAcoes::Acoes())
        if (classe == QLatin1String(a.janela))
            return a;
    throw std::logic_error("sem ação");
}

// Gives each test its own started database and a shown main window, plus helpers that open a
// registry from its action, search in it and count its stored rows. Scenarios run as callbacks
// because some registries are modal and can only be used while the triggering call is still
// blocked.
class CadastrosBasicos : public ::testing::Test
{
protected:
    CadastrosBasicos()
    {
        // This city takes code 1, so the first city a test adds through a screen or CEP fill is
        // expected to be code 2.
        banco.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'Curitiba', 'PR')"));
        // PR stays as the one state. One Down key in a state combo therefore picks PR, and a CEP
        // in SP finds its state absent, which is what the inclusion tests need.
        banco.executar(QStringLiteral("delete from ESTADOS where ES_UF <> 'PR'"));
        p.show();
        p.activateWindow();
        // EXPECT is used because an ASSERT cannot return from a constructor. The wait matters:
        // focus checks and key handling depend on the window being active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&p));
    }

    // Opens the registry from its action and runs `cenario` on it while it is up.
    template<class Tela>
    void abrir(const QString &classe, const std::function<void(Tela &)> &cenario)
    {
        // The action row decides between two paths. A ModalCentrado action blocks in trigger()
        // until the window closes, so the scenario has to run from inside it. Any other action
        // returns with a child window open, which the scenario uses afterwards and which is closed
        // here.
        const TabelaAcoes::Acao &acao = AcaoDe(classe);
        // Direct children only, so that an action of the same name inside an open child window
        // cannot be taken for the main window's.
        QAction *a = p.findChild<QAction *>(QString::fromLatin1(acao.nome), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(a) << acao.nome;
        ASSERT_TRUE(a->isEnabled()) << acao.nome;
        if (acao.abertura == TabelaAcoes::Abertura::ModalCentrado) {
            // Must be armed before the trigger below, which does not return while the dialog is
            // up. A failing ASSERT in the handler or scenario leaves just that lambda, and the
            // test goes on after it.
            ModalEsperado modal([&](QWidget *w) {
                auto *tela = qobject_cast<Tela *>(w);
                ASSERT_TRUE(tela) << acao.nome;
                cenario(*tela);
            });
            a->trigger();
            return;
        }
        // An earlier dialog or window may have taken the activation, so it is brought back before
        // the registry opens.
        p.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        a->trigger();
        // The search goes by class without a name, so an older window of the same class that is
        // still alive could be returned instead of the new one.
        auto *tela = p.findChild<Tela *>();
        ASSERT_TRUE(tela) << acao.nome;
        tela->activateWindow();
        cenario(*tela);
        tela->close();
        // A window closed with a deferred delete would live on until control gets back to the
        // event loop. Flushing the deletes here keeps the findChild of a later call from meeting
        // the old window when a test opens the same registry twice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs the scenario on the base class shared by the simple registries. A test that needs
    // controls of a concrete registry casts the reference with dynamic_cast, which throws if the
    // definition created another class.
    void usar(const DefRegistro &def, const std::function<void(TFrm_Cad_Basico &)> &cenario)
    {
        abrir<TFrm_Cad_Basico>(QString::fromLatin1(def.classe), cenario);
    }

    static void pesquisar(TFrm_Cad_Basico &tela, const QString &texto)
    {
        // The search edit is on the list tab, so that tab is shown first. The button is clicked
        // rather than Enter pressed because Enter starts a search just in registries whose
        // definition says so. An empty text leaves the edit cleared and still runs the search.
        tela.PageControl1->setCurrentWidget(tela.TSConsulta);
        tela.EdtPesquisa->clear();
        Digitar(tela.EdtPesquisa, texto);
        tela.BtnExecutaPesquisa->click();
    }

    int contar(const DefRegistro &def, const QString &condicao = {})
    {
        // The table name comes from the data module's chain named in the definition. The condition
        // is appended as it stands, so it must bring its own leading space and "where". Counting
        // in the database rather than in the open list shows what was really stored.
        const QString tabela = p.DM().findChild<Cadeia *>(QString::fromLatin1(def.cadeia))->tabela();
        return banco.valor(QStringLiteral("select count(*) from ") + tabela + condicao).toInt();
    }

    // The header the rights window shows when opened from the registry.
    static QString cabecalhoDasAreas(TFrm_Cad_Usuarios &tela)
    {
        QString texto;
        // The rights window is modal, so its header is copied while the click below is still
        // waiting. If another kind of window comes up, the text stays empty and the caller's
        // comparison fails.
        ModalEsperado modal([&](QWidget *w) {
            auto *areas = qobject_cast<TFrm_AreasdeAcesso *>(w);
            ASSERT_TRUE(areas);
            texto = areas->pnAcesso->text();
        });
        tela.BtnAreas->click();
        return texto;
    }

    // Declaration order matters for these three: the window is built from the database's data
    // module, so the database comes first and, as members are destroyed in reverse, goes last.
    BancoIniciado banco;
    // The bool is there to run the installation as an initialiser, after the database exists and
    // before the main window is constructed.
    bool montagem = InstalarMontagemSemLembretes();
    TFrm_Principal p{banco.dm};
};

// What the test types into the registry's edits besides the name, by edit.
QHash<QString, QString> Extras(const QString &classe)
{
    // Keyed by registry class, then by edit name, and built once. A class without an entry yields
    // an empty hash, so registries that need nothing but a name require no row here.
    static const QHash<QString, QHash<QString, QString>> extras = {
        {QStringLiteral("TFrm_Cad_Administradoras"), {{QStringLiteral("EdtEndereco"), QStringLiteral("Rua A")}, {QStringLiteral("DBEdit1"), QStringLiteral("1")}}},
        {QStringLiteral("TFrm_Cad_Agencias"), {{QStringLiteral("EdtAC_SIGLA"), QStringLiteral("ab")}}},
        {QStringLiteral("TFrm_Cad_Cidades"), {{QStringLiteral("EdtCEP"), QStringLiteral("88000000")}, {QStringLiteral("EdtRECEITA"), QStringLiteral("8105")}}},
        {QStringLiteral("TFrm_Cad_Bairros"), {{QStringLiteral("DBEdit1"), QStringLiteral("1")}}},
        {QStringLiteral("TFrm_Cad_Condominios"), {{QStringLiteral("EdtEndereco"), QStringLiteral("Rua B")}}},
        {QStringLiteral("TFrm_Cad_Empreendimentos"), {{QStringLiteral("EdtEndereco"), QStringLiteral("Rua C")}, {QStringLiteral("EdtProprietario"), QStringLiteral("Fulano")}}},
        {QStringLiteral("TFrm_Cad_FormasPagamento"), {{QStringLiteral("EdtParcelas"), QStringLiteral("1")}}},
        {QStringLiteral("TFrm_Cad_Bancos"), {{QStringLiteral("EdtBN_CODBANCO"), QStringLiteral("341")}}},
        {QStringLiteral("TFrm_Cad_GrupoImo"), {{QStringLiteral("EdtGI_SIGLA"), QStringLiteral("GI")}}},
        {QStringLiteral("TFrm_Cad_GrupoLoc"), {{QStringLiteral("EdtGO_SIGLA"), QStringLiteral("gl")}}},
        {QStringLiteral("TFrm_Cad_Subtipo"), {{QStringLiteral("EdtST_DESCRICAORESUMIDA"), QStringLiteral("Res")}}},
    };
    return extras.value(classe);
}

} // namespace cadastrosbasicos_teste
using namespace cadastrosbasicos_teste;

// Drives each simple registry through one full cycle from its definition: include with F2, save
// with F5, search in four ways, then delete with F9. A registry added to RegistrosBasicos() is
// covered as well, but may need an entry in Extras for the edits it insists on.
TEST_F(CadastrosBasicos, CadaCadastroIncluiPesquisaEExcluiPeloTeclado)
{
    // The apostrophe and the accent are deliberate test data: the first would break a query built
    // by pasting text, the second exercises the character sets of column and parameter.
    const QString nome = QStringLiteral("Registro D'Ávila");
    for (const DefRegistro &def : RegistrosBasicos()) {
        SCOPED_TRACE(def.classe);
        // A recorder per registry keeps unused answers and old messages from leaking into the next
        // one.
        GravadorDialogos dialogos;
        usar(def, [&](TFrm_Cad_Basico &tela) {
            EXPECT_EQ(tela.windowTitle(), QString::fromUtf8(def.caption));
            EXPECT_EQ(tela.LblTitulo->text(), QString::fromUtf8(def.cabecalho));
            ds::DataSet &d = *tela.DtSrc->dataSet();

            QTest::keyClick(&tela, Qt::Key_F2);
            ASSERT_EQ(d.state(), DataSetState::Insert);
            EXPECT_EQ(tela.PageControl1->currentWidget(), tela.TSCadastro);
            EXPECT_TRUE(tela.EdtNome->hasFocus());
            const QHash<QString, QString> extras = Extras(QString::fromLatin1(def.classe));
            // Fills the key where the user types it. "SC" cannot collide, because the set-up left
            // PR as the only state.
            if (auto *uf = tela.TSCadastro->findChild<QLineEdit *>(QStringLiteral("EdtCodigo")))
                Digitar(uf, QStringLiteral("SC"));
            if (auto *estado = tela.TSCadastro->findChild<QComboBox *>(QStringLiteral("CbEstadoNome")))
                QTest::keyClick(estado, Qt::Key_Down);
            // The edits are matched by object name, so the order in which findChildren returns
            // them does not matter. Edits outside the table, the typed key above among them, are
            // left alone.
            for (QLineEdit *edit : tela.TSCadastro->findChildren<QLineEdit *>()) {
                if (edit == tela.EdtNome)
                    Digitar(edit, nome);
                else if (extras.contains(edit->objectName()))
                    Digitar(edit, extras.value(edit->objectName()));
            }
            if (QLatin1String(def.classe) == QLatin1String("TFrm_Cad_Fornecedores"))
                dialogos.responder(Dialogos::Ok);  // saved without the CNPJ, as it warns
            QTest::keyClick(&tela, Qt::Key_F5);
            // A refused save shows up as a state other than Browse; the dialog texts in the
            // message then tell why.
            ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
            // Taken while the new row is still the current one. The search by code and the walk
            // before the delete both depend on it.
            const QString chave = d.field(QString::fromLatin1(def.chave)).asString();
            EXPECT_EQ(contar(def, QStringLiteral(" where %1 = '%2'").arg(QLatin1String(def.colunaNome), QStringLiteral("Registro D''Ávila"))), 1);

            // Lower case against the stored "D'Ávila": the search must ignore case and match in
            // the middle of the name.
            pesquisar(tela, QStringLiteral("d'ávila"));
            EXPECT_EQ(d.recordCount(), 1);
            EXPECT_EQ(tela.lblFiltro->text(), QString::fromUtf8(def.palavra) + QStringLiteral("d'ávila"));
            EXPECT_EQ(tela.StsBr1->text(), QStringLiteral("Total de 1 registros."));
            // Compares the visible columns in the order seen on screen. Each visual position is
            // mapped to its logical index, hidden sections are skipped, and the field names are
            // joined with semicolons. A definition with a null list makes no claim about its
            // columns.
            if (def.colunasLista) {
                QStringList vistas;
                const QHeaderView *cabecalho = tela.DBGridLista->horizontalHeader();
                for (int v = 0; v < cabecalho->count(); ++v)
                    if (!cabecalho->isSectionHidden(cabecalho->logicalIndex(v)))
                        vistas.append(tela.DBGridLista->fieldAt(cabecalho->logicalIndex(v))->name());
                EXPECT_EQ(vistas.join(u';'), QLatin1String(def.colunasLista));
            }
            // A typed percent sign is escaped and searched for literally, and no name contains
            // one, hence no rows. Passed through as a wildcard it would list the whole table.
            pesquisar(tela, QStringLiteral("%"));
            EXPECT_EQ(d.recordCount(), 0);
            // Searching by code is checked where the program assigns the key. A typed key such as
            // a state's abbreviation is left out, as text typed there is looked up in the name.
            if (!def.chaveDigitada) {
                pesquisar(tela, chave);
                EXPECT_EQ(d.recordCount(), 1);
                EXPECT_EQ(tela.lblFiltro->text(), QStringLiteral("Código igual a ") + chave);
            }
            // A blank search brings the whole list back. Registries flagged buscaPropria keep the
            // filter panel on screen even then; the others hide it.
            pesquisar(tela, QStringLiteral(" "));
            EXPECT_EQ(tela.pnFiltro->isVisible(), def.buscaPropria);
            EXPECT_GE(d.recordCount(), 1);

            // The walk to the new row relies on the blank search above having brought that row
            // back into the list.
            d.first();
            while (d.field(QString::fromLatin1(def.chave)).asString() != chave)
                d.next();
            // Queued first, because the confirmation is asked while F9 is still being handled.
            dialogos.responder(Dialogos::Sim);
            QTest::keyClick(&tela, Qt::Key_F9);
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente excluir este registro?"));
        });
        // Checked after the registry has closed, so the deletion is seen in the database and not
        // just in the list.
        EXPECT_EQ(contar(def, QStringLiteral(" where %1 = '%2'").arg(QLatin1String(def.colunaNome), QStringLiteral("Registro D''Ávila"))), 0);
    }
}

// The filter panel appears once a search has run, so its visibility tells whether Enter started
// one. "7a" is not a number and therefore goes through the search by name. The expected answer
// comes from each definition's enterPesquisa.
TEST_F(CadastrosBasicos, EnterPesquisaSoOndeOCadastroDiz)
{
    for (const char *classe : {"TFrm_Cad_Historicos", "TFrm_Cad_Veiculos"}) {
        const DefRegistro &def = *RegistroBasico(QString::fromLatin1(classe));
        usar(def, [&](TFrm_Cad_Basico &tela) {
            Digitar(tela.EdtPesquisa, QStringLiteral("7a"));
            QTest::keyClick(tela.EdtPesquisa, Qt::Key_Return);
            EXPECT_EQ(tela.pnFiltro->isVisible(), def.enterPesquisa) << classe;
        });
    }
}

TEST_F(CadastrosBasicos, DireitoDeConsultaEscondeOsBotoesDeGravacao)
{
    // A row has to exist, or typing into the name could fail to start an edit merely for lack of a
    // record.
    banco.executar(QStringLiteral("insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (1, 'Centro')"));
    // Set before the registry is opened, so that it opens with the restricted right "C" already in
    // force.
    JanelaAcoesTeste::definirDireitos(QStringLiteral("S"), {{QStringLiteral("US_CADGRUPOIMOVEIS"), QStringLiteral("C")}});
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_GrupoImo")), [&](TFrm_Cad_Basico &tela) {
        for (QPushButton *b : {tela.BtnIncluir, tela.BtnExcluir, tela.BtnGravar, tela.BtnCancelar})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        Digitar(tela.EdtNome, QStringLiteral("x"));
        // Hiding the buttons is not enough: typing into the name edit must not move the dataset
        // out of Browse either.
        EXPECT_EQ(tela.DtSrc->dataSet()->state(), DataSetState::Browse);
    });
    // The source of rights is shared by the whole process, so it is taken back for the tests that
    // follow.
    DireitosUsuario::DefinirFonte({});
}

// With the setting on, a registry opens without its list, and the filter is tied to the record
// being entered. The new code is known before anything is saved: an empty table gives 1, and the
// label already says so during the insert.
TEST_F(CadastrosBasicos, EmBrancoOCadastroMostraSoORegistroGravado)
{
    banco.configurar(QStringLiteral("UPDATE CONFIGURACOES SET CF_CADASTROSEMBRANCO = 'S'"));
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_GrupoImo")), [&](TFrm_Cad_Basico &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        QTest::keyClick(&tela, Qt::Key_F2);
        ASSERT_EQ(d.state(), DataSetState::Insert);
        EXPECT_EQ(d.field(QStringLiteral("GI_CODIGO")).asInteger(), 1);
        EXPECT_EQ(tela.lblFiltro->text(), QStringLiteral("Código igual a 1"));
        Digitar(tela.EdtNome, QStringLiteral("Centro"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse);
        // After the save the list holds the new record and nothing else, under the same filter by
        // code.
        EXPECT_EQ(d.recordCount(), 1);
        EXPECT_EQ(tela.lblFiltro->text(), QStringLiteral("Código igual a 1"));
        EXPECT_EQ(banco.valor(QStringLiteral("select GI_DESCRICAO from GRUPIMO where GI_CODIGO = 1")).toString(), QStringLiteral("Centro"));
    });
}

TEST_F(CadastrosBasicos, TipoDeImovelSemCaracteristicaNaoGrava)
{
    GravadorDialogos dialogos;
    // Answers are used in the order they are queued: Ok for the refusal raised by F5, then Sim for
    // the question asked when abrir closes the window.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Sim);  // closing drops the record in edit
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_TipoImoveis")), [&](TFrm_Cad_Basico &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        QTest::keyClick(&tela, Qt::Key_F2);
        Digitar(tela.EdtNome, QStringLiteral("Chácara"));
        // Emptied straight in the dataset, so that the save meets a null type whatever the insert
        // had put there.
        d.field(QStringLiteral("TI_TIPO")).clear();
        QTest::keyClick(&tela, Qt::Key_F5);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Informe que tipo de características o tipo de imóvel Chácara possui."));
        // A refused save keeps the record in Insert, which is why closing the window asks about
        // it.
        EXPECT_EQ(d.state(), DataSetState::Insert);
        EXPECT_EQ(banco.valor(QStringLiteral("select count(*) from TIPOIMOVEL")).toInt(), 0);
    });
}

// Follows a password from the two boxes to the stored hash, then shows that a later save with
// empty boxes leaves that hash in place.
TEST_F(CadastrosBasicos, UsuarioGravadoComASenhaDigitadaDuasVezes)
{
    banco.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (7, 'Centro', 'CE')"));
    GravadorDialogos dialogos;
    abrir<TFrm_Cad_Usuarios>(QStringLiteral("TFrm_Cad_Usuarios"), [&](TFrm_Cad_Usuarios &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        EXPECT_EQ(tela.windowTitle(), QStringLiteral("USUÁRIOS - Cadastro"));
        // Position 0 stands for all agencies and the real ones start at 1, shown as code, dash and
        // name. The index chosen further down relies on this.
        EXPECT_EQ(tela.cbAgencia->itemText(0), QStringLiteral("TODAS AS AGÊNCIAS"));
        EXPECT_EQ(tela.cbAgencia->itemText(1), QStringLiteral("7  -  Centro"));
        QTest::keyClick(&tela, Qt::Key_F2);
        ASSERT_EQ(d.state(), DataSetState::Insert);
        EXPECT_TRUE(tela.EdtNome->hasFocus());
        Digitar(tela.EdtNome, QStringLiteral("joana"));
        Digitar(tela.EdtSenha1, QStringLiteral("s3gredo"));
        // Differs from the first box in the last character alone, a zero in place of the letter o.
        Digitar(tela.EdtSenha2, QStringLiteral("s3gred0"));
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&tela, Qt::Key_F5);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("As senhas digitadas não conferem!"));
        EXPECT_EQ(d.state(), DataSetState::Insert);

        // The refusal left the first box as it was, so retyping the second is enough to make the
        // pair match.
        tela.EdtSenha2->clear();
        Digitar(tela.EdtSenha2, QStringLiteral("s3gredo"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        // The typed password does not stay on screen after the save.
        EXPECT_TRUE(tela.EdtSenha1->text().isEmpty());
        EXPECT_TRUE(tela.BtnAreas->isEnabled());
        EXPECT_EQ(cabecalhoDasAreas(tela), QStringLiteral("ACESSO EM TODAS AGÊNCIAS"));
    });
    // The column is checked through the hash routine: the right password verifies and the near
    // miss does not.
    const QString hash = banco.valor(QStringLiteral("select US_SENHA from USUARIO where US_USUARIO = 'joana'")).toString();
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("s3gredo"), hash));
    EXPECT_FALSE(VerificarHashSenha(QStringLiteral("s3gred0"), hash));
    EXPECT_EQ(banco.valor(QStringLiteral("select US_GERENTE_AGENCIA from USUARIO where US_USUARIO = 'joana'")).toString(), "N");

    // Reloaded, the password box stays empty and saving other data keeps the password.
    abrir<TFrm_Cad_Usuarios>(QStringLiteral("TFrm_Cad_Usuarios"), [&](TFrm_Cad_Usuarios &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        EXPECT_EQ(d.recordCount(), 1);
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        EXPECT_TRUE(tela.EdtSenha1->text().isEmpty());
        tela.cbAgencia->setCurrentIndex(1);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal
        // is sent by hand to act out the choice.
        emit tela.cbAgencia->activated(1);
        EXPECT_EQ(d.state(), DataSetState::Edit);
        // Both password boxes are empty during this save. The hash check at the end of the test
        // proves that the old password survived it.
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse);
        EXPECT_EQ(cabecalhoDasAreas(tela), QStringLiteral("ACESSO 7  -  Centro"));

        // "OAN" lies in the middle of "joana" and in the other case, so a match needs a contains
        // search that ignores case.
        Digitar(tela.EdtPesquisa, QStringLiteral("OAN"));
        tela.BtnExecutaPesquisa->click();
        EXPECT_EQ(d.recordCount(), 1);
        EXPECT_EQ(tela.lblFiltro->text(), QStringLiteral("Nome Contém OAN"));
    });
    EXPECT_EQ(banco.valor(QStringLiteral("select US_AGENCIA from USUARIO")).toString(), "7");
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("s3gredo"), banco.valor(QStringLiteral("select US_SENHA from USUARIO")).toString()));
}

// Rows are added behind an open registry's back, and the count after returning to the list tab
// tells whether it was read again. The definition's atualizaConsulta says which of the two answers
// is right for each registry.
TEST_F(CadastrosBasicos, SoAlgunsCadastrosRelemAListaAoVoltarParaAConsulta)
{
    for (const char *classe : {"TFrm_Cad_Bancos", "TFrm_Cad_GrupoImo"}) {
        const DefRegistro &def = *RegistroBasico(QString::fromLatin1(classe));
        const QString tabela = p.DM().findChild<Cadeia *>(QString::fromLatin1(def.cadeia))->tabela();
        // The call to arg fills the table and the two column names and leaves %4 open. Each later
        // inserir.arg(n) then completes one statement with its own key, so arg(2) inserts key 2.
        const QString inserir = QStringLiteral("insert into %1 (%2, %3) values (%4, 'X')")
                                    .arg(tabela, QLatin1String(def.chave), QLatin1String(def.colunaNome));
        banco.executar(inserir.arg(1));
        usar(def, [&](TFrm_Cad_Basico &tela) {
            ds::DataSet &d = *tela.DtSrc->dataSet();
            tela.PageControl1->setCurrentWidget(tela.TSCadastro);
            // Inserted while the record tab is showing, so only a fresh read on the way back can
            // raise the count from 1 to 2.
            banco.executar(inserir.arg(2));
            tela.PageControl1->setCurrentWidget(tela.TSConsulta);
            EXPECT_EQ(d.recordCount(), def.atualizaConsulta ? 2 : 1) << classe;
            // The status text must agree with the rows actually listed, whether or not they were
            // read again.
            EXPECT_EQ(tela.StsBr1->text(), QStringLiteral("Total de %1 registros.").arg(d.recordCount())) << classe;
        });
    }
}

// Picks a broker for a user through the look-up, first restricted to one agency and opened by F3,
// then unrestricted and opened by the button. The first pick is saved; the second look-up is
// cancelled and must leave the record alone.
TEST_F(CadastrosBasicos, UsuarioTomaOCorretorDaConsultaPorF3OuPeloBotao)
{
    banco.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (7, 'Centro', 'CE')"));
    // The broker without an agency is the one that tells a restricted look-up from an unrestricted
    // one.
    for (const char *linha : {"(1, 'Ana Corretora', 7)", "(2, 'Bruno Corretor', null)", "(3, 'Carla Corretora', 7)"})
        banco.executar(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values ") + QLatin1String(linha));
    banco.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO, US_USUARIOECORRETOR) values (1, 'joana', 'S')"));
    // The look-up reads its rows from this module, so it is created before the registry opens and
    // outlives it.
    TDMSearch busca(banco.dm);
    GravadorDialogos dialogos;
    abrir<TFrm_Cad_Usuarios>(QStringLiteral("TFrm_Cad_Usuarios"), [&](TFrm_Cad_Usuarios &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        // The agency chosen on the list tab becomes the look-up's fixed condition, which is why
        // its own agency combo is expected to show the same text and be locked.
        tela.cbAgenciaNome->setCurrentIndex(tela.cbAgenciaNome->findText(QStringLiteral("7  -  Centro")));
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        ASSERT_TRUE(tela.EdtCorretor->isEnabled());
        tela.EdtCorretor->setFocus();
        {
            ModalEsperado modal([&](QWidget *w) {
                auto *consulta = qobject_cast<TFrm_Con_Pai *>(w);
                ASSERT_TRUE(consulta);
                EXPECT_EQ(consulta->windowTitle(), QStringLiteral("CORRETORES - Consulta"));
                EXPECT_EQ(consulta->cbAgenciaNome->currentText(), QStringLiteral("7  -  Centro"));
                EXPECT_FALSE(consulta->cbAgenciaNome->isEnabled());
                // All three names contain "corretor", so the count of 2 below can only come from
                // the agency condition.
                Digitar(consulta->EdtPesquisa, QStringLiteral("corretor"));
                QTest::keyClick(consulta->EdtPesquisa, Qt::Key_Return);
                EXPECT_EQ(busca.cds_corretores->recordCount(), 2) << "only the brokers of the agency";
                // Moves to the last of the two rows, Carla with code 3, so that the pick differs
                // from what taking the first row would give.
                busca.cds_corretores->last();
                QTest::keyClick(consulta->DBGridLista, Qt::Key_Return);
            });
            QTest::keyClick(tela.EdtCorretor, Qt::Key_F3);
        }
        ASSERT_EQ(d.state(), DataSetState::Edit) << "F3 here does not clone";
        EXPECT_EQ(d.field(QStringLiteral("US_CORRETOR")).asInteger(), 3);
        EXPECT_EQ(tela.EdtAgenciador->text(), QStringLiteral("Carla Corretora"));
        EXPECT_TRUE(busca.cds_corretores->isActive()) << "the look-up, when it goes, reads the list again with its own text";
        tela.BtnGravar->click();
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();

        // All agencies: no condition, the look-up's agency list locked; the typed name is searched at once.
        tela.cbAgenciaNome->setCurrentIndex(0);
        // Bruno has no agency, so finding him shows that the choice of all agencies adds no
        // condition. The text is already in the look-up's search edit and already applied when the
        // window opens.
        tela.EdtAgenciador->setText(QStringLiteral("bruno"));
        {
            ModalEsperado modal([&](QWidget *w) {
                auto *consulta = qobject_cast<TFrm_Con_Pai *>(w);
                ASSERT_TRUE(consulta);
                EXPECT_EQ(consulta->EdtPesquisa->text(), QStringLiteral("bruno"));
                EXPECT_EQ(busca.cds_corretores->recordCount(), 1);
                EXPECT_FALSE(consulta->cbAgenciaNome->isEnabled());
                QTest::keyClick(consulta, Qt::Key_Escape);
            });
            tela.BtnAgenciador->click();
        }
        EXPECT_EQ(d.state(), DataSetState::Browse) << "a cancelled look-up changes nothing";
    });
    // Still the broker saved in the first round, after the cancelled second one.
    EXPECT_EQ(banco.valor(QStringLiteral("select US_CORRETOR from USUARIO")).toInt(), 3);
}

// Tests the building of a search condition by itself, with neither window nor database. Text that
// reads as a whole number searches the key; other text becomes a contains search on the name. Two
// definitions differ: cities compare in upper case, and states look even digits up in the name.
TEST(PesquisaRapida, NumeroBuscaAChaveETextoONomeComCuringasEscapados)
{
    const DefRegistro &grupos = *RegistroBasico(QStringLiteral("TFrm_Cad_GrupoImo"));
    const DefRegistro &cidades = *RegistroBasico(QStringLiteral("TFrm_Cad_Cidades"));
    const DefRegistro &estados = *RegistroBasico(QStringLiteral("TFrm_Cad_Estados"));
    const DefRegistro &tipos = *RegistroBasico(QStringLiteral("TFrm_Cad_TiposContato"));
    // The expected condition for a search by name, with %1 standing for the column. It names the
    // backslash as escape character, which the escaped values in the table below depend on.
    const QString Cast = QStringLiteral(" ((cast(%1 as varchar(100) CHARACTER SET ISO8859_1) COLLATE PT_BR like cast(:PESQUISA as varchar(8000) "
                                        "CHARACTER SET ISO8859_1) ESCAPE '\\'))");
    struct Caso
    {
        const DefRegistro &def;
        QString texto, condicao;
        QVariant valor;
        QString descricao;
    };
    // "007" is bound as the number 7 while the description keeps it as typed, and "-3" counts as a
    // number too. "7a" is not one and turns into %7a%. In the wildcard row each percent sign,
    // underscore and backslash of the typed text gets a backslash in front, and the outer percent
    // signs are added unescaped.
    const Caso casos[] = {
        {grupos, "007", " GI_CODIGO = :PESQUISA", qint64(7), "Código igual a 007"},
        {grupos, "-3", " GI_CODIGO = :PESQUISA", qint64(-3), "Código igual a -3"},
        {grupos, "7a", Cast.arg("GI_DESCRICAO"), "%7a%", "Nome Contém 7a"},
        {grupos, "50%_a\\", Cast.arg("GI_DESCRICAO"), "%50\\%\\_a\\\\%", "Nome Contém 50%_a\\"},
        {grupos, "D'Ávila", Cast.arg("GI_DESCRICAO"), "%D'Ávila%", "Nome Contém D'Ávila"},
        {cidades, "são", " (UPPER(CI_NOME) LIKE cast(:PESQUISA as varchar(8000)) ESCAPE '\\')", "%SÃO%", "Nome Contém são"},
        {estados, "12", Cast.arg("ES_NOME"), "%12%", "Nome Contém 12"},
        {tipos, "fone", Cast.arg("TC_DESCRICAO"), "%fone%", "Descrição Contém fone"},
    };
    for (const Caso &c : casos) {
        const PesquisaRapida p = MontarPesquisa(PesquisaDe(c.def), c.texto);
        EXPECT_EQ(p.condicao, c.condicao) << c.texto.toStdString();
        // Stops here on a wrong count, because first() below needs an element.
        ASSERT_EQ(p.parametros.size(), 1);
        EXPECT_EQ(p.parametros.first().first, QStringLiteral("PESQUISA"));
        EXPECT_EQ(p.parametros.first().second, c.valor) << c.texto.toStdString();
        EXPECT_EQ(p.descricao, c.descricao);
    }
}

// A user with the consulting right can search but has no way to change a record, whether by
// button, typing or key.
TEST_F(CadastrosBasicos, UsuariosPesquisaPorNomeOuCodigoEConsultaSoLe)
{
    // One row has 12 as its code and another has it inside its name. Searching for 12 must list
    // both, although the label speaks of the code alone.
    for (const char *linha : {"(12, 'ana')", "(1, 'x12y')", "(2, 'bob')"})
        banco.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO) values ") + QLatin1String(linha));
    JanelaAcoesTeste::definirDireitos(QStringLiteral("S"), {{QStringLiteral("US_CADUSUARIOS"), QStringLiteral("C")}});
    abrir<TFrm_Cad_Usuarios>(QStringLiteral("TFrm_Cad_Usuarios"), [&](TFrm_Cad_Usuarios &tela) {
        for (QPushButton *b : {tela.BtnIncluir, tela.BtnExcluir, tela.BtnGravar, tela.BtnCancelar})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        ds::DataSet &d = *tela.DtSrc->dataSet();
        EXPECT_EQ(d.recordCount(), 3);
        Digitar(tela.EdtPesquisa, QStringLiteral("12"));
        // Enter runs the search in this registry.
        QTest::keyClick(tela.EdtPesquisa, Qt::Key_Return);
        EXPECT_EQ(d.recordCount(), 2);
        EXPECT_EQ(tela.lblFiltro->text(), QStringLiteral("Código igual a 12"));
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        for (QLineEdit *senha : {tela.EdtSenha1, tela.EdtSenha2})
            EXPECT_FALSE(senha->isEnabled()) << senha->objectName().toStdString();
        EXPECT_EQ(CamposEditaveis(*tela.TSCadastro), QStringList{}) << "nothing of the record takes typing";
        // The key event is sent straight to the edit, so this shows that the disabled box takes no
        // text even then.
        Digitar(tela.EdtSenha1, QStringLiteral("x"));
        EXPECT_TRUE(tela.EdtSenha1->text().isEmpty());
        EXPECT_EQ(d.state(), DataSetState::Browse);

        // No clone either, by its key or any other: moving on posts nothing.
        EXPECT_FALSE(tela.BtnClonar->isVisible());
        for (Qt::Key tecla : {Qt::Key_F3, Qt::Key_F2, Qt::Key_F5, Qt::Key_F9})
            QTest::keyClick(&tela, tecla);
        // Moving to another row would post a pending change, so walking on after the key presses
        // brings out any edit or insert they had started. The final count of 3 confirms that
        // nothing was written.
        d.first();
        d.next();
        EXPECT_EQ(d.state(), DataSetState::Browse);
    });
    EXPECT_EQ(banco.valor(QStringLiteral("select count(*) from USUARIO")).toInt(), 3);
    DireitosUsuario::DefinirFonte({});
}

// Changing rows posts the record being edited, so the password boxes must be checked on that path
// too and not just on F5. The second half checks that a login name already in use is refused.
TEST_F(CadastrosBasicos, SenhaDigitadaVaiComALinhaENomeRepetidoERecusado)
{
    for (const char *linha : {"(1, 'ana')", "(2, 'bob')"})
        banco.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO) values ") + QLatin1String(linha));
    GravadorDialogos dialogos;
    abrir<TFrm_Cad_Usuarios>(QStringLiteral("TFrm_Cad_Usuarios"), [&](TFrm_Cad_Usuarios &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        // Makes ana the current record, the one that receives the password typed below.
        ASSERT_TRUE(d.locate(QStringLiteral("US_USUARIO"), QStringLiteral("ana")));
        // recNo counts from 1 and grid rows from 0. With two users, if ana is record 1 then bob
        // sits at row 1, otherwise at row 0, so the test does not depend on the list's order.
        const int linhaBob = d.recNo() == 1 ? 1 : 0;
        const auto irParaBob = [&] {
            tela.PageControl1->setCurrentWidget(tela.TSConsulta);
            const QModelIndex indice = tela.DBGridLista->model()->index(linhaBob, 1);
            // Item views receive mouse events through their viewport, so the click goes there, at
            // the centre of bob's cell.
            QTest::mouseClick(tela.DBGridLista->viewport(), Qt::LeftButton, {}, tela.DBGridLista->visualRect(indice).center());
        };
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        Digitar(tela.EdtSenha1, QStringLiteral("nova1"));
        ASSERT_EQ(d.state(), DataSetState::Edit);

        // The second box is still empty, so leaving the row raises the message. The move has to be
        // undone: ana stays current and in Edit.
        dialogos.responder(Dialogos::Ok);
        irParaBob();
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("As senhas digitadas não conferem!")})
            << "half a pair is never dropped in silence";
        EXPECT_EQ(d.state(), DataSetState::Edit);
        EXPECT_EQ(d.field(QStringLiteral("US_USUARIO")).asString(), QStringLiteral("ana"));

        Digitar(tela.EdtSenha2, QStringLiteral("nova1"));
        // With the pair complete, the same click saves ana first and then moves on. The first box
        // is empty again for bob.
        irParaBob();
        EXPECT_EQ(d.state(), DataSetState::Browse);
        EXPECT_EQ(d.field(QStringLiteral("US_USUARIO")).asString(), QStringLiteral("bob"));
        EXPECT_TRUE(tela.EdtSenha1->text().isEmpty());

        // A second user by an existing login name is refused.
        dialogos.limpar();
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&tela, Qt::Key_F2);
        Digitar(tela.EdtNome, QStringLiteral("bob"));
        QTest::keyClick(&tela, Qt::Key_F5);
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Já existe um usuário com o nome \"bob\". Informe outro nome de usuário.")});
        EXPECT_EQ(d.state(), DataSetState::Insert);
        // Cancels the refused insert, so that closing the registry has no record in edit to ask
        // about.
        tela.BtnCancelar->click();
        EXPECT_EQ(d.state(), DataSetState::Browse);
    });
    // Read by code: the password must have gone to ana, the row being left, and not to bob, the
    // row clicked.
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("nova1"),
                                   banco.valor(QStringLiteral("select US_SENHA from USUARIO where US_CODIGO = 1")).toString()));
    EXPECT_EQ(banco.valor(QStringLiteral("select count(*) from USUARIO")).toInt(), 2);
}

// A failing search must not leave the "searching" panel over the window. Dialogs are accepted
// wholesale because what matters is that errors are told and that the window can still be used and
// closed.
TEST_F(CadastrosBasicos, PainelDeBuscaSomeMesmoComOBancoFalhando)
{
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_Veiculos")), [&](TFrm_Cad_Basico &tela) {
        // The list cannot be read, filtered or not.
        tela.SQLPesquisa = QStringLiteral("select * from VEICULO_QUE_FALTA");
        pesquisar(tela, QStringLiteral("jornal"));
        EXPECT_GE(dialogos.pedidos().size(), 2) << "the refused search and the failed reopening are told";
        EXPECT_FALSE(tela.pnBuscandoRegistros->isVisible());
        EXPECT_TRUE(tela.close());
    });
}

// Window sizes are kept per user in an INI file. The test writes them, opens the child window,
// resizes it, and reads back what closing stored.
TEST_F(CadastrosBasicos, TamanhoGuardadoPorUsuarioValeParaAJanelaFilha)
{
    const QString arquivo = QStringLiteral("PADRAO_TELAS.INI");
    // The section is the registry's class name without its leading T.
    const QString secao = QStringLiteral("Frm_Cad_Bancos");
    // One routine reads and writes, and "GRAVA" selects writing. The last parameter is an output
    // that a write has no use for.
    const auto gravar = [&](const char *chave, const QString &valor) {
        QString nada;
        LerGravarIniPersonalizado(arquivo, QStringLiteral("GRAVA"), secao, QString::fromLatin1(chave), valor, nada);
    };
    QAction *acao = p.findChild<QAction *>(QStringLiteral("Cad_Bancos"), Qt::FindDirectChildrenOnly);
    // Written before the action is triggered, because the size is applied while the window opens.
    gravar("WINDOW_STATE", QStringLiteral("WSNORMAL"));
    gravar("LARGURA", QStringLiteral("900"));
    gravar("ALTURA", QStringLiteral("610"));
    acao->trigger();
    QMdiSubWindow *sub = p.MdiArea->activeSubWindow();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->size(), QSize(900, 610));
    // Differs from the stored 900 by 610, so the values read below can only have been written by
    // the close.
    sub->resize(930, 640);
    sub->close();
    // Finishes off the closed window, so that the next trigger creates a new one that reads the
    // changed state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LerIniPersonalizado(arquivo, secao, QStringLiteral("LARGURA")), QStringLiteral("930"));
    EXPECT_EQ(LerIniPersonalizado(arquivo, secao, QStringLiteral("ALTURA")), QStringLiteral("640"));

    gravar("WINDOW_STATE", QStringLiteral("wsMaximized"));
    acao->trigger();
    sub = p.MdiArea->activeSubWindow();
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    sub->close();
}

// The look-up's register button opens the matching registry as a modal window through the main
// window's action. After the save the look-up searches for the new name by itself and shows that
// row.
TEST_F(CadastrosBasicos, CadastrarDaConsultaAbreOCadastroPelaAcaoEEscolheONovo)
{
    TDMSearch busca(banco.dm);
    GravadorDialogos dialogos;
    struct Caso
    {
        Cadeia *consulta;
        const char *coluna;
        QString nome;
    };
    // Each row names the look-up's data chain, the column that should show the new record, and the
    // name to type.
    const Caso casos[] = {
        {busca.cds_procura_cidades, "CI_NOME", QStringLiteral("Maringá")},
        {busca.cds_centrocusto, "CC_DESCRICAO", QStringLiteral("Manutenção")},
    };
    for (const Caso &c : casos) {
        // Owned here although the main window is passed in too, so each look-up is destroyed at
        // the end of its pass, before the main window.
        std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(&p, *c.consulta));
        consulta->show();
        bool modal = false;
        {
            ModalEsperado esperado([&](QWidget *w) {
                auto *tela = qobject_cast<TFrm_Cad_Basico *>(w);
                ASSERT_TRUE(tela);
                // CadastroModal is copied while the registry is open, because it is expected to be
                // false again once the click returns.
                modal = p.CadastroModal;
                ds::DataSet &d = *tela->DtSrc->dataSet();
                tela->BtnIncluir->click();
                ASSERT_EQ(d.state(), DataSetState::Insert);
                Digitar(tela->EdtNome, c.nome);
                // A registry with a state combo takes its state by key. In one without, the
                // remaining edits are filled with "PR" so that no required field stays empty.
                if (auto *estado = tela->TSCadastro->findChild<QComboBox *>(QStringLiteral("CbEstadoNome")))
                    QTest::keyClick(estado, Qt::Key_Down);
                else
                    for (QLineEdit *edit : tela->TSCadastro->findChildren<QLineEdit *>())
                        if (edit != tela->EdtNome)
                            Digitar(edit, QStringLiteral("PR"));
                tela->BtnGravar->click();
                ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
            });
            // Does not return until the registry has closed, so the checks below see the look-up
            // after it has taken the new record.
            consulta->BtnCadastrar->click();
        }
        const char *como = c.coluna;
        EXPECT_TRUE(modal) << como << ": the registry opens in pick mode";
        EXPECT_FALSE(p.CadastroModal) << como;
        // In pick mode the registry must not turn up among the main window's child windows.
        EXPECT_TRUE(p.MdiArea->subWindowList().isEmpty()) << como;
        EXPECT_EQ(consulta->EdtPesquisa->text(), c.nome) << como;
        ASSERT_EQ(c.consulta->recordCount(), 1) << como;
        EXPECT_EQ(c.consulta->field(QString::fromLatin1(c.coluna)).asString(), c.nome) << como;
    }
}

// Closing the main window closes its child windows too, and one with a record in edit may veto
// that.
TEST_F(CadastrosBasicos, FecharOProgramaPerguntaPeloRegistroEmEdicao)
{
    GravadorDialogos dialogos;
    p.findChild<QAction *>(QStringLiteral("Cad_GrupoImoveis"), Qt::FindDirectChildrenOnly)->trigger();
    auto *tela = p.findChild<TFrm_Cad_Basico *>();
    ASSERT_TRUE(tela);
    QTest::keyClick(tela, Qt::Key_F2);
    Digitar(tela->EdtNome, QStringLiteral("Centro"));
    ASSERT_EQ(tela->DtSrc->dataSet()->state(), DataSetState::Insert);

    // A "no" has to stop the whole closing: close() returns false, the main window and the
    // registry stay, and the record is still being inserted.
    dialogos.responder(Dialogos::Nao);
    EXPECT_FALSE(p.close());
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Existe um registro em edição ou inclusão. Deseja cancelar as "
                                                            "alterações e fechar o cadastro?")});
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(tela->DtSrc->dataSet()->state(), DataSetState::Insert) << "the typed record is kept";

    // The same question answered "yes" drops the record and lets both windows go.
    dialogos.responder(Dialogos::Sim);
    EXPECT_TRUE(p.close());
    EXPECT_TRUE(p.MdiArea->subWindowList().isEmpty());
}

// Tells two kinds of activation apart. Changing from one child window to another reads the list
// again; the whole program losing and regaining the focus does not.
TEST_F(CadastrosBasicos, ListaRelidaAoTrocarDeJanelaNaoAoVoltarAoPrograma)
{
    // A newly opened child window becomes the active one, so asking for it right after the trigger
    // gives the window that this action opened.
    const auto abrirNaArea = [&](const char *acao) {
        p.findChild<QAction *>(QString::fromLatin1(acao), Qt::FindDirectChildrenOnly)->trigger();
        return p.MdiArea->activeSubWindow();
    };
    QMdiSubWindow *bancos = abrirNaArea("Cad_Bancos");
    QMdiSubWindow *grupos = abrirNaArea("Cad_GrupoImoveis");
    ASSERT_TRUE(bancos && grupos && bancos != grupos);
    // Stays valid for the whole test because the child window that owns it is not closed before
    // the end.
    ds::DataSet &lista = *qobject_cast<TFrm_Cad_Basico *>(bancos->widget())->DtSrc->dataSet();
    ASSERT_TRUE(lista.isActive());
    EXPECT_EQ(lista.recordCount(), 0);
    // arg replaces both occurrences of %1, so arg(1) inserts code 1 named "Banco 1".
    const QString inserir = QStringLiteral("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (%1, 'Banco %1')");

    // Inserted while the groups window is active, so the banks list still shows nothing until its
    // own window comes to the front.
    banco.executar(inserir.arg(1));
    p.MdiArea->setActiveSubWindow(bancos);
    EXPECT_EQ(lista.recordCount(), 1) << "becoming the active child window reads the list";

    banco.executar(inserir.arg(2));
    // A separate top-level window plays the other program: activating it takes the focus from the
    // main window without changing which child window is current.
    QWidget outroPrograma;
    outroPrograma.show();
    outroPrograma.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outroPrograma));
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    EXPECT_EQ(p.MdiArea->activeSubWindow(), bancos);
    EXPECT_EQ(lista.recordCount(), 1) << "the program getting the focus back reads nothing";

    // The second row, left unread when the program got the focus back, appears after a real change
    // of child window.
    p.MdiArea->setActiveSubWindow(grupos);
    p.MdiArea->setActiveSubWindow(bancos);
    EXPECT_EQ(lista.recordCount(), 2);
}

namespace cadastrosbasicos_teste {

// Picks the first row the look-up dialog lists.
ModalEsperado *EscolherNaConsulta(QString *titulo)
{
    // The caller owns the returned object and must keep it alive until the look-up has been
    // answered. The title is written through the pointer once the dialog is up, so the string must
    // last as long, and it keeps its old value if no look-up opens.
    return new ModalEsperado([titulo](QWidget *w) {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(w);
        ASSERT_TRUE(consulta);
        *titulo = consulta->windowTitle();
        consulta->BtnSelecionar->click();
    });
}

// The registry active again once a look-up it opened is gone, as after a
// user's click on it: its keys and focus changes reach it only then.
void Reativar(QWidget &tela)
{
    tela.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&tela));
}

} // namespace cadastrosbasicos_teste
using namespace cadastrosbasicos_teste;

// The city registry holds two official codes, each with an edit for the code and one for the
// city's name. The test fills them by look-up from either edit and by typing, and checks when the
// registry's own name is touched.
TEST_F(CadastrosBasicos, CidadeTomaOsCodigosOficiaisPelasConsultasEPeloTeclado)
{
    TDMSearch busca(banco.dm);
    // One city in each official table, both for the same place but with different spelling, so the
    // texts below show which table an answer came from.
    banco.executar(QStringLiteral("insert into CIDADE_IBGE (CODIGO, CIDADE, UF, IBGE, MUNICIPIO) "
                                  "values ('420540', 'Florianópolis', 'SC', '4205407', '4205407')"));
    banco.executar(QStringLiteral("insert into CIDADE_RECEITA_TOM (CODIGO, CIDADE, ESTADO) values ('8105', 'FLORIANOPOLIS', 'SC')"));
    GravadorDialogos dialogos;
    abrir<TFrm_Cad_Cidades>(QStringLiteral("TFrm_Cad_Cidades"), [&](TFrm_Cad_Cidades &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        QTest::keyClick(&tela, Qt::Key_F2);
        ASSERT_EQ(d.state(), DataSetState::Insert);

        // A pick fills an empty name only.
        QString titulo;
        {
            std::unique_ptr<ModalEsperado> consulta(EscolherNaConsulta(&titulo));
            // The text typed in the name edit is what the look-up starts from, although F3 is
            // pressed in the code edit.
            Digitar(tela.EdtCidade, QStringLiteral("flor"));
            tela.EdtIBGE->setFocus();
            QTest::keyClick(tela.EdtIBGE, Qt::Key_F3);
        }
        EXPECT_EQ(titulo, QStringLiteral("CIDADES IBGE - Consulta"));
        EXPECT_EQ(d.field(QStringLiteral("CI_CODIBGE")).asString(), QStringLiteral("4205407"));
        EXPECT_EQ(tela.EdtCidade->text(), QStringLiteral("Florianópolis"));
        // The registry's name was still empty, so the pick filled it as well. The second pick
        // below finds "Desterro" there and must leave it.
        EXPECT_EQ(tela.EdtNome->text(), QStringLiteral("Florianópolis"));
        // Curitiba plus the row being inserted; a clone would have changed the count.
        EXPECT_EQ(d.recordCount(), 2) << "F3 in a code edit does not clone";
        Reativar(tela);
        tela.EdtNome->setFocus();
        tela.EdtNome->clear();
        Digitar(tela.EdtNome, QStringLiteral("Desterro"));
        tela.EdtCidadeRECEITA->setFocus();
        {
            std::unique_ptr<ModalEsperado> consulta(EscolherNaConsulta(&titulo));
            Digitar(tela.EdtCidadeRECEITA, QStringLiteral("floria"));
            // Enter in the name edit opens its look-up, as F3 does in the code edit.
            QTest::keyClick(tela.EdtCidadeRECEITA, Qt::Key_Return);
        }
        EXPECT_EQ(titulo, QStringLiteral("CIDADES RECEITA FEDERAL - Consulta"));
        Reativar(tela);
        EXPECT_EQ(d.field(QStringLiteral("CI_CODDIMOB")).asInteger(), 8105);
        EXPECT_EQ(d.field(QStringLiteral("CI_NOME")).asString(), QStringLiteral("Desterro"));

        // Typed codes: names of those found, none for a text that is no number;
        // a tax code of five digits keeps its first four on leaving.
        const struct { QString codigo, nome; } ibge[] = {
            {QStringLiteral("abc"), {}}, {QStringLiteral("99"), {}}, {QStringLiteral("4205407"), QStringLiteral("Florianópolis")}};
        for (const auto &c : ibge) {
            tela.EdtIBGE->clear();
            Digitar(tela.EdtIBGE, c.codigo);
            EXPECT_EQ(tela.EdtCidade->text(), c.nome) << c.codigo.toStdString();
        }
        tela.EdtRECEITA->setFocus();
        tela.EdtRECEITA->selectAll();
        // With five digits no city is found while typing. Moving the focus away cuts 81059 to
        // 8105, and the name comes back.
        Digitar(tela.EdtRECEITA, QStringLiteral("81059"));
        EXPECT_TRUE(tela.EdtCidadeRECEITA->text().isEmpty());
        tela.EdtNome->setFocus();
        EXPECT_EQ(d.field(QStringLiteral("CI_CODDIMOB")).asInteger(), 8105);
        EXPECT_EQ(tela.EdtCidadeRECEITA->text(), QStringLiteral("FLORIANOPOLIS"));

        // One step down in the combo chooses PR, the only state there.
        QTest::keyClick(tela.CbEstadoNome, Qt::Key_Down);
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        // This registry goes back to its list after a save.
        EXPECT_EQ(tela.PageControl1->currentWidget(), tela.TSConsulta);

        // An empty search reads the whole list again under the filter panel.
        pesquisar(tela, QStringLiteral("dest"));
        EXPECT_EQ(d.recordCount(), 1);
        // The label keeps the previous search text although all the rows are listed again.
        pesquisar(tela, QString());
        EXPECT_EQ(d.recordCount(), 2);
        EXPECT_TRUE(tela.pnFiltro->isVisible());
        EXPECT_EQ(tela.lblFiltro->text(), QStringLiteral("Nome Contém dest"));
    });
    // Joining the columns compares state and both codes at once. In SQL a null part makes the
    // whole result null, so a column left unfilled fails the comparison too.
    EXPECT_EQ(banco.valor(QStringLiteral("select CI_ESTADO || '/' || CI_CODDIMOB || '/' || CI_CODIBGE from CIDADES "
                                         "where CI_NOME = 'Desterro'")).toString(),
              QStringLiteral("PR/8105/4205407"));
}

// Takes a district's city from the look-up opened in the code edit, with the text of the name edit
// as its search.
TEST_F(CadastrosBasicos, BairroTomaACidadeDaConsulta)
{
    TDMSearch busca(banco.dm);
    // A second city, so that the pick cannot pass by landing on the one from the set-up.
    banco.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Londrina', 'PR')"));
    GravadorDialogos dialogos;
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_Bairros")), [&](TFrm_Cad_Basico &basica) {
        auto &tela = dynamic_cast<TFrm_Cad_Bairros &>(basica);
        ds::DataSet &d = *tela.DtSrc->dataSet();
        QTest::keyClick(&tela, Qt::Key_F2);
        Digitar(tela.EdtNome, QStringLiteral("Centro"));
        Digitar(tela.EdtCidade, QStringLiteral("lond"));
        QString titulo;
        {
            std::unique_ptr<ModalEsperado> consulta(EscolherNaConsulta(&titulo));
            tela.DBEdit1->setFocus();
            QTest::keyClick(tela.DBEdit1, Qt::Key_F3);
        }
        EXPECT_EQ(titulo, QStringLiteral("CIDADES - Consulta"));
        Reativar(tela);
        // The code edit shows the key padded to four digits, while the database is compared with
        // the plain number 2.
        EXPECT_EQ(tela.DBEdit1->text(), QStringLiteral("0002"));
        EXPECT_EQ(tela.EdtCidade->text(), QStringLiteral("Londrina"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco.valor(QStringLiteral("select BA_CIDADE from BAIRROS where BA_NOME = 'Centro'")).toInt(), 2);
}

namespace cadastrosbasicos_teste {

// The postal-code look-up the tests register: it answers every CEP with
// `endereco` and keeps the CEP it was asked for.
class ConsultaCEPFalsa
{
public:
    // The registered function holds a pointer to this object, so it may be called only while the
    // object lives. The destructor withdraws it for that reason.
    ConsultaCEPFalsa()
    {
        ConsultaCEP::Registrar([this](QWidget *, const QString &cep) {
            pedidos.append(cep);
            return endereco;
        });
    }
    ~ConsultaCEPFalsa() { ConsultaCEP::Registrar({}); }
    // A copy would withdraw the registration when it went, while the registered function still
    // pointed at the original.
    ConsultaCEPFalsa(const ConsultaCEPFalsa &) = delete;
    ConsultaCEPFalsa &operator=(const ConsultaCEPFalsa &) = delete;

    // Empty until a test sets it, and then the look-up answers with no address.
    std::optional<EnderecoCEP> endereco;
    QStringList pedidos;
};

// Opens a look-up by a key in `edit` as a user would, picks its first row and
// gives the registry the focus back; the look-up's caption.
QString EscolherPelaTecla(QWidget &tela, QWidget *edit, Qt::Key tecla)
{
    QString titulo;
    edit->setFocus();
    {
        // The inner block ends the wait for the dialog before the registry is activated again.
        std::unique_ptr<ModalEsperado> consulta(EscolherNaConsulta(&titulo));
        QTest::keyClick(edit, tecla);
    }
    Reativar(tela);
    return titulo;
}

// An address in a state that the set-up removed, with accents and an apostrophe in the city's
// name. It therefore exercises the inclusion of a new state and city as well as the form in which
// their names are stored.
const EnderecoCEP SantaBarbara{QStringLiteral("13450000"), QStringLiteral("Rua Dona Margarida"), QStringLiteral("São João"),
                               QStringLiteral("Santa Bárbara d'Oeste"), QStringLiteral("SP")};

} // namespace cadastrosbasicos_teste
using namespace cadastrosbasicos_teste;

// The button needs both a registered look-up and a complete CEP. Each registry is opened twice,
// first with no look-up and eight digits, then with one and seven and eight digits, so that each
// condition is seen to fail by itself.
TEST_F(CadastrosBasicos, BotaoDoCepSoComAConsultaRegistradaEOitoDigitos)
{
    // Types a CEP into the current record and answers whether the button can be clicked. The
    // controls are fetched by name because the two registries share just the base class here.
    const auto digitarCep = [](TFrm_Cad_Basico &tela, const QString &cep) {
        auto *edit = tela.controleCadastro<QLineEdit>("EdtCEP");
        edit->clear();
        Digitar(edit, cep);
        return tela.controleCadastro<QPushButton>("PesquisaCEP")->isEnabled();
    };
    for (const char *classe : {"TFrm_Cad_Condominios", "TFrm_Cad_Administradoras"}) {
        SCOPED_TRACE(classe);
        // The program's assembly registers the look-up dialog: taken away here.
        ConsultaCEP::Registrar({});
        usar(*RegistroBasico(QString::fromLatin1(classe)), [&](TFrm_Cad_Basico &tela) {
            QTest::keyClick(&tela, Qt::Key_F2);
            EXPECT_FALSE(digitarCep(tela, QStringLiteral("13450000"))) << "no look-up registered yet";
            // Gives up the insert, so that closing does not ask about a record in edit.
            QTest::keyClick(&tela, Qt::Key_Escape);
        });
        ConsultaCEPFalsa consulta;
        usar(*RegistroBasico(QString::fromLatin1(classe)), [&](TFrm_Cad_Basico &tela) {
            QTest::keyClick(&tela, Qt::Key_F2);
            // Seven digits are one short, so the button stays disabled even with the look-up
            // registered.
            EXPECT_FALSE(digitarCep(tela, QStringLiteral("1345000")));
            EXPECT_TRUE(digitarCep(tela, QStringLiteral("13450000")));
            QTest::keyClick(&tela, Qt::Key_Escape);
        });
    }
}

// Fills a condominium's district and manager by look-up, then lets a CEP replace the district,
// first declined and then accepted. A second record shows that what the first fill included is
// found again instead of being asked for once more.
TEST_F(CadastrosBasicos, CondominioTomaBairroEAdministradoraPelasConsultasEPeloCep)
{
    TDMSearch busca(banco.dm);
    // District 1 belongs to city 1, so picking it must also show "Curitiba" beside it.
    banco.executar(QStringLiteral("insert into BAIRROS values (1, 'Batel', 1)"));
    banco.executar(QStringLiteral("insert into ADMINISTRADORAS (AD_CODIGO, AD_NOME, AD_ENDERECO, AD_CIDADE) values (1, 'Lello', 'Rua X', 1)"));
    ConsultaCEPFalsa cep;
    GravadorDialogos dialogos;
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_Condominios")), [&](TFrm_Cad_Basico &basica) {
        auto &tela = dynamic_cast<TFrm_Cad_Condominios &>(basica);
        ds::DataSet &d = *tela.DtSrc->dataSet();
        const auto campo = [&d](const char *nome) { return d.field(QString::fromLatin1(nome)).asString(); };
        QTest::keyClick(&tela, Qt::Key_F2);
        Digitar(tela.EdtNome, QStringLiteral("Edifício D'Ávila"));

        // A few letters are typed and the look-up is opened from the same edit, by Enter here and
        // by F3 for the manager below.
        Digitar(tela.EdtBairro, QStringLiteral("bat"));
        EXPECT_EQ(EscolherPelaTecla(tela, tela.EdtBairro, Qt::Key_Return), QStringLiteral("BAIRROS - Consulta"));
        EXPECT_EQ(campo("CD_BAIRRO"), QStringLiteral("1"));
        EXPECT_EQ(tela.EdtBairro->text(), QStringLiteral("Batel"));
        EXPECT_EQ(tela.LblCidadeBairro->text(), QStringLiteral("Curitiba"));

        Digitar(tela.EdtNomeAdministradora, QStringLiteral("lel"));
        EXPECT_EQ(EscolherPelaTecla(tela, tela.EdtNomeAdministradora, Qt::Key_F3), QStringLiteral("ADMINISTRADORAS - Consulta"));
        EXPECT_EQ(campo("CD_ADMINISTRADORA"), QStringLiteral("1"));
        EXPECT_EQ(tela.EdtNomeAdministradora->text(), QStringLiteral("Lello"));

        // Declining the inclusion keeps the district; the address is taken.
        cep.endereco = SantaBarbara;
        tela.EdtCEP->setFocus();
        // Home puts the cursor at the start of the edit, so that the eight digits fill it from the
        // first position.
        QTest::keyClick(tela.EdtCEP, Qt::Key_Home);
        Digitar(tela.EdtCEP, QStringLiteral("13450000"));
        dialogos.responder(Dialogos::Nao);
        QTest::keyClick(tela.EdtCEP, Qt::Key_F3);
        // The look-up receives the bare eight digits.
        EXPECT_EQ(cep.pedidos, QStringList{QStringLiteral("13450000")});
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Bairro não cadastrado: \"São João - Santa Barbara d'Oeste - SP\"\r"
                                                                "Deseja que o sistema cadastre automaticamente?")});
        // A declined inclusion leaves code and name of the district as they were, still agreeing
        // with each other.
        EXPECT_EQ(campo("CD_BAIRRO"), QStringLiteral("1"));
        EXPECT_EQ(tela.EdtBairro->text(), QStringLiteral("Batel"));
        // The street is taken even so, with a comma and a space after it, and the focus moves to
        // that edit.
        EXPECT_EQ(campo("CD_ENDERECO"), QStringLiteral("Rua Dona Margarida, "));
        EXPECT_TRUE(tela.EdtEndereco->hasFocus());

        dialogos.limpar();
        // Two answers this time: yes to the inclusion, then Ok to the message that reports it.
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        tela.EdtCEP->setFocus();
        QTest::keyClick(tela.EdtCEP, Qt::Key_Return);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Inclusão de \"estado, cidade e bairro\" efetuados com sucesso."));
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Inclusão)"));
        // Batel is district 1, so the included one gets code 2. Its name keeps the accents, while
        // the city's is stored without them.
        EXPECT_EQ(campo("CD_BAIRRO"), QStringLiteral("2"));
        EXPECT_EQ(tela.EdtBairro->text(), QStringLiteral("São João"));
        EXPECT_EQ(tela.LblCidadeBairro->text(), QStringLiteral("Santa Barbara d'Oeste"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();

        // The next fill finds what the first included.
        dialogos.limpar();
        QTest::keyClick(&tela, Qt::Key_F2);
        Digitar(tela.EdtNome, QStringLiteral("Edifício Dois"));
        tela.EdtCEP->setFocus();
        QTest::keyClick(tela.EdtCEP, Qt::Key_Home);
        Digitar(tela.EdtCEP, QStringLiteral("13450000"));
        tela.PesquisaCEP->click();
        // No question at all: state, city and district from the first fill are recognised although
        // the city's stored spelling differs from the address.
        EXPECT_TRUE(dialogos.textos().isEmpty());
        EXPECT_EQ(campo("CD_BAIRRO"), QStringLiteral("2"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();

        pesquisar(tela, QStringLiteral("ávila"));
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        // Coming back to the saved record, the two names have to be looked up again from the
        // stored codes.
        EXPECT_EQ(tela.EdtBairro->text(), QStringLiteral("São João"));
        EXPECT_EQ(tela.EdtNomeAdministradora->text(), QStringLiteral("Lello"));
    });
    EXPECT_EQ(banco.valor(QStringLiteral("select CD_BAIRRO || '/' || CD_ADMINISTRADORA || '/' || CD_CEP from CONDOMINIOS "
                                         "where CD_NOME = 'Edifício D''Ávila'")).toString(),
              QStringLiteral("2/1/13450000"));
    // Curitiba and the one included city: the second fill added no duplicate.
    EXPECT_EQ(banco.valor(QStringLiteral("select count(*) from CIDADES")).toInt(), 2);
}

// Here the record points at a city and keeps the district as plain text, so a CEP fill includes at
// most state and city.
TEST_F(CadastrosBasicos, AdministradoraTomaACidadePelaConsultaEPeloCep)
{
    TDMSearch busca(banco.dm);
    ConsultaCEPFalsa cep;
    cep.endereco = SantaBarbara;
    GravadorDialogos dialogos;
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_Administradoras")), [&](TFrm_Cad_Basico &basica) {
        auto &tela = dynamic_cast<TFrm_Cad_Administradoras &>(basica);
        ds::DataSet &d = *tela.DtSrc->dataSet();
        const auto campo = [&d](const char *nome) { return d.field(QString::fromLatin1(nome)).asString(); };
        QTest::keyClick(&tela, Qt::Key_F2);
        Digitar(tela.EdtNome, QStringLiteral("Lello"));

        // The name edit supplies the search text, and the look-up is opened from the code edit.
        Digitar(tela.EdtCidade, QStringLiteral("curi"));
        EXPECT_EQ(EscolherPelaTecla(tela, tela.DBEdit1, Qt::Key_F3), QStringLiteral("CIDADES - Consulta"));
        EXPECT_EQ(campo("AD_CIDADE"), QStringLiteral("1"));
        EXPECT_EQ(tela.EdtCidade->text(), QStringLiteral("Curitiba"));
        EXPECT_TRUE(campo("AD_CEP").isEmpty()) << "a picked city leaves the CEP alone";

        // The missing state goes in without a question, the city on the yes.
        tela.EdtCEP->setFocus();
        QTest::keyClick(tela.EdtCEP, Qt::Key_Home);
        Digitar(tela.EdtCEP, QStringLiteral("13450000"));
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(tela.EdtCEP, Qt::Key_F3);
        // Exactly two dialogs in this order, the question naming the city and the report of what
        // went in. The city's name is in upper case and without accents in this registry.
        EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Cidade não cadastrada: \"SANTA BARBARA D'OESTE - SP\"\r"
                                                                 "Deseja que o sistema cadastre automaticamente?"),
                                                  QStringLiteral("Inclusão de \"estado e cidade\" efetuados com sucesso.")}));
        // The fill replaces Curitiba, picked a moment earlier, with the new city's code.
        EXPECT_EQ(campo("AD_CIDADE"), QStringLiteral("2"));
        EXPECT_EQ(campo("AD_BAIRRO"), QStringLiteral("São João"));
        EXPECT_EQ(campo("AD_ENDERECO"), QStringLiteral("Rua Dona Margarida, "));
        EXPECT_EQ(tela.EdtCidade->text(), QStringLiteral("SANTA BARBARA D'OESTE"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco.valor(QStringLiteral("select AD_CIDADE || '/' || AD_CEP || '/' || AD_BAIRRO from ADMINISTRADORAS")).toString(),
              QStringLiteral("2/13450000/São João"));
}

// Covers the controls that set this registry apart: inner tabs, two check boxes, a broker, and a
// CEP button that does not wait for a complete CEP.
TEST_F(CadastrosBasicos, EmpreendimentoComCorretorCidadeCepEMarcas)
{
    TDMSearch busca(banco.dm);
    banco.executar(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME) values (1, 'Ana Corretora')"));
    ConsultaCEPFalsa cep;
    cep.endereco = SantaBarbara;
    GravadorDialogos dialogos;
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_Empreendimentos")), [&](TFrm_Cad_Basico &basica) {
        auto &tela = dynamic_cast<TFrm_Cad_Empreendimentos &>(basica);
        ds::DataSet &d = *tela.DtSrc->dataSet();
        const auto campo = [&d](const char *nome) { return d.field(QString::fromLatin1(nome)).asString(); };
        QTest::keyClick(&tela, Qt::Key_F2);
        EXPECT_EQ(tela.PageControl2->currentIndex(), 0);
        // Leaves the second inner tab selected and goes to the list and back, which must select
        // the first one again.
        tela.PageControl2->setCurrentIndex(1);
        tela.PageControl1->setCurrentWidget(tela.TSConsulta);
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        EXPECT_EQ(tela.PageControl2->currentIndex(), 0) << "\"Dados Gerais\" first on every show";
        EXPECT_EQ(campo("EM_ATIVO"), QStringLiteral("N"));

        Digitar(tela.EdtNome, QStringLiteral("Residencial Aurora"));
        Digitar(tela.controleCadastro<QLineEdit>("EdtProprietario"), QStringLiteral("Fulano"));
        // EM_ATIVO starts as N on a new record, and one click on the box turns it into S.
        tela.controleCadastro<QCheckBox>("CBInativo")->click();
        EXPECT_EQ(campo("EM_ATIVO"), QStringLiteral("S"));

        Digitar(tela.EdtAgenciador, QStringLiteral("ana"));
        EXPECT_EQ(EscolherPelaTecla(tela, tela.EdtAgenciador, Qt::Key_F3), QStringLiteral("CORRETORES - Consulta"));
        EXPECT_EQ(campo("EM_AGENCIADOR"), QStringLiteral("1"));
        EXPECT_EQ(tela.EdtAgenciador->text(), QStringLiteral("Ana Corretora"));
        Digitar(tela.EdtCidade, QStringLiteral("curi"));
        EXPECT_EQ(EscolherPelaTecla(tela, tela.EdtCidade, Qt::Key_Return), QStringLiteral("CIDADES - Consulta"));
        EXPECT_EQ(campo("EM_CIDADE"), QStringLiteral("1"));

        EXPECT_TRUE(tela.PesquisaCEP->isEnabled()) << "always, whatever the typed CEP";
        // Sim accepts the inclusion of the city and Ok closes the report. The city picked above is
        // then replaced by the included one, code 2.
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        tela.PesquisaCEP->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Inclusão de \"estado e cidade\" efetuados com sucesso."));
        EXPECT_EQ(campo("EM_CIDADE"), QStringLiteral("2"));
        EXPECT_EQ(campo("EM_BAIRRO"), QStringLiteral("São João"));
        EXPECT_EQ(tela.EdtCidade->text(), QStringLiteral("SANTA BARBARA D'OESTE"));

        // The exclusivity date follows its box and keeps its value.
        EXPECT_FALSE(tela.EdtDataExclusividade->isEnabled());
        // Ticking the box enables the date, and clearing it again disables the edit. The value
        // typed in between must still be saved.
        tela.CBExclusividade->click();
        ASSERT_TRUE(tela.EdtDataExclusividade->isEnabled());
        tela.EdtDataExclusividade->setFocus();
        QTest::keyClick(tela.EdtDataExclusividade, Qt::Key_Home);
        Digitar(tela.EdtDataExclusividade, QStringLiteral("01022026"));
        // Moving the focus first makes the date edit finish its input before the box disables it.
        tela.CBExclusividade->setFocus();
        tela.CBExclusividade->click();
        EXPECT_FALSE(tela.EdtDataExclusividade->isEnabled());
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    // The expected text reads S for EM_ATIVO, N for the exclusivity cleared again, broker 1, city
    // 2, and the date typed as 01022026, day first, stored as 2026-02-01.
    EXPECT_EQ(banco.valor(QStringLiteral("select EM_ATIVO || EM_EXCLUSIVIDADE || '/' || EM_AGENCIADOR || '/' || EM_CIDADE || '/' "
                                         "|| EM_DATAEXCLUISIVIDADE from EMPREEND")).toString(),
              QStringLiteral("SN/1/2/2026-02-01"));
}

// The terms of a payment method live in a second table. They are shown and changed on screen at
// once but reach the database just with the method's own save, so the test compares two readings
// throughout: mostrados for the screen and gravados for the table.
TEST_F(CadastrosBasicos, PrazosDaFormaDePagamentoSoGravadosComEla)
{
    banco.executar(QStringLiteral("insert into FORMAPAGAMENTO values (1, 'Boleto', 2, 'N', 'N')"));
    banco.executar(QStringLiteral("insert into FORMAPAGAMENTOPARC values (1, 1, 30)"));
    banco.executar(QStringLiteral("insert into FORMAPAGAMENTOPARC values (1, 2, 45)"));
    // Joins the stored terms of one method into text such as "1/30 2/45". The inner query sorts
    // them by number before they are joined, and a method without terms gives an empty string.
    const auto gravados = [&](int forma) {
        return banco.valor(QStringLiteral("select list(FC_PARCELA || '/' || FC_PRAZO, ' ') from "
                                          "(select * from FORMAPAGAMENTOPARC where FC_FORMAPAGAMENTO = %1 order by FC_PARCELA)")
                               .arg(forma))
            .toString();
    };
    GravadorDialogos dialogos;
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_FormasPagamento")), [&](TFrm_Cad_Basico &basica) {
        auto &tela = dynamic_cast<TFrm_Cad_FormasPagamento &>(basica);
        ds::DataSet &d = *tela.DtSrc->dataSet();
        // Walks the screen's own set of terms and leaves its cursor at the end.
        const auto mostrados = [&tela] {
            QStringList t;
            for (tela.Parcelas.first(); !tela.Parcelas.eof(); tela.Parcelas.next())
                t << tela.Parcelas.field(QStringLiteral("FC_PARCELA")).asString() + u'/'
                         + tela.Parcelas.field(QStringLiteral("FC_PRAZO")).asString();
            return t.join(u' ');
        };
        const auto digitarQuantidade = [&tela](const QString &texto) {
            tela.EdtParcelas->setFocus();
            // Selecting the old number makes the typed one replace it rather than add to it.
            tela.EdtParcelas->selectAll();
            Digitar(tela.EdtParcelas, texto);
        };
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        EXPECT_EQ(mostrados(), QStringLiteral("1/30 2/45"));

        digitarQuantidade(QStringLiteral("1"));
        // Lowering the quantity from 2 to 1 drops the last term and keeps the days of the first.
        EXPECT_EQ(mostrados(), QStringLiteral("1/30"));
        // Typed after the 1 still in the edit, so the quantity becomes 12. Each added term gets 30
        // days times its number, up to 12/360. The second one is now 2/60, since its stored 45
        // days went with the cut to one term.
        Digitar(tela.EdtParcelas, QStringLiteral("2"));
        QStringList doze;
        for (int i = 1; i <= 12; ++i)
            doze << QStringLiteral("%1/%2").arg(i).arg(30 * i);
        EXPECT_EQ(mostrados(), doze.join(u' '));
        EXPECT_EQ(gravados(1), QStringLiteral("1/30 2/45")) << "nothing written before the save";
        tela.BtnCancelar->click();
        EXPECT_EQ(d.state(), DataSetState::Browse);
        EXPECT_EQ(mostrados(), QStringLiteral("1/30 2/45")) << "cancel brings the stored terms back";

        dialogos.responder(Dialogos::Ok);
        // A lone minus sign is no whole number: the message appears and the terms stay as they
        // were.
        digitarQuantidade(QStringLiteral("-"));
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Informe a quantidade de parcelas com um número inteiro.")});
        EXPECT_EQ(mostrados(), QStringLiteral("1/30 2/45"));
        // Zero is accepted and leaves no terms. After the save the stored ones are gone too.
        digitarQuantidade(QStringLiteral("0"));
        EXPECT_EQ(mostrados(), QString());
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(gravados(1), QString());

        QTest::keyClick(&tela, Qt::Key_F2);
        // A new method starts without the previous one's terms.
        EXPECT_EQ(mostrados(), QString());
        Digitar(tela.EdtNome, QStringLiteral("Cartão"));
        digitarQuantidade(QStringLiteral("3"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(mostrados(), QStringLiteral("1/30 2/60 3/90"));

        // Days typed in the grid go with the method's next save.
        QAbstractItemModel *grade = tela.GridParcelas->model();
        // Row 1, column 1 is the second term's number of days, so 2/60 becomes 2/75.
        ASSERT_TRUE(grade->setData(grade->index(1, 1), QStringLiteral("75")));
        tela.Parcelas.post();
        // Posting a term has to put the payment method itself into Edit, or F5 would have nothing
        // to save.
        EXPECT_EQ(d.state(), DataSetState::Edit);
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();

        // The click also changes the record, which is why it is cancelled before the registry
        // closes.
        tela.CkVencAutomatico->click();
        EXPECT_FALSE(tela.GridParcelas->isVisible());
        EXPECT_FALSE(tela.EdtParcelas2->isVisible());
        tela.BtnCancelar->click();
    });
    // Method 2 is the one included above, and the term edited in the grid is stored with it.
    EXPECT_EQ(gravados(2), QStringLiteral("1/30 2/75 3/90"));
}

namespace cadastrosbasicos_teste {

// The payables situation window as the suppliers screen uses it: what its
// code edit held, and whether it was already shown, when it generated.
class SituacaoFornecedorFalsa : public QWidget
{
public:
    explicit SituacaoFornecedorFalsa(QWidget *dono)
        : QWidget(dono)
    {
        auto *codigo = new QLineEdit(this);
        // The suppliers screen does not know this class, so the controls carry the object names
        // under which it looks for them.
        codigo->setObjectName(QStringLiteral("EdtCodCliente"));
        (new QLineEdit(this))->setObjectName(QStringLiteral("EdtCliente"));
        auto *gerar = new QPushButton(this);
        gerar->setObjectName(QStringLiteral("BtnGerar"));
        // Generating records the code edit's text and whether the window was visible at that
        // moment.
        QObject::connect(gerar, &QPushButton::clicked, this, [this, codigo] { geradas.append({codigo->text(), isVisible()}); });
    }
    // Static, so that the records can still be read after the window that made them is gone.
    static inline QList<std::pair<QString, bool>> geradas;
};

} // namespace cadastrosbasicos_teste
using namespace cadastrosbasicos_teste;

// Opens the payables window from a supplier, both as a child window and from a modal registry, and
// covers what the person type does to the CNPJ.
TEST_F(CadastrosBasicos, FornecedorAbreSuasContasAPagarComOCodigo)
{
    TDMSearch busca(banco.dm);
    banco.executar(QStringLiteral("insert into FORNECEDORES (FO_CODIGO, FO_NOME, FO_TIPOPESSOA, FO_CNPJ) "
                                  "values (7, 'Elétrica Luz', 'J', '11444777000161')"));
    // The list is shared by all instances, so each part of the test starts it empty.
    SituacaoFornecedorFalsa::geradas.clear();
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_ContasSituacaoFornecedor"),
                                                 [](QWidget *dono) { return new SituacaoFornecedorFalsa(dono); });
    // Withdraws the registration on any way out of the test, including an ASSERT that returns
    // early.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_ContasSituacaoFornecedor")); });
    GravadorDialogos dialogos;
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_Fornecedores")), [&](TFrm_Cad_Basico &basica) {
        auto &tela = dynamic_cast<TFrm_Cad_Fornecedores &>(basica);
        ds::DataSet &d = *tela.DtSrc->dataSet();
        ASSERT_EQ(d.recordCount(), 1);
        EXPECT_TRUE(tela.BtnSituacaoCliente->isEnabled());
        tela.BtnSituacaoCliente->click();
        // One generation, with the supplier's code already filled in and the window not yet
        // visible.
        EXPECT_EQ(SituacaoFornecedorFalsa::geradas, (QList<std::pair<QString, bool>>{{QStringLiteral("7"), false}}));

        // A person's CNPJ is hidden, not cleared.
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        EXPECT_TRUE(tela.EdtCNPJ->isVisible());
        // The first radio button turns the company into a person, which the final query sees as
        // type F.
        tela.controleCadastro<QWidget>("RGTipo")->findChildren<QRadioButton *>().at(0)->click();
        EXPECT_FALSE(tela.EdtCNPJ->isVisible());
        EXPECT_FALSE(tela.LblCNPJ->isVisible());
        EXPECT_FALSE(tela.BtnSituacaoCliente->isEnabled()) << "disabled while editing";
        Digitar(tela.controleCadastro<QLineEdit>("EdtCPF"), QStringLiteral("52998224725"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();

        // The person is already saved, so picking a city starts another edit, which the following
        // F5 has to store.
        Digitar(tela.EdtCidade, QStringLiteral("curi"));
        EXPECT_EQ(EscolherPelaTecla(tela, tela.EdtCidade, Qt::Key_Return), QStringLiteral("CIDADES - Consulta"));
        EXPECT_EQ(d.field(QStringLiteral("FO_CIDADE")).asString(), QStringLiteral("1"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();

        pesquisar(tela, QStringLiteral("nenhum"));
        EXPECT_FALSE(tela.BtnSituacaoCliente->isEnabled()) << "disabled on an empty list";
    });
    // F for the type and 1 for the city, while the CNPJ hidden on screen is still there in
    // between.
    EXPECT_EQ(banco.valor(QStringLiteral("select FO_TIPOPESSOA || FO_CNPJ || '/' || FO_CIDADE from FORNECEDORES")).toString(),
              QStringLiteral("F11444777000161/1"));

    // Opened from a look-up the registry is modal, and so is the situation
    // window: the code reaches it before it shows.
    SituacaoFornecedorFalsa::geradas.clear();
    {
        ModalEsperado fornecedores([&](QWidget *w) {
            auto *tela = qobject_cast<TFrm_Cad_Fornecedores *>(w);
            ASSERT_TRUE(tela);
            // A second wait inside the first: the situation window is modal on top of the modal
            // registry, and the click below does not return until it has been dealt with.
            ModalEsperado situacao;
            tela->BtnSituacaoCliente->click();
        });
        ExecucaoAcoes::ExecutarCadastroModal(QStringLiteral("Cad_Fornecedores"));
    }
    EXPECT_EQ(SituacaoFornecedorFalsa::geradas, (QList<std::pair<QString, bool>>{{QStringLiteral("7"), false}}));
}

// Saves phone numbers typed into masked edits, then opens the filter window of the phone list both
// from the registry and from the main window's action.
TEST_F(CadastrosBasicos, AgendaTelefonicaGravaOsFonesEAbreARelacao)
{
    // The factory registered below keeps a reference to this module. The guard is declared after
    // it and so runs first, taking the factory away before the module is destroyed.
    TDMReport dmReport(banco.dm);
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_FiltroAgendaTelefonica"),
                                                 [&dmReport](QWidget *dono) { return new TFrm_FiltroAgendaTelefonica(dono, dmReport); });
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_FiltroAgendaTelefonica")); });
    const auto filtroAberto = [](QWidget *dono) {
        // Builds a handler that checks the window's class and, when an owner is given, that the
        // window belongs to it. A null owner skips the second check.
        return [dono](QWidget *w) {
            EXPECT_TRUE(qobject_cast<TFrm_FiltroAgendaTelefonica *>(w));
            if (dono) {
                EXPECT_EQ(w->parentWidget(), dono);
            }
        };
    };
    GravadorDialogos dialogos;
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_AgendaTelefonica")), [&](TFrm_Cad_Basico &basica) {
        auto &tela = dynamic_cast<TFrm_Cad_AgendaTelefonica &>(basica);
        QTest::keyClick(&tela, Qt::Key_F2);
        Digitar(tela.EdtNome, QStringLiteral("Zélia"));
        for (const auto &[edit, fone] : {std::pair{"EdtAG_FONECOMERCIAL", "4133334444"}, std::pair{"EdtAG_FONECELULAR", "41999998888"}}) {
            auto *e = tela.controleCadastro<QLineEdit>(edit);
            e->setFocus();
            // The edits are masked, so the cursor goes to the first position before the digits are
            // typed.
            QTest::keyClick(e, Qt::Key_Home);
            Digitar(e, QString::fromLatin1(fone));
        }
        EXPECT_EQ(tela.controleCadastro<QLineEdit>("EdtAG_FONECELULAR")->text(), QStringLiteral("(41)99999-8888"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(tela.DtSrc->dataSet()->state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        ASSERT_TRUE(tela.BtnRelacao->isEnabled());
        // Has to exist before the click, which opens the filter as a modal window.
        ModalEsperado filtro(filtroAberto(&tela));
        tela.BtnRelacao->click();
    });
    // The mask's brackets and dash are shown on screen but not stored.
    EXPECT_EQ(banco.valor(QStringLiteral("select AG_FONECOMERCIAL || '/' || AG_FONECELULAR from AGENDATELEFONICA")).toString(),
              QStringLiteral("4133334444/41999998888"));
    ModalEsperado filtro(filtroAberto(nullptr));
    p.findChild<QAction *>(QStringLiteral("Rel_AgendaTelefonica"), Qt::FindDirectChildrenOnly)->trigger();
}

// States differ from the other registries in three ways: the list opens whole whatever the
// setting, the key is typed, and digits are searched for in the name.
TEST_F(CadastrosBasicos, EstadosSempreInteirosComSiglaEmMaiusculasENumeroProcuraNome)
{
    // The digits inside the name are there so that a numeric search has something to find in it.
    banco.executar(QStringLiteral("insert into ESTADOS (ES_UF, ES_NOME) values ('SP', 'São Paulo 35')"));
    banco.configurar(QStringLiteral("UPDATE CONFIGURACOES SET CF_CADASTROSEMBRANCO = 'S'"));
    GravadorDialogos dialogos;
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_Estados")), [&](TFrm_Cad_Basico &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        // PR from the set-up and the SP inserted above.
        EXPECT_EQ(d.recordCount(), 2) << "the whole list, even when registries open blank";
        pesquisar(tela, QStringLiteral("35"));
        EXPECT_EQ(tela.lblFiltro->text(), QStringLiteral("Nome Contém 35"));
        ASSERT_EQ(d.recordCount(), 1);
        EXPECT_EQ(d.field(QStringLiteral("ES_UF")).asString(), QStringLiteral("SP"));

        QTest::keyClick(&tela, Qt::Key_F2);
        auto *uf = tela.controleCadastro<QLineEdit>("EdtCodigo");
        uf->setFocus();
        // Typed in lower case, shown and stored in upper case, as the final query by 'SC'
        // confirms.
        Digitar(uf, QStringLiteral("sc"));
        EXPECT_EQ(uf->text(), QStringLiteral("SC"));
        Digitar(tela.EdtNome, QStringLiteral("Santa Catarina"));
        QTest::keyClick(&tela, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco.valor(QStringLiteral("select ES_NOME from ESTADOS where ES_UF = 'SC'")).toString(), QStringLiteral("Santa Catarina"));
}

// A number must match the whole code, while text may match any part of the description regardless
// of case.
TEST_F(CadastrosBasicos, GruposDeLancamentoPorCodigoOuParteDaDescricaoSemAcentos)
{
    // The codes 7, 17 and 70 all contain a 7, so a search that matched parts of a code would list
    // all three.
    for (const char *sql : {"insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (7, 'Aluguel')",
                            "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (17, 'ALUGUÉIS')",
                            "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (70, 'Condomínio')"})
        banco.executar(QString::fromUtf8(sql));
    usar(*RegistroBasico(QStringLiteral("TFrm_Cad_GrupoLanc")), [&](TFrm_Cad_Basico &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        const auto codigos = [&d] {
            // Uses the displayed text, so the codes come out padded to four digits.
            QStringList r;
            for (d.first(); !d.eof(); d.next())
                r << d.field(QStringLiteral("GL_CODIGO")).displayText();
            return r.join(u',');
        };
        pesquisar(tela, QStringLiteral("7"));
        EXPECT_EQ(codigos(), QStringLiteral("0007"));
        pesquisar(tela, QStringLiteral("alu"));
        // "alu" matches "Aluguel" and "ALUGUÉIS", in spite of the capitals.
        EXPECT_EQ(codigos(), QStringLiteral("0007,0017"));
        EXPECT_EQ(tela.EdtNome->toolTip(), QStringLiteral("Informe a descrição do grupo de lançamentos"));
    });
}

// Groups of protocols: a number is a code, never part of one; the first
// group of an empty table is 1; a user who may only read writes nothing,
// by button or key.
TEST_F(CadastrosBasicos, GruposDeProtocolosPorCodigoTextoEConsultaSoLe)
{
    const DefRegistro &def = *RegistroBasico(QStringLiteral("TFrm_Cad_GrupoProtoc"));
    usar(def, [&](TFrm_Cad_Basico &tela) {
        EXPECT_FALSE(tela.btnFiltrar->isVisible());
        EXPECT_FALSE(tela.BtnRelatorio->isVisible());
        QTest::keyClick(&tela, Qt::Key_F2);
        // The code is assigned as soon as the insert starts, before the save.
        EXPECT_EQ(tela.DtSrc->dataSet()->field(QStringLiteral("GP_CODIGO")).asInteger(), 1);
        Digitar(tela.EdtNome, QStringLiteral("Chaves"));
        QTest::keyClick(&tela, Qt::Key_F5);
    });
    // Added after the first visit to the registry. Codes 3, 13 and 30 share a digit, and two of
    // the descriptions contain "contrato" in different case.
    for (const char *sql : {"insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (3, 'Contrato de locação')",
                            "insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (13, 'Escritura')",
                            "insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (30, 'CONTRATO DE VENDA')"})
        banco.executar(QString::fromUtf8(sql));
    usar(def, [&](TFrm_Cad_Basico &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        const auto codigos = [&d] {
            QStringList r;
            for (d.first(); !d.eof(); d.next())
                r << d.field(QStringLiteral("GP_CODIGO")).displayText();
            return r.join(u',');
        };
        // "locacao" without accents must find "locação". A null filter means that the panel should
        // be hidden, which is the case for the empty search and its full list of four.
        const struct
        {
            const char *texto, *codigos, *filtro;
        } casos[] = {
            {"3", "0003", "Código igual a 3"},
            {"contrato", "0003,0030", "Nome Contém contrato"},
            {"locacao", "0003", "Nome Contém locacao"},
            {"", "0001,0003,0013,0030", nullptr},
        };
        for (const auto &c : casos) {
            pesquisar(tela, QString::fromUtf8(c.texto));
            EXPECT_EQ(codigos(), QLatin1String(c.codigos)) << c.texto;
            EXPECT_EQ(tela.pnFiltro->isVisible(), c.filtro != nullptr) << c.texto;
            if (c.filtro) {
                EXPECT_EQ(tela.lblFiltro->text(), QString::fromUtf8(c.filtro));
            }
        }
    });

    // From here on the registry is opened with the consulting right. The guard below takes the
    // right back however the test ends.
    JanelaAcoesTeste::definirDireitos(QStringLiteral("S"), {{QStringLiteral("US_CADGRUPOS"), QStringLiteral("C")}});
    const auto volta = qScopeGuard([] { DireitosUsuario::DefinirFonte({}); });
    usar(def, [&](TFrm_Cad_Basico &tela) {
        ds::DataSet &d = *tela.DtSrc->dataSet();
        for (QPushButton *b : {tela.BtnIncluir, tela.BtnExcluir, tela.BtnGravar, tela.BtnCancelar})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        // Puts the cursor on group 1, the record that the typing and the keys would change.
        d.first();
        tela.PageControl1->setCurrentWidget(tela.TSCadastro);
        Digitar(tela.EdtNome, QStringLiteral("x"));
        for (Qt::Key tecla : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F9})
            QTest::keyClick(&tela, tecla);
        EXPECT_EQ(d.state(), DataSetState::Browse);
    });
    // The group saved on screen plus the three inserted ones, so neither F2 nor F9 had any effect.
    EXPECT_EQ(banco.valor(QStringLiteral("select count(*) from GRUPPROT")).toInt(), 4);
    EXPECT_EQ(banco.valor(QStringLiteral("select GP_DESCRICAO from GRUPPROT where GP_CODIGO = 1")).toString(), QStringLiteral("Chaves"));
}

// The protocol registry and the quality window open from the main window's
// actions once their library has registered them.
TEST_F(CadastrosBasicos, ProtocolosEQualidadeAbremPelasAcoes)
{
    abrir<TFrm_Cad_Protocolos>(QStringLiteral("TFrm_Cad_Protocolos"), [](TFrm_Cad_Protocolos &tela) {
        EXPECT_EQ(tela.windowTitle(), QStringLiteral("PROTOCOLOS - Cadastro"));
    });
    // The folder is created before the window opens, and the first entry of its tree is expected
    // to carry the folder's name.
    QDir(Instalacao::PastaExecutavel()).mkpath(QStringLiteral("SGQ"));
    QAction *sgq = p.findChild<QAction *>(QStringLiteral("SGQ"), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(sgq);
    ASSERT_TRUE(sgq->isEnabled());
    // Set by the handler. Without it the test would pass even if no window opened, because the
    // checks inside would simply not run.
    bool aberta = false;
    ModalEsperado modal([&](QWidget *w) {
        auto *tela = qobject_cast<TFrm_SGQ *>(w);
        ASSERT_TRUE(tela);
        aberta = true;
        EXPECT_EQ(tela->tvwEstrutura->topLevelItem(0)->text(0), QStringLiteral("SGQ"));
    });
    sgq->trigger();
    EXPECT_TRUE(aberta);
}

// F8 on the cities hands the list as it stands to the report generator:
// the reports of "CIDADES" print the rows the list shows, narrowed by its
// quick search.
TEST_F(CadastrosBasicos, CidadesAbremOGeradorComALista)
{
    // With Curitiba this makes three cities, so a report of the narrowed list can be told from one
    // of the whole table.
    banco.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Londrina', 'PR')"));
    banco.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (3, 'Maringá', 'PR')"));
    // The group ties the report to the registry, and the file name points to the model written
    // below.
    banco.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_ALTERARLAYOUT, RL_GRUPO) "
                                  "values (101, 'CADASTROS', 'Cidades', 'cidades', 'S', 'CIDADES')"));
    // Creating the QFile object touches nothing on disk, so the folder may still be made on the
    // next line, before the file is opened.
    QFile modelo(relusr::CaminhoRelatorio(QStringLiteral("cidades")));
    QDir().mkpath(relusr::PastaRelatorios());
    ASSERT_TRUE(modelo.open(QIODevice::WriteOnly));
    // A minimal model: one data band bound to the "Cidades" set, printing the name once per row.
    modelo.write(R"(<relatorio><conjunto nome="Cidades"/><banda tipo="dados" altura="5" conjunto="Cidades">)"
                 R"(<campo x="0" y="0" largura="80" altura="5" expressao="Cidades.CI_NOME"/></banda></relatorio>)");
    modelo.close();
    // Created before the registry opens and kept alive until after the generator has closed.
    TDMRelatoriosFastReport modulo(banco.dm);
    RegistrarJanelasGeradorRelatorios(RegistroJanelas::Principal());
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    abrir<TFrm_Cad_Cidades>(QStringLiteral("TFrm_Cad_Cidades"), [&](TFrm_Cad_Cidades &tela) {
        pesquisar(tela, QStringLiteral("Lon"));
        ds::DataSet &lista = *tela.DtSrc->dataSet();
        QStringList listados;
        // Read before the report runs, to have the rows on screen as the expected output.
        if (lista.isActive())
            for (lista.first(); !lista.eof(); lista.next())
                listados << lista.field(QStringLiteral("CI_NOME")).asString();
        ASSERT_EQ(listados, QStringList{QStringLiteral("Londrina")});
        ASSERT_TRUE(tela.BtnRelatorio->isEnabled());
        QStringList impressos;
        // The generator is modal, so its handler is set up before the click that opens it.
        EsperaModal<TFrm_GeradorRelatorios> espera([&](TFrm_GeradorRelatorios &g) {
            EXPECT_EQ(g.GrupoCadastro(), QStringLiteral("CIDADES"));
            // Takes the place of the preview: the finished document is walked page by page, band
            // by band, and the text of each printed item is collected.
            g.Visualizador = [&](const rel::Documento &d) {
                for (const rel::Pagina &p : d.paginas)
                    for (const rel::BandaImpressa &b : p.bandas)
                        for (const rel::ItemImpresso &i : b.itens)
                            impressos << i.texto;
            };
            QTest::mouseClick(g.PreviewB, Qt::LeftButton);
            // Closes the generator, so that the click on the report button can return.
            QTest::keyClick(&g, Qt::Key_Escape);
        });
        QTest::mouseClick(tela.BtnRelatorio, Qt::LeftButton);
        EXPECT_TRUE(espera.executou());
        // Compares order and number as well as names, so a repeated row or one outside the filter
        // would fail.
        EXPECT_EQ(impressos, listados);
    });
}
