// The property registry's buttons that open other parts' windows, driven by
// clicks: each is there with its caption and waits disabled until its window
// is registered; those whose windows exist (the contract registry, the
// adjustment history, the fee window) open them on the property or its
// contract. Also the site button and the sales instalments' retry.
#include "TelaImoveisTeste.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/library/Instalacao.h"
#include "contracts/JanelasLocacoes.h"
#include "contracts/UCad_Locacoes.h"
#include "contracts/reajustes/UHistoricoReajuste.h"
#include "documents/RegistroGeradores.h"
#include "platform/ui/DbGrid.h"
#include "properties/JanelasImoveisComplementares.h"
#include "properties/UCad_Imoveis.h"
#include "properties/UGrupos_Imoveis.h"
#include "prospects/JanelasReservas.h"
#include "prospects/UCad_Reservas.h"
#include "prospects/UCad_Visitas.h"
#include "prospects/UProposta.h"
#include "sales/JanelasVendas.h"
#include "sales/UCad_Vendas.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using ds::DataSetState;

namespace janelas_imoveis_teste {

// A window of another part as its registration would give it: a dialog
// with the labels the registry fills, closed at once when shown.
class JanelaSubstituta : public QDialog
{
public:
    // Both labels must exist under these exact object names before the window is shown. Whoever
    // opens the window finds them by name to fill them in, and showEvent dereferences both lookups
    // without a null check.
    explicit JanelaSubstituta(QWidget *dono)
        : QDialog(dono)
    {
        (new QLabel(this))->setObjectName(QStringLiteral("LblTitulo"));
        (new QLabel(this))->setObjectName(QStringLiteral("LblLocacao"));
    }
    // One list shared by all instances and by every test in the process, so a test that compares
    // it has to clear it first. It outlives the windows, which is why it can be read after they
    // have closed.
    static inline QStringList vistas;

protected:
    // Each showing adds one line of four parts joined by " | ": the window title, LblTitulo,
    // LblLocacao and the dynamic property "endereco". A property nobody set reads as empty text,
    // so the line then ends in the separator. The values are taken at show time, so an opener has
    // to fill the labels before showing the window.
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        vistas << windowTitle() + QStringLiteral(" | ") + findChild<QLabel *>(QStringLiteral("LblTitulo"))->text() + QStringLiteral(" | ")
                      + findChild<QLabel *>(QStringLiteral("LblLocacao"))->text() + QStringLiteral(" | ") + property("endereco").toString();
        // The accept is queued because exec() shows the dialog before it starts its own event
        // loop. Accepting directly here would come too early to end that loop, and the click that
        // opened the dialog would never return.
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }
};

// Fixture that adds a small database and a replacement action executor to the property screen's
// own fixture. A button either opens a registered dialog itself or runs an action. In the second
// case the executor notes the action in acoes, finds its class in classes, creates the window
// through the registry and keeps it in abertas, where aberta finds it for the test.
class JanelasImoveis : public TelaImoveisTeste
{
protected:
    // The two properties are deliberate opposites. Property 1 has status 'L', site situation 'P',
    // rent 1500 and the one contract, number 7. Property 2 has status 'D', site situation 'N',
    // rent 900 and no contract. The rows go from cities and clients to properties and contracts,
    // so each refers only to rows already written.
    JanelasImoveis()
        : TelaImoveisTeste({
              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
              "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (20, 'Inquilino', 'N')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
              "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, IM_EXCLUIDO, "
              "IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, IM_DATACADASTRO, IM_VALORESPLOCACAO, IM_SITESITUACAO, IM_VALORVENDAALTDATA, IM_ATIVO) "
              "values (1, 'Rua das Flores, 10', 1, 1, '80000000', 'AP', 1, 'N', 'S', 'L', 'D', '2026-01-01', 1500, 'P', '2026-02-01', 'S')",
              "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, IM_EXCLUIDO, "
              "IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, IM_DATACADASTRO, IM_VALORESPLOCACAO, IM_SITESITUACAO, IM_ATIVO) "
              "values (2, 'Rua Dois, 20', 1, 1, '80000000', 'AP', 1, 'N', 'S', 'D', 'D', '2026-01-01', 900, 'N', 'S')",
              "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_ATIVA, LO_VALOR, LO_DATAINICIOLOCACAO, "
              "LO_DATAINICIOCONTR, LO_DATAFIMCONTR, LO_DATALOCACAO) values (7, 1, 20, 'N', 'S', 1500, '2025-01-10', '2025-01-10', "
              "'2026-01-09', '2025-01-10')",
          })
    {
        // The main window's executor: the action's window, one per class, shown.
        ExecucaoAcoes::DefinirExecutor([this](const QString &acao, bool) {
            // Noted before any lookup, so a test sees the action even when no window comes of it.
            acoes << acao;
            const QString classe = classes.value(acao);
            // An open window of the class is raised instead of a second one being built, so a
            // second "Reservar" works in the registry opened by the first. Entries whose window
            // has been destroyed are null and are skipped.
            for (QWidget *w : std::as_const(abertas))
                if (w && w->inherits(classe.toLatin1().constData())) {
                    w->raise();
                    return;
                }
            // An action missing from the map gives an empty class name. With no factory for the
            // class the executor returns quietly, and only the entry in acoes remains.
            const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
            if (!fabrica)
                return;
            // The window gets no owner, so nothing destroys it along with the property screen.
            // That is why it can still be inspected after the screen's block has ended, and why it
            // has to delete itself on close.
            QWidget *w = fabrica(nullptr);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
            abertas << w;
        });
    }

