// Running the main window's actions: rights, registered windows, one MDI
// child per class, pick mode, modal windows and the window arrangements.
#include "ArquivoTeste.h"
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "JanelaAcoesTeste.h"
#include "common/library/ExecucaoAcoes.h"
#include "platform/core/Relogio.h"
#include "platform/log/Diagnostico.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace acoesprincipal_teste {

// The refusal text is compared whole, so a test that expects it also proves that no other dialog
// came up.
const QString Recusa = QStringLiteral("Desculpe, você não possui acesso a esta tela.");

// The rights that hide main-window actions and the actions each one hides,
// with the buttons that carry a name of their own.
const QList<std::pair<const char *, QStringList>> acoesPorDireito = {
    {"US_CADCLIENTES", {"Cad_Clientes"}},
    {"US_CADLOCACOES", {"Cad_Locacoes"}},
    {"US_CADIMOVEIS", {"Cad_Imoveis"}},
    {"US_CADINTERESSADOS", {"Cad_Interessados"}},
    {"US_CADCIDADES", {"Cad_Cidades"}},
    {"US_CADESTADOS", {"Cad_Estados"}},
    {"US_CADBAIRROS", {"Cad_Bairros"}},
    {"US_CADCORRETORES", {"Cad_Corretores"}},
    {"US_CADUSUARIOS", {"Cad_Usuarios"}},
    {"US_CADVENDAS", {"Cad_Vendas"}},
    {"US_CADINDICES", {"Cad_Indices"}},
    {"US_CADBANCOS", {"Cad_Bancos"}},
    {"US_CADGRUPOS", {"Cad_GrupoLancamentos"}},
    {"US_CADMODVISTORIAS", {"Cad_VistoriaModelo"}},
    {"US_CADGRUPOIMOVEIS", {"Cad_GrupoImoveis"}},
    {"US_CADADMINISTRADORAS", {"Cad_Administradoras"}},
    {"US_CADCONDOMINIOS", {"Cad_Condominios"}},
    {"US_CADEMPREENDIMENTOS", {"Cad_Empreendimentos"}},
    {"US_CADRESERVAS", {"Cad_Reservas"}},
    {"US_CADVISITAS", {"Cad_Visitas"}},
    {"US_CADGRUPOLOC", {"Cad_GrupoLocacoes"}},
    {"US_CADDOCUMENTOS", {"Cad_Documentos"}},
    {"US_CADAGENCIAS", {"Cad_Agencias"}},
    {"US_CADGRUPOCLIENTES", {"Cad_GrupoClientes"}},
    {"US_CADFORNECEDORES", {"Cad_Fornecedores"}},
    {"US_CADVEICULOS", {"Cad_Veiculos"}},
    {"US_CADTIPOCONTATO", {"Cad_TiposContato"}},
    {"US_CAD_SUBTIPOIMOVEIS", {"Cad_Subtipo"}},
    {"US_CADNFSE", {"NFSe"}},
    {"US_CADNFSESERVICOS", {"Cad_NFSEServicos"}},
    {"US_CAD_TIPOIMOVEIS", {"Cad_TipoImoveis"}},
    {"US_CADIMOVEISPROPOSTAS", {"Cad_Propostas"}},
    {"US_OPLANCLOCATARIOS", {"LancamentoLocatario"}},
    {"US_OPLANCPROPRIETARIOS", {"LancamentoPropietario", "TBLancProp"}},
    {"US_OPLANCPROGR", {"Op_LancamentoProgramado"}},
    {"US_OPRECIBOSLOCATARIO", {}},
    {"US_OPRECIBOSPROPRIETARIO", {}},
    {"US_OPREAJUSTES", {"Op_Reajuste"}},
    {"US_OPHISTREAJUSTES", {"Op_ReajusteHistorico"}},
    {"US_OPCOBBANCO", {"Op_CobrancaBancaria"}},
    {"US_CAIXA", {"Cad_Caixa", "ConsultaSaldoCaixa"}},
    {"US_CADCONTASRECEBER", {"FiContasReceber", "FiSituacaoReceber"}},
    {"US_CADCENTROCUSTO", {"Cad_CentroCustos"}},
    {"US_CADFORMASPAGAMENTO", {"Cad_FormasPagamento"}},
    {"US_CADHISTORICOS", {"Cad_Historicos"}},
    {"US_OPESTLOCATARIOS", {"EstornaQuitacaoLocatario"}},
    {"US_OPESTPROPRIETARIOS", {"EstornaQuitacaoProprietario", "TBQuitProp"}},
    {"US_CADCONTASPAGAR", {"FiContasPagar", "FiSituacaoPagar"}},
    {"US_CONTACORRENTE", {"FContaCorrente", "FContaCorrenteConsulta"}},
    {"US_OPARQMORTO", {"Arq_Clientes"}},
    {"US_DIMOB", {"Op_Dimob"}},
    {"US_CONFIG", {"Configuracoes"}},
    {"US_DOCUMENTOS", {"Rel_Documentos"}},
    {"US_RELATORIOS", {}},
    {"US_PESQIMOVEL", {"Op_Pesquisa", "BtnOferta"}},
    {"US_LOG", {"Ut_Log"}},
    {"US_OPARQMORTOIMOVEIS", {"Arq_Imoveis"}},
    {"US_OPARQMORTOLOCACOES", {"Arq_Locacoes"}},
    {"US_OPARQMORTOINTERESSADOS", {"Arq_Interessados"}},
};