    // The order matters. The windows are closed while the base fixture's data modules, which they
    // use, still exist. The base destructor runs only after this body.
    ~JanelasImoveis() override
    {
        for (const QPointer<QWidget> &w : std::as_const(abertas))
            if (w)
                w->close();
        // With WA_DeleteOnClose, close() only posts the deletion. Sending the deferred deletes
        // here destroys the windows now, rather than in some later event loop when the data
        // modules are already gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The executor's lambda captured this, so leaving it installed would let a later action
        // call into a destroyed fixture.
        ExecucaoAcoes::DefinirExecutor({});
    }

    // Adds the factory to the same registry that the executor reads, so a class registered here
    // can also be opened by an action.
    static void registrar(const QString &classe, RegistroJanelas::Fabrica fabrica)
    {
        RegistroJanelas::Principal().RegistrarJanela(classe, std::move(fabrica));
    }

    // Goes through the screen's own search box and button, so the property is loaded as it would
    // be for a user, with the button states that follow from it.
    static void pesquisar(TFrm_Cad_Imoveis &t, const QString &codigo)
    {
        t.EdtPesquisa->setText(codigo);
        t.BtnExecutaPesquisa->click();
    }

    // Matches by Qt class name through inherits, which also accepts derived classes. It returns
    // null when no live window matches, so callers assert on the result before using it.
    QWidget *aberta(const char *classe) const
    {
        for (const QPointer<QWidget> &w : abertas)
            if (w && w->inherits(classe))
                return w;
        return nullptr;
    }

    // Every action run, in order and never cleared during a test. Comparing the whole list
    // therefore also proves that nothing else was run before.
    QStringList acoes;
    // Guarded pointers, because the windows delete themselves on close. An entry turns null then
    // instead of dangling, and the null entries stay in the list.
    QList<QPointer<QWidget>> abertas;
    // Action name to the class name it opens. A button that runs an action opens nothing in these
    // tests until its pair is here and the class is registered.
    const QHash<QString, QString> classes{{QStringLiteral("Cad_Locacoes"), QStringLiteral("TFrm_Cad_Locacoes")},
                                          {QStringLiteral("Cad_Vendas"), QStringLiteral("TFrm_Cad_Vendas")},
                                          {QStringLiteral("Cad_Reservas"), QStringLiteral("TFrm_Cad_Reservas")},
                                          {QStringLiteral("Cad_Visitas"), QStringLiteral("TFrm_Cad_Visitas")},
                                          {QStringLiteral("Op_ReajusteHistorico"), QStringLiteral("TFrm_ReajusteHistorico")},
                                          {QStringLiteral("Op_ImoveisPublicacao"), QStringLiteral("TFrm_IntegracaoSiteTodos")}};
};

} // namespace janelas_imoveis_teste
using namespace janelas_imoveis_teste;

// Every button of another part's window is there with its caption, and
// waits disabled until that window is registered.
TEST_F(JanelasImoveis, BotoesDeOutrasJanelasEsperamSeuRegistro)
{
    struct Caso
    {
        const char *botao, *titulo, *classe;
    };
    // A null caption means the text is not compared, as for BtnRelatorio. Several buttons share a
    // class: TFrm_Cad_Reservas, for instance, serves BtnReserva, BtnCadReserva and SpeedButton2,
    // so one registration has to enable all three.
    const Caso casos[] = {
        {"BtnFiltrarEspecial", "Fi&ltrar", "TFrm_FiltroImoveisEspecial"},
        {"BtnRelatorio", nullptr, "TFrm_GeradorRelatorios"},
        {"BtnDocumentos", "&Documentos", "TFrm_Documentos"},
        {"BtnGrupos", "&Grupos", "TFrm_Grupos_Imoveis"},
        {"BtnReajustes", "&Reajustes", "TFrm_ReajusteHistorico"},
        {"BtnRecebimentos", "Rece&bimentos", "TFrm_EstornaQuitacaoLocatario"},
        {"BtnPagamentos", "&Pagamentos", "TFrm_EstornaQuitacaoProprietario"},
        {"SpeedButton10", "Integração", "TFrm_IntegracaoSiteTodos"},
        {"BtnRelacao", "&Relação", "TFrm_FiltroImoveis"},
        {"BtnProposta", "Propostas", "TFrm_Proposta"},
        {"BtnPagamentos1", "Histórico", "TFrm_EstornaQuitacaoImovel"},
        {"BtnTaxa", "Taxas", "TFrm_MostraTaxas"},
        {"BtnHistorico", "Ver Histórico", "TFrmImoveisAltValor"},
        {"SpeedButton1", "Ver Histórico", "TFrmImoveisAltValor"},
        {"BtnLocacao", "Consultar locação", "TFrm_Cad_Locacoes"},
        {"BtnCadLocacao", "Locar", "TFrm_Cad_Locacoes"},
        {"BtnVenda", "Consultar venda", "TFrm_Cad_Vendas"},
        {"BtnCadVendas", "Vender", "TFrm_Cad_Vendas"},
        {"BtnReserva", "Consultar reserva", "TFrm_Cad_Reservas"},
        {"BtnCadReserva", "Reservar", "TFrm_Cad_Reservas"},
        {"SpeedButton2", "Efetuar outra reserva", "TFrm_Cad_Reservas"},
        {"BtnVisita", "Consultar visita", "TFrm_Cad_Visitas"},
        {"BtnCadVisita", "Visitar", "TFrm_Cad_Visitas"},
        {"SpeedButton3", "Efetuar outra visita", "TFrm_Cad_Visitas"},
    };
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("1"));
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.botao);
            // Looked up by object name so that one loop can cover them all. The assertion leaves
            // only this lambda when a button is missing, and the rest of the test body still runs.
            auto *b = t.findChild<QPushButton *>(QString::fromLatin1(c.botao));
            ASSERT_NE(b, nullptr);
            if (c.titulo) {
                EXPECT_EQ(b->text(), QString::fromUtf8(c.titulo));
            }
            // This pass has to come before the registrations below, as it shows the state with a
            // property already loaded and only the window lacking.
            EXPECT_FALSE(b->isEnabled());
        }
        // The documents also wait for the property documents' generator.
        RegistrarGerador(QStringLiteral("I"), [](const ContextoDocumento &, const ds::DataSet &) {});
        // Takes the generator out again on every way out of the block, including an assertion that
        // returns early, so that it does not stay behind for other tests.
        const auto semGerador = qScopeGuard([] { RemoverGerador(QStringLiteral("I")); });
        // The screen is already open and loaded at this point, so the next loop shows that the
        // buttons follow a registration without a new search. Classes that occur in several rows
        // are simply registered again.
        for (const Caso &c : casos)
            registrar(QString::fromLatin1(c.classe), [](QWidget *dono) -> QWidget * { return new JanelaSubstituta(dono); });
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.botao);
            EXPECT_TRUE(t.findChild<QPushButton *>(QString::fromLatin1(c.botao))->isEnabled());
        }
        // The window stays registered while the generator goes. Registering the window once more
        // gives the button an occasion to be judged again, and it must now be disabled because one
        // of its two conditions is missing.
        RemoverGerador(QStringLiteral("I"));
        registrar(QStringLiteral("TFrm_Documentos"), [](QWidget *dono) -> QWidget * { return new JanelaSubstituta(dono); });
        EXPECT_FALSE(t.BtnDocumentos->isEnabled());
        // Both conditions are put back so that the pictures captured next show the documents
        // button enabled.
        RegistrarGerador(QStringLiteral("I"), [](const ContextoDocumento &, const ds::DataSet &) {});
        registrar(QStringLiteral("TFrm_Documentos"), [](QWidget *dono) -> QWidget * { return new JanelaSubstituta(dono); });
        capturar(t, "cadastro-lista-botoes");
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSLocacoes")));
        capturar(t, "cadastro-locacoes");
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        t.pageControl2->setCurrentWidget(t.TabSheet1);
        capturar(t, "cadastro-publicacao");
        // A property without contracts has no contract history to show.
        pesquisar(t, QStringLiteral("2"));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSLocacoes")));
        // Their windows are all registered by now, so what disables them here is the data: the
        // only contract, number 7, belongs to property 1.
        for (QPushButton *b : {t.BtnReajustes, t.BtnRecebimentos, t.BtnPagamentos})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(t.BtnHistorico->isEnabled()) << "no value change recorded";
    });
}

// Groups open the window registered under its class, on the property; the
// map opens in the desktop's browser on the property's address.
TEST_F(JanelasImoveis, GruposEMapaDoImovel)
{
    // The list is static and may hold lines from windows shown by an earlier test.
    JanelaSubstituta::vistas.clear();
    registrar(QStringLiteral("TFrm_Grupos_Imoveis"), [](QWidget *dono) -> QWidget * { return new JanelaSubstituta(dono); });
    // Created before the clicks so that the map's address is recorded here, and kept outside the
    // block so that it can be checked after the screen has closed.
    GravadorAreaTrabalho area;
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("1"));
        QTest::mouseClick(t.BtnGrupos, Qt::LeftButton);
        ASSERT_TRUE(t.BtnMapas->isEnabled());
        QTest::mouseClick(t.BtnMapas, Qt::LeftButton);
    });
    // The exact list also proves that the dialog was shown once. The two blanks before the first
    // separator are the title's own trailing blank plus the separator's, and the line ends in a
    // separator because Groups sets no "endereco".
    EXPECT_EQ(JanelaSubstituta::vistas,
              QStringList{QStringLiteral("Grupos de Imóveis - Cadastro  | Cadastro de Grupos dos Imóveis | Rua das Flores, 10 | ")});
    ASSERT_EQ(area.abertos.size(), 1);
    // The query value is compared fully decoded, so the check does not depend on how blanks and
    // commas were escaped. It is the address, city, state and postal code joined by commas; the
    // first comma belongs to the address itself.
    EXPECT_EQ(QUrlQuery(area.abertos.first()).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("Rua das Flores, 10,Curitiba,PR,80000000"));
}