// Menus that a right hides as a whole.
const QHash<QString, QString> menuPorDireito = {
    {QStringLiteral("US_RELATORIOS"), QStringLiteral("Relatorios1")},
    {QStringLiteral("US_DIMOB"), QStringLiteral("Dimob2")},
    {QStringLiteral("US_CONFIG"), QStringLiteral("Configuracoes1")},
};

// Names the window's actions that are invisible at the moment. The search stops at direct
// children, so actions owned by menus or other child widgets are left out. Some actions are hidden
// from the start, so callers take one reading before AplicarDireitos and compare it with a later
// one.
QSet<QString> ocultas(JanelaAcoesTeste &j)
{
    QSet<QString> nomes;
    for (QAction *a : j.janela().findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        if (!a->isVisible())
            nomes << a->objectName();
    return nomes;
}

// A hidden menu shows up as an invisible entry of the menu bar, while the name the tests compare
// belongs to the QMenu behind that entry; entries without a menu are skipped.
QSet<QString> menusOcultos(JanelaAcoesTeste &j)
{
    QSet<QString> nomes;
    for (QAction *a : j.janela().menuBar()->actions())
        if (a->menu() && !a->isVisible())
            nomes << a->menu()->objectName();
    return nomes;
}

// Centred on the screen, give or take the frame the platform adds once shown.
bool centrada(const QWidget *janela)
{
    // The tolerance is the sum of both offsets: 5 pixels across and 3 down make 8 and pass, 5 and
    // 4 make 9 and fail.
    return (janela->frameGeometry().center() - janela->screen()->availableGeometry().center()).manhattanLength() <= 8;
}

} // namespace acoesprincipal_teste
using namespace acoesprincipal_teste;

TEST(AcessoAcoes, CadaDireitoNegadoOcultaERecusaSuasAcoes)
{
    // Each right gets a main window of its own and is the single one set to N while the rest stand
    // at S, so whatever disappears can be put down to that right.
    for (const auto &[direito, acoes] : acoesPorDireito) {
        SCOPED_TRACE(direito);
        JanelaAcoesTeste j;
        // This has to be read before the rights are applied, so that actions hidden by design can
        // be subtracted from the result.
        const QSet<QString> desenho = ocultas(j);
        JanelaAcoesTeste::definirDireitos(QStringLiteral("S"), {{QString::fromLatin1(direito), QStringLiteral("N")}});
        j.acoes().AplicarDireitos();

        // Comparing whole sets catches an action hidden by mistake as well as one left visible.
        // Rights listed with no actions, such as US_RELATORIOS, must hide none.
        EXPECT_EQ(ocultas(j) - desenho, QSet<QString>(acoes.begin(), acoes.end()));
        // A right missing from menuPorDireito yields an empty string here, and then no menu at all
        // may be hidden.
        const QString menu = menuPorDireito.value(QString::fromLatin1(direito));
        EXPECT_EQ(menusOcultos(j), menu.isEmpty() ? QSet<QString>{} : QSet<QString>{menu});

        // Triggered anyway, from code: refused, no window made.
        for (const QString &nome : acoes) {
            if (!TabelaAcoes::Procurar(nome))
                continue;  // a button: it went with its action
            GravadorDialogos gravador;
            gravador.responder(Dialogos::Ok);
            j.acao(nome)->trigger();
            EXPECT_EQ(gravador.textos(), QStringList{Recusa}) << nome.toStdString();
            EXPECT_TRUE(j.area()->subWindowList().isEmpty()) << nome.toStdString();
        }
    }
}