// The groups dialog as the properties library registers it, on the property.
TEST_F(JanelasImoveis, GruposPelaJanelaRegistrada)
{
    RegistrarJanelasImoveisComplementares(RegistroJanelas::Principal(), [this] { return &m.dm; });
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("1"));
        ASSERT_TRUE(t.BtnGrupos->isEnabled());
        // Has to exist before the click, because the click does not return while the modal dialog
        // is open. The function runs on the dialog in the meantime, and its last step closes it so
        // that the click can finish.
        EsperaModal<TFrm_Grupos_Imoveis> grupos([](TFrm_Grupos_Imoveis &g) {
            EXPECT_EQ(g.windowTitle(), QStringLiteral("Grupos de Imóveis - Cadastro "));
            EXPECT_EQ(g.LblTitulo->text(), QStringLiteral("Cadastro de Grupos dos Imóveis"));
            EXPECT_EQ(g.LblLocacao->text(), QStringLiteral("Rua das Flores, 10"));
            g.BtnFechar->click();
        });
        QTest::mouseClick(t.BtnGrupos, Qt::LeftButton);
        // Without this the checks inside the function could be skipped unnoticed, for instance if
        // the dialog never opened.
        EXPECT_TRUE(grupos.executou());
    });
}

// "Integração" runs the bulk marking's action, which opens its registered window.
TEST_F(JanelasImoveis, IntegracaoPelaJanelaRegistrada)
{
    RegistrarJanelasImoveisComplementares(RegistroJanelas::Principal(), [this] { return &m.dm; });
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("1"));
        ASSERT_TRUE(t.SpeedButton10->isEnabled());
        t.SpeedButton10->click();
    });
    // Read after the screen's block: the action list belongs to the fixture, and the window opened
    // by the executor has no owner, so both are still there.
    EXPECT_EQ(acoes, QStringList{QStringLiteral("Op_ImoveisPublicacao")});
    EXPECT_NE(aberta("TFrm_IntegracaoSiteTodos"), nullptr);
}

// "Consultar locação" opens the contract registry on the property's running
// contract; "&Reajustes" the adjustment history on it.
TEST_F(JanelasImoveis, LocacaoEReajustesAbremNoContratoDoImovel)
{
    RegistrarJanelasLocacoes(RegistroJanelas::Principal(), [this] { return ModulosLocacoes{&m.dm, nullptr}; });
    // Registered by hand and given m.dm by reference, so the history and the contract registry
    // work on the same data module.
    registrar(QStringLiteral("TFrm_ReajusteHistorico"), [this](QWidget *dono) -> QWidget * { return new TFrm_ReajusteHistorico(dono, m.dm); });
    // Written before the search, so that whatever the screen reads for property 1 already finds an
    // adjustment on contract 7.
    m.executar(QStringLiteral("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO) values (1, 7)"));
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("1"));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSLocacoes")));
        ASSERT_TRUE(t.BtnLocacao->isVisible());
        ASSERT_TRUE(t.BtnLocacao->isEnabled());
        QTest::mouseClick(t.BtnLocacao, Qt::LeftButton);
        EXPECT_EQ(acoes, QStringList{QStringLiteral("Cad_Locacoes")});
        auto *locacoes = qobject_cast<TFrm_Cad_Locacoes *>(aberta("TFrm_Cad_Locacoes"));
        ASSERT_NE(locacoes, nullptr);
        // The contract's code is 7 and the property's is 1, so this tells a search for the
        // contract from a search for the property.
        EXPECT_EQ(locacoes->EdtPesquisa->text(), QStringLiteral("7"));
        // Asserted before the field is read: a single record with the right code means the
        // registry stands on the contract and lists no other.
        ASSERT_EQ(m.dm.cds_locacoes.recordCount(), 1);
        EXPECT_EQ(m.dm.cds_locacoes.field(QStringLiteral("LO_CODIGO")).asInteger(), 7);

        // The contract registry was opened on top, so the property screen is made the active
        // window again before its next button is clicked.
        t.activateWindow();
        ASSERT_TRUE(t.BtnReajustes->isEnabled());
        QTest::mouseClick(t.BtnReajustes, Qt::LeftButton);
        EXPECT_EQ(acoes.last(), QStringLiteral("Op_ReajusteHistorico"));
        auto *historico = qobject_cast<TFrm_ReajusteHistorico *>(aberta("TFrm_ReajusteHistorico"));
        ASSERT_NE(historico, nullptr);
        // The history takes its contract from the property screen: 7 is the row under TSLocacoes
        // for property 1.
        EXPECT_EQ(historico->locacao(), 7);
    });
}