TEST(AcessoAcoes, ConsultaOuFlagVaziaMostramEExecutam)
{
    // Neither C nor a null flag counts as a denial: the hidden set stays as designed and
    // Cad_Bancos still opens its window.
    for (const QString &flag : {QStringLiteral("C"), QString()}) {
        SCOPED_TRACE(flag.toStdString());
        JanelaAcoesTeste j;
        const QSet<QString> desenho = ocultas(j);
        JanelaAcoesTeste::definirDireitos(flag);
        j.acoes().AplicarDireitos();
        EXPECT_EQ(ocultas(j), desenho);
        EXPECT_TRUE(menusOcultos(j).isEmpty());
        j.acao(QStringLiteral("Cad_Bancos"))->trigger();
        EXPECT_EQ(j.criadas(QStringLiteral("TFrm_Cad_Bancos")), 1);
    }
}

TEST(AcessoAcoes, ReceberPagarSoSomeComOsDoisRecibosNegados)
{
    const QString locatario = QStringLiteral("US_OPRECIBOSLOCATARIO");
    const QString proprietario = QStringLiteral("US_OPRECIBOSPROPRIETARIO");
    // Op_Recibo serves both receipt rights, so one of them is enough to keep it. N with S and C
    // with N leave it visible and working; N with N hides it and makes it refuse.
    for (const auto &[flagLocatario, flagProprietario, oculta] :
         {std::tuple{"N", "S", false}, std::tuple{"C", "N", false}, std::tuple{"N", "N", true}}) {
        JanelaAcoesTeste j;
        JanelaAcoesTeste::definirDireitos(QStringLiteral("S"), {{locatario, QString::fromLatin1(flagLocatario)},
                                                                {proprietario, QString::fromLatin1(flagProprietario)}});
        j.acoes().AplicarDireitos();
        QAction *recibo = j.acao(QStringLiteral("Op_Recibo"));
        EXPECT_EQ(recibo->isVisible(), !oculta) << flagLocatario << flagProprietario;
        GravadorDialogos gravador;
        if (oculta) {
            gravador.responder(Dialogos::Ok);
            recibo->trigger();
            EXPECT_EQ(gravador.textos(), QStringList{Recusa});
        } else {
            // The receipt window is modal and holds trigger until it closes, so the helper that
            // deals with it must exist beforehand.
            ModalEsperado modal;
            recibo->trigger();
        }
    }
}

TEST(AcessoAcoes, CorretorVeOArquivoDeVendasMasERecusado)
{
    JanelaAcoesTeste j;
    // Here S works against the user: with US_USUARIOECORRETOR set, Arq_Vendas stays visible, yet
    // triggering it gives the refusal and creates no window.
    JanelaAcoesTeste::definirDireitos(QStringLiteral("S"), {{QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S")}});
    j.acoes().AplicarDireitos();
    QAction *vendas = j.acao(QStringLiteral("Arq_Vendas"));
    EXPECT_TRUE(vendas->isVisible());
    GravadorDialogos gravador;
    gravador.responder(Dialogos::Ok);
    vendas->trigger();
    EXPECT_EQ(gravador.textos(), QStringList{Recusa});
    EXPECT_EQ(j.criadas(QStringLiteral("TFrm_Arq_Vendas")), 0);
}

TEST(AcessoAcoes, RelatoriosNegadosEscondemOMenuMasAsAcoesAindaRodam)
{
    JanelaAcoesTeste j;
    JanelaAcoesTeste::definirDireitos(QStringLiteral("S"), {{QStringLiteral("US_RELATORIOS"), QStringLiteral("N")}});
    j.acoes().AplicarDireitos();
    EXPECT_FALSE(j.acoes().Menu(QStringLiteral("Relatorios1"))->menuAction()->isVisible());
    ModalEsperado modal;
    // The denied right takes away the menu, not the reports behind it. Run by name,
    // Rel_ContaCorrente still opens its window, whose class is TFrm_FiltroContaCorrente.
    ExecucaoAcoes::ExecutarAcao(QStringLiteral("Rel_ContaCorrente"));
    EXPECT_EQ(j.criadas(QStringLiteral("TFrm_FiltroContaCorrente")), 1);
}

TEST(AcessoAcoes, ManutencaoMostraOItemENaoAplicaDireitos)
{
    {
        // Without the maintenance login the item is refused. The block destroys this main window
        // before the second one is built.
        JanelaAcoesTeste j;
        GravadorDialogos gravador;
        gravador.responder(Dialogos::Ok);
        j.acao(QStringLiteral("VOZIDORAManutencao"))->trigger();
        EXPECT_EQ(gravador.textos(), QStringList{Recusa});
    }
    JanelaAcoesTeste j;
    JanelaAcoesTeste::definirDireitos(QStringLiteral("N"));
    // The login must be marked before AplicarDireitos runs. All rights stand at N at this point,
    // so the checks below pass only if the maintenance login makes that call leave them unapplied.
    DireitosUsuario::DefinirLoginManutencao(true);
    j.acoes().AplicarDireitos();
    EXPECT_EQ(ocultas(j).size(), 1);  // the calculator, hidden by design
    EXPECT_TRUE(menusOcultos(j).isEmpty());
    EXPECT_TRUE(j.acao(QStringLiteral("VOZIDORAManutencao"))->isVisible());
    {
        ModalEsperado modal;
        j.acao(QStringLiteral("VOZIDORAManutencao"))->trigger();
    }
    EXPECT_EQ(j.criadas(QStringLiteral("TFrm_ManutencaoBaseDados")), 1);
}

TEST(RegistroAcoes, SemJanelaRegistradaAAcaoFicaDesabilitadaAteORegistro)
{
    JanelaAcoesTeste j(JanelaAcoesTeste::NenhumaJanela);
    QAction *bancos = j.acao(QStringLiteral("Cad_Bancos"));
    EXPECT_TRUE(bancos->isVisible());
    EXPECT_FALSE(bancos->isEnabled());
    // Both routes, the action itself and the call by name, must do nothing while no window is
    // registered.
    bancos->trigger();
    ExecucaoAcoes::ExecutarAcao(QStringLiteral("Cad_Bancos"));
    EXPECT_TRUE(j.area()->subWindowList().isEmpty());
    // Commands of the main window itself need no registration.
    for (const char *nome : {"Sair", "Ut_Backup", "Cascata", "Alinhartodas"})
        EXPECT_TRUE(j.acao(QString::fromLatin1(nome))->isEnabled()) << nome;
    // These two depend on a registration as well: BtnLembretes on a routine, supplied below, and
    // SGQ on its window.
    EXPECT_FALSE(j.acao(QStringLiteral("BtnLembretes"))->isEnabled());
    EXPECT_FALSE(j.acao(QStringLiteral("SGQ"))->isEnabled());

    j.registrarJanela(QStringLiteral("TFrm_Cad_Bancos"));
    QMainWindow *rodouEm = nullptr;
    // The routine receives the main window as its argument. Keeping the address lets the last
    // check prove both that it ran and that it was given this window.
    j.registro().RegistrarRotina(QStringLiteral("BtnLembretes"), [&](QMainWindow &janela) { rodouEm = &janela; });
    // Registration reaches the action already fetched above; the main window does not have to be
    // rebuilt for it to become enabled.
    EXPECT_TRUE(bancos->isEnabled());
    EXPECT_TRUE(j.acao(QStringLiteral("BtnLembretes"))->isEnabled());
    bancos->trigger();
    EXPECT_EQ(j.area()->subWindowList().size(), 1);
    j.acao(QStringLiteral("BtnLembretes"))->trigger();
    EXPECT_EQ(rodouEm, &j.janela());
}

TEST(RegistroAcoes, SemUsuarioTodaAcaoComJanelaFicaHabilitada)
{
    JanelaAcoesTeste j;
    for (const TabelaAcoes::Acao &a : TabelaAcoes::Acoes()) {
        QAction *acao = j.acao(QString::fromLatin1(a.nome));
        // The rule is checked for visible actions alone; those hidden by design are passed over.
        if (!acao->isVisible())
            continue;
        // The table marks actions that have no handler, and those must stay disabled even though
        // every window is registered.
        const bool semManipulador = a.abertura == TabelaAcoes::Abertura::SemManipulador;
        EXPECT_EQ(acao->isEnabled(), !semManipulador) << a.nome;
    }
}

TEST(RegistroAcoes, AcaoDesabilitadaPelaJanelaNaoVoltaComORegistro)
{
    JanelaAcoesTeste j(JanelaAcoesTeste::NenhumaJanela);
    QAction *vendas = j.acao(QStringLiteral("Cad_Vendas"));
    // Registering a window normally enables its action. Disabled this way beforehand, the action
    // must stay off through the registration, and running it by name must create nothing either.
    DesabilitarAcao(j.janela(), QStringLiteral("Cad_Vendas"));
    j.registrarJanela(QStringLiteral("TFrm_Cad_Vendas"));
    EXPECT_FALSE(vendas->isEnabled());
    ExecucaoAcoes::ExecutarAcao(QStringLiteral("Cad_Vendas"));
    EXPECT_EQ(j.criadas(QStringLiteral("TFrm_Cad_Vendas")), 0);
}

TEST(JanelasAcoes, UmaJanelaFilhaPorClasseTrazidaParaFrente)
{
    JanelaAcoesTeste j;
    j.acao(QStringLiteral("Cad_Bancos"))->trigger();
    j.acao(QStringLiteral("Cad_Estados"))->trigger();
    ASSERT_EQ(j.area()->subWindowList().size(), 2);
    // Creation order makes the first child Cad_Bancos and the last Cad_Estados, whichever of them
    // is active.
    QMdiSubWindow *bancos = j.area()->subWindowList(QMdiArea::CreationOrder).first();
    bancos->showMinimized();
    j.area()->setActiveSubWindow(j.area()->subWindowList(QMdiArea::CreationOrder).last());
    // This guards the checks that follow: if bancos were still the active child, finding it active
    // later would prove nothing.
    ASSERT_NE(j.area()->activeSubWindow(), bancos);

    j.acao(QStringLiteral("Cad_Bancos"))->trigger();
    // The second run reuses the child: the creation count stays at 1, and the minimized window is
    // restored and activated.
    EXPECT_EQ(j.criadas(QStringLiteral("TFrm_Cad_Bancos")), 1);
    EXPECT_EQ(j.area()->subWindowList().size(), 2);
    EXPECT_EQ(j.area()->activeSubWindow(), bancos);
    EXPECT_FALSE(bancos->isMinimized());

    // Closed, it is freed, and the next run makes a new one.
    bancos->close();
    // Closing only schedules the deletion. Without an event loop running, the deferred delete has
    // to be delivered by hand before the children are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(j.area()->subWindowList().size(), 1);
    j.acao(QStringLiteral("Cad_Bancos"))->trigger();
    EXPECT_EQ(j.criadas(QStringLiteral("TFrm_Cad_Bancos")), 2);
}

TEST(JanelasAcoes, ModoCadastroAbreOutraModalCentradaELimpaOFlag)
{
    JanelaAcoesTeste j;
    // An ordinary child is opened first so that pick mode has one it could reuse. It must create
    // another instead, which gives two creations but still one MDI child.
    j.acao(QStringLiteral("Cad_Bancos"))->trigger();
    // A QPointer turns null when its widget is destroyed, which is how the test sees that the
    // modal window was freed after closing.
    QPointer<QWidget> modal;
    {
        // This callback runs while the modal window is up, the one moment when the pick flag must
        // read true; by the time ExecutarCadastroModal returns, it has to be false again.
        ModalEsperado esperado([&](QWidget *w) {
            modal = w;
            EXPECT_TRUE(j.acoes().CadastroModal());
            EXPECT_TRUE(w->isWindow());
            EXPECT_EQ(w->windowTitle(), QStringLiteral("TFrm_Cad_Bancos"));
            EXPECT_TRUE(centrada(w));
        });
        ExecucaoAcoes::ExecutarCadastroModal(QStringLiteral("Cad_Bancos"));
    }
    EXPECT_FALSE(j.acoes().CadastroModal());
    EXPECT_TRUE(modal.isNull()) << "a janela modal não foi liberada";
    EXPECT_EQ(j.criadas(QStringLiteral("TFrm_Cad_Bancos")), 2);
    EXPECT_EQ(j.area()->subWindowList().size(), 1);
}

TEST(JanelasAcoes, ModoCadastroSemCentralizarMantemAPosicao)
{
    JanelaAcoesTeste j;
    // This factory replaces the registered one and places its window at (7, 9). Unlike Cad_Bancos,
    // Cad_Clientes is not centred in pick mode, so that position must survive until the window is
    // shown.
    j.registro().RegistrarJanela(QStringLiteral("TFrm_Cad_Clientes"), [](QWidget *dono) {
        auto *w = new QWidget(dono);
        w->setGeometry(7, 9, 300, 200);
        return w;
    });
    ModalEsperado esperado([](QWidget *w) { EXPECT_EQ(w->geometry().topLeft(), QPoint(7, 9)); });
    ExecucaoAcoes::ExecutarCadastroModal(QStringLiteral("Cad_Clientes"));
    EXPECT_FALSE(j.acoes().CadastroModal());
}

TEST(JanelasAcoes, VistoriaIgnoraOModoCadastro)
{
    JanelaAcoesTeste j;
    // The action opens an MDI child even when pick mode is asked for, and the flag must be cleared
    // although no modal window ever closed.
    ExecucaoAcoes::ExecutarCadastroModal(QStringLiteral("Cad_VistoriaModelo"));
    EXPECT_EQ(j.area()->subWindowList().size(), 1);
    EXPECT_FALSE(j.acoes().CadastroModal());
}

TEST(JanelasAcoes, CidadesSempreModalELimpaOFlag)
{
    JanelaAcoesTeste j;
    {
        // An ordinary trigger already opens this window modally and centred; the second block
        // checks that pick mode still raises the flag during the run and drops it afterwards.
        ModalEsperado esperado([](QWidget *w) { EXPECT_TRUE(centrada(w)); });
        j.acao(QStringLiteral("Cad_Cidades"))->trigger();
    }
    EXPECT_TRUE(j.area()->subWindowList().isEmpty());
    {
        ModalEsperado esperado([&](QWidget *) { EXPECT_TRUE(j.acoes().CadastroModal()); });
        ExecucaoAcoes::ExecutarCadastroModal(QStringLiteral("Cad_Cidades"));
    }
    EXPECT_FALSE(j.acoes().CadastroModal());
}

TEST(JanelasAcoes, ModaisSaoLiberadasMenosAsConfiguracoes)
{
    JanelaAcoesTeste j;
    QPointer<QWidget> relatorio;
    {
        ModalEsperado esperado([&](QWidget *w) { relatorio = w; });
        j.acao(QStringLiteral("Rel_Clientes"))->trigger();
    }
    EXPECT_TRUE(relatorio.isNull());

    QPointer<QWidget> configuracoes;
    {
        ModalEsperado esperado([&](QWidget *w) { configuracoes = w; });
        j.acao(QStringLiteral("Configuracoes"))->trigger();
    }
    ASSERT_FALSE(configuracoes.isNull());
    // The settings window outlives its closing, unlike the report above, so the test has to free
    // it.
    delete configuracoes.data();
}

TEST(JanelasAcoes, PainelDeBuscaDuranteAAbertura)
{
    JanelaAcoesTeste j;
    QStringList painel;
    // Each run sends two texts, the opening notice and then an empty string that clears the panel.
    // The list is emptied between runs so that each pair is compared by itself.
    j.acoes().DefinirPainelBusca([&](const QString &texto) { painel << texto; });
    j.acao(QStringLiteral("Cad_Clientes"))->trigger();
    EXPECT_EQ(painel, (QStringList{QStringLiteral("ABRINDO CAD CLIENTES..."), QString()}));
    painel.clear();
    j.acao(QStringLiteral("Cad_Clientes"))->trigger();  // already open: brought forward
    EXPECT_EQ(painel, (QStringList{QStringLiteral("ABRINDO CAD CLIENTES..."), QString()}));
    painel.clear();
    {
        // While the modal window is up only the notice has arrived; the clearing text follows once
        // the window has closed.
        ModalEsperado esperado([&](QWidget *) { EXPECT_EQ(painel, QStringList{QStringLiteral("CARREGANDO RECEBER/PAGAR...")}); });
        j.acao(QStringLiteral("Op_Recibo"))->trigger();
    }
    EXPECT_EQ(painel.last(), QString());
}

TEST(JanelasAcoes, ArranjosDasJanelasFilhas)
{
    JanelaAcoesTeste j;
    for (const char *nome : {"Cad_Bancos", "Cad_Estados", "Cad_Bairros"})
        j.acao(QString::fromLatin1(nome))->trigger();
    // The list is taken once, in creation order, so later arrangements are checked against the
    // same windows even if their stacking changes.
    const QList<QMdiSubWindow *> filhas = j.area()->subWindowList(QMdiArea::CreationOrder);
    // The viewport is measured, not the whole area, because that is the space the children can
    // really fill.
    const QRect util = j.area()->viewport()->rect();

    j.acao(QStringLiteral("LadoaladoHor"))->trigger();
    QSet<int> topos;
    for (QMdiSubWindow *f : filhas) {
        EXPECT_EQ(f->width(), util.width());
        topos << f->y();
    }
    // A set drops duplicates, so three entries mean that no two windows share a top edge.
    EXPECT_EQ(topos.size(), 3);

    j.acao(QStringLiteral("LadoaladoVerticalmente"))->trigger();
    QSet<int> esquerdas;
    for (QMdiSubWindow *f : filhas) {
        // This is the mirror of the previous arrangement: full height for each child and a
        // different left edge.
        EXPECT_EQ(f->height(), util.height());
        esquerdas << f->x();
    }
    EXPECT_EQ(esquerdas.size(), 3);

    j.acao(QStringLiteral("Minimizartodas"))->trigger();
    for (QMdiSubWindow *f : filhas)
        EXPECT_TRUE(f->isMinimized());
    j.acao(QStringLiteral("Alinhartodas"))->trigger();
    // Minimized children must line up from the left without gaps, each starting where the one
    // before it ends. With widths of 200 they would stand at 0, 200 and 400.
    int x = 0;
    for (QMdiSubWindow *f : filhas) {
        EXPECT_EQ(f->geometry().bottom(), util.bottom());
        EXPECT_EQ(f->x(), x);
        x += f->width();
    }
}

TEST(JanelasAcoes, MenuJanelasListaAsFilhasAbertas)
{
    JanelaAcoesTeste j;
    j.acao(QStringLiteral("Cad_Bancos"))->trigger();
    j.acao(QStringLiteral("Cad_Estados"))->trigger();
    QMenu *janelas = nullptr;
    for (QAction *a : j.janela().menuBar()->actions())
        if (a->menu() && a->menu()->title() == QStringLiteral("&Janelas"))
            janelas = a->menu();
    ASSERT_NE(janelas, nullptr);
    // The window list is filled when the menu is about to show. Sending the signal twice proves
    // that the entries are replaced and do not pile up.
    for (int vez = 0; vez < 2; ++vez)
        emit janelas->aboutToShow();
    // The first five entries are fixed commands. What follows is one separator and one entry for
    // each open child, so two children give three items.
    const QList<QAction *> itens = janelas->actions().mid(5);
    ASSERT_EQ(itens.size(), 3);
    EXPECT_TRUE(itens.at(0)->isSeparator());
    EXPECT_EQ(itens.at(1)->text(), QStringLiteral("&1 TFrm_Cad_Bancos"));
    EXPECT_EQ(itens.at(2)->text(), QStringLiteral("&2 TFrm_Cad_Estados"));
    // The check mark follows the active child, and Cad_Estados was opened last.
    EXPECT_TRUE(itens.at(2)->isChecked());
    itens.at(1)->trigger();
    EXPECT_EQ(j.area()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("TFrm_Cad_Bancos"));
}

TEST(JanelasAcoes, F11SaiMesmoComUmaFilhaEmFoco)
{
    JanelaAcoesTeste j;
    j.acao(QStringLiteral("Cad_Bancos"))->trigger();
    j.janela().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j.janela()));
    // The key goes to the child's widget, not to the main window, so F11 has to work from wherever
    // the focus is. The wait above ensures that the main window is active first.
    QTest::keyClick(j.area()->activeSubWindow()->widget(), Qt::Key_F11);
    EXPECT_FALSE(j.janela().isVisible());
}

TEST(JanelasAcoes, QualidadeAvisaQuandoFaltaAPastaEAbreAJanela)
{
    // The installation starts without an SGQ folder, and it is set up before the main window. The
    // test creates the folder itself for the second run.
    InstalacaoTeste instalacao(InstalacaoTeste::Opcoes{false, false});
    JanelaAcoesTeste j;
    {
        GravadorDialogos gravador;
        gravador.responder(Dialogos::Ok);
        ModalEsperado esperado;
        j.acao(QStringLiteral("SGQ"))->trigger();
        // This is asserted because the next lines read the last dialog, which must exist.
        ASSERT_EQ(gravador.pedidos().size(), 1);
        EXPECT_EQ(gravador.ultimo().texto,
                  QStringLiteral("A padronização para o controle de qualidade ainda não foi criada!\r\r"
                                 "Verifique junto ao consultor e crie a padronização na pasta \"Velquora\\SGQ\"."));
        EXPECT_EQ(gravador.ultimo().titulo, QStringLiteral("Atenção!"));
        EXPECT_EQ(gravador.ultimo().tipo, Dialogos::Tipo::Informacao);
    }
    QDir(instalacao.pasta()).mkdir(QStringLiteral("SGQ"));
    {
        GravadorDialogos gravador;
        ModalEsperado esperado;
        j.acao(QStringLiteral("SGQ"))->trigger();
        EXPECT_TRUE(gravador.pedidos().isEmpty());
    }
    // The missing folder brings a notice but does not block: both runs created the window.
    EXPECT_EQ(j.criadas(QStringLiteral("TFrm_SGQ")), 2);
}

namespace acoesprincipal_teste {

// The menu item that runs the action, found as the user finds it.
QAction *itemDeMenu(JanelaAcoesTeste &j, const QString &nome)
{
    // The search covers submenus at any depth and returns the first entry whose object name
    // matches. It returns null when there is none, so callers must check the result before using
    // it.
    for (QMenu *menu : j.janela().menuBar()->findChildren<QMenu *>())
        for (QAction *a : menu->actions())
            if (a->objectName() == nome)
                return a;
    return nullptr;
}

} // namespace acoesprincipal_teste

// A factory that gives no window (its data modules are not up) or a window
// gone from the registry: the user is told which and why, the day's log says
// which window; a factory that said why itself is not echoed.
TEST(JanelasAcoes, AcaoSemJanelaDizPorque)
{
    enum Caso { FabricaVazia, FabricaQueAvisou, Removida };
    struct
    {
        const char *acao;
        const char *janela;
        Caso caso;
        const char *mensagem;  // empty: only the factory's own
        // Part of the log line that must appear; empty when the failure must leave no entry.
        const char *log;
    } casos[] = {
        {"Op_CobrancaBancaria", "TFrm_CobrancaBancaria", FabricaVazia,
         "Não foi possível abrir \"Cobrança Bancária\": os dados do sistema ainda não estão carregados. Tente "
         "novamente; se persistir, feche e abra o programa.",
         "Ação Op_CobrancaBancaria não abriu a janela TFrm_CobrancaBancaria: a fábrica não deu janela"},
        {"LancamentoLocatario", "TFrm_Cad_LancLoc", FabricaVazia,
         "Não foi possível abrir \"Lançamentos aos Locatários\": os dados do sistema ainda não estão carregados. "
         "Tente novamente; se persistir, feche e abra o programa.",
         "Ação LancamentoLocatario não abriu a janela TFrm_Cad_LancLoc: a fábrica não deu janela"},
        {"Cad_Cidades", "TFrm_Cad_Cidades", FabricaQueAvisou, "", ""},
        {"LancamentoLocatario", "TFrm_Cad_LancLoc", FabricaQueAvisou, "", ""},
    };
    QTemporaryDir pasta;
    Diagnostico::Instalar(pasta.path());
    // The guard also runs when an assertion leaves the test early. Declared after the temporary
    // folder, it is destroyed first, so logging stops before the folder is removed.
    const auto semLog = qScopeGuard([] { Diagnostico::Desinstalar(); });
    for (const auto &c : casos) {
        SCOPED_TRACE(c.acao);
        JanelaAcoesTeste j;
        const QString janela = QString::fromLatin1(c.janela);
        if (c.caso == Removida)
            j.registro().RemoverJanela(janela);
        else
            j.registro().RegistrarJanela(janela, [&c](QWidget *) -> QWidget * {
                // Both kinds of factory return null and differ only in whether they have already
                // shown a message, and that difference decides if the program adds its own. The
                // captured row belongs to casos, which outlives the registry holding this lambda.
                if (c.caso == FabricaQueAvisou)
                    Dialogos::ShowMessage(QStringLiteral("Cadastre a agência antes."));
                return nullptr;
            });
        QAction *item = itemDeMenu(j, QString::fromLatin1(c.acao));
        ASSERT_TRUE(item);
        // A registered factory is enough to enable the item, even one that will give no window;
        // the failure shows only when it runs.
        ASSERT_TRUE(item->isEnabled());

        const auto linhasDoLog = [] {
            return QString::fromUtf8(LerArquivo(Diagnostico::ArquivoDoDia(Relogio::Hoje()))).count(QStringLiteral("não abriu a janela"));
        };
        // All cases write to the same log of the day, so earlier lines remain and only the
        // increase counts.
        const qsizetype antes = linhasDoLog();
        GravadorDialogos gravador;
        gravador.aceitarTodos();
        item->trigger();

        const QString mensagem = QString::fromUtf8(c.mensagem);
        // Exactly one dialog is expected, either the program's explanation or the factory's own
        // text, never both.
        EXPECT_EQ(gravador.textos(),
                  mensagem.isEmpty() ? QStringList{QStringLiteral("Cadastre a agência antes.")} : QStringList{mensagem});
        if (!mensagem.isEmpty()) {
            EXPECT_EQ(gravador.ultimo().tipo, Dialogos::Tipo::Aviso);
        }
        EXPECT_TRUE(j.area()->subWindowList().isEmpty());
        const QString log = QString::fromUtf8(LerArquivo(Diagnostico::ArquivoDoDia(Relogio::Hoje())));
        // The first character tells an empty string from a filled one, so the log must grow by one
        // line when text is expected and by none otherwise.
        EXPECT_EQ(linhasDoLog(), antes + (*c.log ? 1 : 0)) << log.toStdString();
        if (*c.log) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.log))) << log.toStdString();
        }
        // Registered again, the same item opens its window as before, without a word.
        j.registrarJanela(janela);
        gravador.limpar();
        // This class opens as an MDI child and is counted in the area; the other classes in the
        // table open modally and need the helper in place before the trigger.
        if (janela == QLatin1String("TFrm_Cad_LancLoc")) {
            item->trigger();
            EXPECT_EQ(j.area()->subWindowList().size(), 1);
        } else {
            ModalEsperado esperado;
            item->trigger();
        }
        // One creation in total: the failed attempt before it did not count as a window made.
        EXPECT_EQ(j.criadas(janela), 1);
        EXPECT_TRUE(gravador.pedidos().isEmpty());
    }
}