// "Locar" on a free property offered for rent: after the yes a new contract
// begins in the contract registry, on the property, with its rent.
TEST_F(JanelasImoveis, LocarComecaUmContratoNoImovel)
{
    RegistrarJanelasLocacoes(RegistroJanelas::Principal(), [this] { return ModulosLocacoes{&m.dm, nullptr}; });
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("2"));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSLocacoes")));
        ASSERT_TRUE(t.BtnCadLocacao->isVisible());
        // The answer has to be set before the click, because the question is asked and answered
        // while the click is still being handled.
        dialogos.responder(Dialogos::Nao);
        QTest::mouseClick(t.BtnCadLocacao, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente locar este Imóvel?"));
        // Has to be checked before the second click, as acoes only grows. After a "no" the
        // contract registry must not even be asked for.
        EXPECT_TRUE(acoes.isEmpty());
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(t.BtnCadLocacao, Qt::LeftButton);
        // A single entry after two clicks shows that only the confirmed one ran the action.
        ASSERT_EQ(acoes, QStringList{QStringLiteral("Cad_Locacoes")});
        ds::ClientDataSet &lo = m.dm.cds_locacoes;
        // The new record is already open in the data module that the property screen and the
        // contract registry share, so it can be checked here without reaching into the registry's
        // window.
        ASSERT_EQ(lo.state(), DataSetState::Insert);
        EXPECT_EQ(lo.field(QStringLiteral("LO_IMOVEL")).asInteger(), 2);
        EXPECT_EQ(lo.field(QStringLiteral("IM_ENDERECO")).asString(), QStringLiteral("Rua Dois, 20"));
        // 900 is the IM_VALORESPLOCACAO of property 2. Property 1 has 1500, so a value taken from
        // the wrong property would show.
        EXPECT_EQ(lo.field(QStringLiteral("LO_VALOR")).asCurrency(), Currency::fromInt(900)) << "the property's values came with it";
        // Drops the unsaved contract, so that the windows close later without a record still being
        // inserted.
        lo.cancel();
    });
}

// "Reservar" begins a reservation of the property in the reservation
// registry, at the end of its queue; "Consultar reserva" lists the
// property's reservations there, "Efetuar outra reserva" begins another.
TEST_F(JanelasImoveis, ReservarComecaUmaReservaNoImovel)
{
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    // The data module calls this hook to recalculate a property's status. Here it does nothing, so
    // saving the reservation below leaves that calculation out of the test.
    m.dm.AtualizarStatusImovel = [](int) {};
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("2"));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSReservas")));
        ASSERT_TRUE(t.BtnCadReserva->isEnabled());
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(t.BtnCadReserva, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente efetuar reserva deste Imóvel?"));
        ASSERT_EQ(acoes, QStringList{QStringLiteral("Cad_Reservas")});
        ds::ClientDataSet &re = m.dm.cds_reservas;
        ASSERT_EQ(re.state(), DataSetState::Insert);
        EXPECT_EQ(re.field(QStringLiteral("RE_IMOVEL")).asInteger(), 2);
        EXPECT_EQ(re.field(QStringLiteral("IM_ENDERECO")).asString(), QStringLiteral("Rua Dois, 20"));
        // No reservation is seeded, so the first one for property 2 gets place 1.
        EXPECT_EQ(re.field(QStringLiteral("RE_PRIORIDADE")).asInteger(), 1);
        re.field(QStringLiteral("RE_NOME")).setValue(QStringLiteral("ANA"));
        // Saved on purpose, unlike the contract in the rental test: the filter and the next place
        // in the queue both need a reservation that exists.
        re.post();
        ASSERT_EQ(re.state(), DataSetState::Browse);

        t.activateWindow();
        auto *consultar = t.findChild<QPushButton *>(QStringLiteral("BtnReserva"));
        QTest::mouseClick(consultar, Qt::LeftButton);
        auto *reservas = qobject_cast<TFrm_Cad_Reservas *>(aberta("TFrm_Cad_Reservas"));
        ASSERT_NE(reservas, nullptr);
        // The filter names the property and not the reservation, so the registry lists whatever is
        // reserved on property 2, which is the one record just saved.
        EXPECT_EQ(reservas->lblFiltro->text(), QStringLiteral("Código do Imóvel igual a 2"));
        EXPECT_EQ(re.recordCount(), 1);

        t.activateWindow();
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(t.findChild<QPushButton *>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
        ASSERT_EQ(re.state(), DataSetState::Insert);
        // One saved reservation holds place 1, so the next one gets 2. The registry window is
        // already open and the executor raises it, which means the new record starts in the same
        // dataset.
        EXPECT_EQ(re.field(QStringLiteral("RE_PRIORIDADE")).asInteger(), 2) << "after the one saved";
        re.cancel();
    });
}

// "Visitar" begins a visit of the property in the visit registry; "Consultar
// visita" lists the property's visits there, "Efetuar outra visita" begins
// another.
TEST_F(JanelasImoveis, VisitarComecaUmaVisitaNoImovel)
{
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    int statusRecalculado = 0;
    // Counts the calls instead of recalculating, so the test can tell whether saving a visit
    // touches the status. It is installed before the screen opens, so no call is missed.
    m.dm.AtualizarStatusImovel = [&statusRecalculado](int) { ++statusRecalculado; };
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("2"));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSVisitas")));
        ASSERT_TRUE(t.BtnCadVisita->isEnabled());
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(t.BtnCadVisita, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente registrar visita a este Imóvel?"));
        ASSERT_EQ(acoes, QStringList{QStringLiteral("Cad_Visitas")});
        ds::ClientDataSet &vs = m.dm.cds_visitas;
        ASSERT_EQ(vs.state(), DataSetState::Insert);
        EXPECT_EQ(vs.field(QStringLiteral("VS_IMOVEL")).asInteger(), 2);
        EXPECT_EQ(vs.field(QStringLiteral("IM_ENDERECO")).asString(), QStringLiteral("Rua Dois, 20"));
        // The visit also brings the owner's name, read through the property: client 1 owns both
        // seeded properties.
        EXPECT_EQ(vs.field(QStringLiteral("CL_NOME")).asString(), QStringLiteral("Dono Um"));
        vs.field(QStringLiteral("VS_NOME")).setValue(QStringLiteral("ANA"));
        vs.post();
        ASSERT_EQ(vs.state(), DataSetState::Browse);
        // Checked right after the post, which is the step that could have triggered the
        // recalculation.
        EXPECT_EQ(statusRecalculado, 0) << "a visit leaves the property's status";

        t.activateWindow();
        QTest::mouseClick(t.BtnVisita, Qt::LeftButton);
        auto *visitas = qobject_cast<TFrm_Cad_Visitas *>(aberta("TFrm_Cad_Visitas"));
        ASSERT_NE(visitas, nullptr);
        EXPECT_EQ(visitas->lblFiltro->text(), QStringLiteral("Código do Imóvel igual a 2"));
        // Only the visit just saved exists, so one record shows both that it was stored and that
        // the filter finds it.
        EXPECT_EQ(vs.recordCount(), 1);

        t.activateWindow();
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(t.findChild<QPushButton *>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        ASSERT_EQ(vs.state(), DataSetState::Insert);
        EXPECT_EQ(vs.field(QStringLiteral("VS_IMOVEL")).asInteger(), 2);
        // Abandons the second visit, whose name was never filled in.
        vs.cancel();
    });
}

// "Propostas" opens the proposal window for the property: a new proposal
// takes it; a double click on the proposals tab opens the one clicked.
TEST_F(JanelasImoveis, PropostaAbreAJanelaDePropostasDoImovel)
{
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    // The interested party has to exist beforehand, because its code 5 is typed into the proposal
    // further down.
    m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (5, 'PEDRO')"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("2"));
        QWidget *pagina = t.PaginasRelacionadas.value(QStringLiteral("TsPropostas"));
        t.PageControl1->setCurrentWidget(pagina);
        ASSERT_TRUE(t.BtnProposta->isEnabled());
        // Plays the whole proposal inside the modal window: new record, interested party, save,
        // close. The property is checked right after "new", before anything is typed, so it can
        // only have come from the screen.
        EsperaModal<TFrm_Proposta> nova([&](TFrm_Proposta &p) {
            QTest::mouseClick(p.NavNova, Qt::LeftButton);
            EXPECT_EQ(m.dm.cds_ImovelPropostas.field(QStringLiteral("IR_IMOVEL")).asInteger(), 2);
            EXPECT_EQ(p.EdtImovelEndereco->text(), QStringLiteral("Rua Dois, 20"));
            // Real key strokes followed by Tab, so that the field is left as a user would leave it
            // and any handling on leaving takes place before the save.
            p.EdtInteressado->setFocus();
            QTest::keyClicks(p.EdtInteressado, QStringLiteral("5"));
            QTest::keyClick(p.EdtInteressado, Qt::Key_Tab);
            QTest::mouseClick(p.NavGravar, Qt::LeftButton);
            p.close();
        });
        QTest::mouseClick(t.BtnProposta, Qt::LeftButton);
        ASSERT_TRUE(nova.executou());
        // Read straight from the database, so it shows that the proposal was saved and not merely
        // present in the dataset.
        EXPECT_EQ(m.ler(QStringLiteral("select IR_IMOVEL from IMOVELPROPOSTAS where IR_INTERESSADO = 5")).toInt(), 2);
        auto *grade = pagina->findChild<ds::DbGrid *>(QStringLiteral("GradeTsPropostas"));
        // The tab was already on display before the proposal existed, so its list must have been
        // refreshed when the window closed.
        ASSERT_EQ(grade->dataSource()->dataSet()->recordCount(), 1) << "the tab's list is read again";

        // Inside this block the name hides the fixture's aberta method. It starts at 0, so a
        // window that never opens fails the comparison with 1 below.
        int aberta = 0;
        EsperaModal<TFrm_Proposta> clicada([&](TFrm_Proposta &p) {
            aberta = p.DtSrc->dataSet()->field(QStringLiteral("IR_CODIGO")).asInteger();
            p.close();
        });
        // The grid's signal is emitted directly with the code column's field, which spares the
        // test from working out where the row lies on the screen.
        emit grade->cellDoubleClicked(&grade->dataSource()->dataSet()->field(QStringLiteral("IR_CODIGO")));
        EXPECT_EQ(aberta, 1);
    });
}

// "Visualiza imóvel publicado no site": only for a property the site knows,
// when the agency has a site; it opens the property's page.
TEST_F(JanelasImoveis, VisualizaImovelPublicadoNoSite)
{
    GravadorAreaTrabalho area;
    GravadorDialogos dialogos;
    // Posts the two settings and applies them to the database. It is called between screens, never
    // while one is open, so each case starts its screen with the settings already in place.
    const auto configurar = [this](const char *ftp, const char *url) {
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QStringLiteral("CF_SITEFTP")).setValue(QString::fromLatin1(ftp));
        m.dm.cds_configuracoes.field(QStringLiteral("CF_SITEURL")).setValue(QString::fromLatin1(url));
        m.dm.cds_configuracoes.post();
        m.dm.AplicarAlteracoes(m.dm.cds_configuracoes);
    };
    struct Caso
    {
        const char *imovel, *ftp, *url;
        bool habilitado;
    };
    // Each refused case changes one thing from the first: an FTP address made only of blanks
    // counts as no site, and property 2 differs from property 1 in its site situation, 'N' against
    // 'P'.
    const Caso casos[] = {
        {"1", "ftp.imobiliaria.com.br", "https://www.imobiliaria.com.br", true},
        {"1", "  ", "https://www.imobiliaria.com.br", false},
        {"2", "ftp.imobiliaria.com.br", "https://www.imobiliaria.com.br", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.imovel) + c.ftp);
        configurar(c.ftp, c.url);
        usar([&](TFrm_Cad_Imoveis &t) {
            pesquisar(t, QString::fromLatin1(c.imovel));
            t.pageControl2->setCurrentWidget(t.TabSheet1);
            EXPECT_EQ(t.BtnAbreSite->isEnabled(), c.habilitado);
            if (c.habilitado)
                QTest::mouseClick(t.BtnAbreSite, Qt::LeftButton);
        });
    }
    // Counted over all three cases: only the first is enabled and clicked, so exactly one page may
    // have been opened.
    ASSERT_EQ(area.abertos.size(), 1);
    // The page is the configured address followed by list.php, with the property's code padded to
    // four digits: 1 becomes 0001.
    EXPECT_EQ(area.abertos.first().toString(), QStringLiteral("https://www.imobiliaria.com.br/list.php?codigo=0001"));
    // No address set: the agency is told, nothing opens.
    configurar("ftp.imobiliaria.com.br", "");
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("1"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(t.BtnAbreSite, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O endereço do site da imobiliária não está configurado."));
    });
    // Still the one page from the cases above, so this last click opened nothing.
    EXPECT_EQ(area.abertos.size(), 1);
}

// A sale whose stale receivable link cannot be cleared (the database
// refuses the update): the instalment list is read again, nothing is shown,
// the page stays usable and the link stays as the database holds it.
TEST_F(JanelasImoveis, ParcelasDaVendaLidasDeNovoQuandoALimpezaFalha)
{
    // The order matters: the sale goes in first, the exception must exist before the trigger that
    // raises it, and from then on every update of VENDAS fails. The sale points to receivable 99,
    // which has no row, so the screen has a stale link to clear.
    for (const char *sql : {
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_IMOVELPROPRIO, VE_CODCONTARECEBER) values (5, 2, 'S', 99)",
             "create exception E_VENDA_TRAVADA 'venda travada'",
             "create trigger T_VENDA_TRAVADA for VENDAS before update as begin exception E_VENDA_TRAVADA; end",
         })
        m.executar(QString::fromUtf8(sql));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("2"));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSVendas")));
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        // An open dataset is the sign that the list was read again; a failure that stopped halfway
        // would have left it closed.
        EXPECT_TRUE(dm2.cds_VendascontasreceberParc->isActive()) << "read again after the failure";
        EXPECT_FALSE(t.PnlParcelas->isVisible());
    });
    // The refused update must leave 99 in the table. It is read from the database after the screen
    // has closed, so a value changed only in memory would not count.
    EXPECT_EQ(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 5")).toInt(), 99);
}

// The title buttons append the district's name, or the condominium's (the
// development's without one); a consult-only user changes nothing.
TEST_F(JanelasImoveis, BotoesDoTituloAcrescentamBairroOuCondominio)
{
    m.executar(QStringLiteral("insert into EMPREEND (EM_CODIGO, EM_NOME) values (4, 'Parque Verde')"));
    // The title ends in a blank on purpose, which makes it visible below that the buttons add no
    // separator of their own.
    m.executar(QStringLiteral("update IMOVEIS set IM_TITULO = 'Apto ', IM_EMPREENDIMENTO = 4 where IM_CODIGO = 1"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("2"));
        t.pageControl2->setCurrentWidget(t.TabSheet1);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(t.BtnCopia2, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Imóvel não está vinculado a um condomínio!"));
        // The refusal must not put the property into editing, or the next search would start with
        // a pending change.
        EXPECT_EQ(t.DtSrc->dataSet()->state(), DataSetState::Browse);
        pesquisar(t, QStringLiteral("1"));
        t.pageControl2->setCurrentWidget(t.TabSheet1);
        QTest::mouseClick(t.BtnCopia, Qt::LeftButton);
        QTest::mouseClick(t.BtnCopia2, Qt::LeftButton);
        // Three parts in the order of the clicks: "Apto " as stored, "Centro" from the district,
        // then "Parque Verde" from the development, since no condominium is set. The last two run
        // together because nothing is put between them.
        EXPECT_EQ(t.EdtTitulo->text(), QStringLiteral("Apto CentroParque Verde"));
        // The title buttons change only the record being edited, so it has to be saved before the
        // table is read below.
        t.BtnGravar->click();
    });
    EXPECT_EQ(ler(QStringLiteral("select IM_TITULO from IMOVEIS where IM_CODIGO = 1")).toString(), QStringLiteral("Apto CentroParque Verde"));
    // Changed between two screens, so that the second one opens with the consult-only right.
    direitos.insert(QStringLiteral("US_CADIMOVEIS"), QStringLiteral("C"));
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("1"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(t.BtnCopia, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Seu acesso a este cadastro é somente para consulta."));
        EXPECT_EQ(t.DtSrc->dataSet()->state(), DataSetState::Browse);
    });
}

// The label decides the form of the text. A "/" goes directly before the value, as in "/12"; any
// other label gives a comma, the label, a blank and the value, as in ", Bloco B". A value made
// only of blanks gives nothing, whatever the label. Without a label both blanks stay, hence the
// two in ",  3".
TEST(ComplementoTexto, PartesDoTextoDaVistoria)
{
    EXPECT_EQ(TFrm_Cad_Imoveis::ComplementoTexto(QStringLiteral("  "), QStringLiteral("Bloco")), QString());
    EXPECT_EQ(TFrm_Cad_Imoveis::ComplementoTexto(QStringLiteral("12"), QStringLiteral("/")), QStringLiteral("/12"));
    EXPECT_EQ(TFrm_Cad_Imoveis::ComplementoTexto(QStringLiteral("B"), QStringLiteral("Bloco")), QStringLiteral(", Bloco B"));
    EXPECT_EQ(TFrm_Cad_Imoveis::ComplementoTexto(QStringLiteral("3"), QString()), QStringLiteral(",  3"));
}

// On the publication page the arrow keys scroll it by 15 pixels, wherever
// the focus is; on another page they do not.
TEST_F(JanelasImoveis, SetasRolamAPaginaDePublicacao)
{
    usar([&](TFrm_Cad_Imoveis &t) {
        // Made small so that the publication page does not fit and its scroll bar gets a range.
        t.resize(800, 460);
        pesquisar(t, QStringLiteral("1"));
        t.pageControl2->setCurrentWidget(t.TabSheet1);
        // Lets the layout settle after the page change; the scroll bar's maximum is not reliable
        // before that.
        QApplication::processEvents();
        QScrollBar *vertical = t.sbPublicacaoSite->verticalScrollBar();
        // Two steps of 15 must fit within the range, or the value 30 expected below would be cut
        // off at the maximum.
        ASSERT_GT(vertical->maximum(), 30);
        // The focus is in a text field, which would normally receive the arrow keys itself, so the
        // page has to get them from there.
        t.EdtTitulo->setFocus();
        QTest::keyClick(t.EdtTitulo, Qt::Key_Down);
        QTest::keyClick(t.EdtTitulo, Qt::Key_Down);
        EXPECT_EQ(vertical->value(), 30);
        QTest::keyClick(t.EdtTitulo, Qt::Key_Up);
        EXPECT_EQ(vertical->value(), 15);
        t.pageControl2->setCurrentWidget(t.TSGeral);
        QTest::keyClick(t.EdtEndereco, Qt::Key_Down);
        // Unchanged from the last scroll: with another page in front, the key must not move the
        // hidden publication page.
        EXPECT_EQ(vertical->value(), 15);
    });
}

// "Vender" begins a sale of the property in the sales registry, which the
// sales library registers: the property's code, price and owner come with it.
TEST_F(JanelasImoveis, VenderAbreOCadastroDeVendasNoImovel)
{
    // The seed does not offer property 2 for sale and gives it no sale price, so both are set
    // before the screen reads it.
    m.executar(QStringLiteral("update IMOVEIS set IM_OFERTA_VENDA = 'S', IM_VALORESPVENDA = 300000 where IM_CODIGO = 2"));
    RegistrarJanelasVendas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    // The sales registry has a right of its own, granted before the screen opens.
    direitos.insert(QStringLiteral("US_CADVENDAS"), QStringLiteral("S"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Sim);
    usar([&](TFrm_Cad_Imoveis &t) {
        pesquisar(t, QStringLiteral("2"));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSVendas")));
        ASSERT_TRUE(t.BtnCadVendas->isEnabled());
        QTest::mouseClick(t.BtnCadVendas, Qt::LeftButton);
        auto *vendas = qobject_cast<TFrm_Cad_Vendas *>(aberta("TFrm_Cad_Vendas"));
        ASSERT_NE(vendas, nullptr);
        // The sales registry's records are reached through its controller, not through m.dm as in
        // the rental test, so the window itself is needed first.
        ds::DataSet &d = vendas->controle().dados();
        EXPECT_EQ(d.state(), DataSetState::Insert);
        EXPECT_EQ(d.field(QStringLiteral("VE_IMOVEL")).asInteger(), 2);
        EXPECT_EQ(d.field(QStringLiteral("VE_VALORTOTAL")).asCurrency(), Currency::fromInt(300000));
        // CL_NOME_1 is the field holding the owner's name in the sale: client 1, who owns property
        // 2.
        EXPECT_EQ(d.field(QStringLiteral("CL_NOME_1")).asString(), QStringLiteral("Dono Um"));
        // Drops the unsaved sale before the fixture closes the window.
        d.cancel();
    });
    EXPECT_EQ(acoes, QStringList{QStringLiteral("Cad_Vendas")});
}
