// The actions on the program's own main window: its busy panel, its pick-mode
// flag, its other line of business, its about box and background picture,
// and the rights read from the logged user's record.
#include "BancoIniciado.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "JanelaAcoesTeste.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/library/ExecucaoAcoes.h"
#include "documents/UPreencheDocumentos.h"
#include "generator/UDocumentos.h"
#include "platform/data/DataSource.h"
#include "shell/MontagemPrincipal.h"
#include "shell/USobre.h"
#include "shell/configuracoes/UConfiguracoes.h"
#include "prospects/UCad_Visitas.h"
#include "report_generator/UGeradorRelatorios.h"
#include "prospects/UPropostaConsulta.h"
#include "prospects/UFiltroPropostas.h"
#include "prospects/UFiltroReservas.h"
#include "properties/reports/UFiltroImoveisAlteracaoValor.h"
#include "properties/reports/UGrafico_SituacaoImoveis.h"
#include "prospects/UFiltroVisitas.h"
#include "sales/UFiltroVendas.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace montagemprincipal_teste {

// Holds the program's main window with its real actions over a started test database. Tests
// trigger an action by object name and look at what opened: a child window in MdiArea, or a modal
// window handed to a ModalEsperado callback while it is up.
class MontagemPrincipal : public ::testing::Test
{
protected:
    // Finds the action by object name, since captions change with the line of business. Only
    // direct children of the window count, so an action of the same name deeper down is not picked
    // up. An unknown name gives null, and the callers use the result at once.
    QAction *acao(const char *nome) { return p.findChild<QAction *>(QString::fromLatin1(nome), Qt::FindDirectChildrenOnly); }
    // A plain window for the class, in the program's registry.
    static void registrar(const QString &classe, std::function<void()> aoCriar = {})
    {
        // The registry keeps the factory after this call returns, so classe and aoCriar are
        // captured by value. The hook runs before the widget is made, which lets a test look at
        // the main window in the middle of an opening.
        RegistroJanelas::Principal().RegistrarJanela(classe, [classe, aoCriar](QWidget *dono) {
            if (aoCriar)
                aoCriar();
            auto *w = new QWidget(dono);
            w->setWindowTitle(classe);
            return w;
        });
    }

    BancoIniciado banco;
    // A member only so that the call runs at the right moment: after banco has started and before
    // p is constructed. Moving it below p would build the window before the installation had run.
    bool montagem = InstalarMontagemSemLembretes();
    TFrm_Principal p{banco.dm};
};

} // namespace montagemprincipal_teste
using namespace montagemprincipal_teste;

TEST_F(MontagemPrincipal, PainelDeBuscaDaJanelaEnquantoACadastroAbre)
{
    QString textoNaCriacao;
    bool visivelNaCriacao = false;
    // The panel is hidden again by the time trigger() returns, so its text and visibility are
    // copied while the window is being created. The expected text comes from the class:
    // TFrm_Cad_Clientes is announced as "ABRINDO CAD CLIENTES...".
    registrar(QStringLiteral("TFrm_Cad_Clientes"), [&] {
        textoNaCriacao = p.pnBuscandoRegistrosInterior->text();
        visivelNaCriacao = p.pnBuscandoRegistros->isVisible();
    });
    // isVisible() is true only when the parents are shown too, so the main window must be on
    // screen before the action runs.
    p.show();
    acao("Cad_Clientes")->trigger();
    EXPECT_EQ(textoNaCriacao, QStringLiteral("ABRINDO CAD CLIENTES..."));
    EXPECT_TRUE(visivelNaCriacao);
    EXPECT_FALSE(p.pnBuscandoRegistros->isVisible());
    EXPECT_EQ(p.MdiArea->subWindowList().size(), 1);
}

TEST_F(MontagemPrincipal, ModoCadastroUsaOFlagDaJanela)
{
    registrar(QStringLiteral("TFrm_Cad_Clientes"));
    p.show();
    {
        // The flag is read while the modal window is up, since it is set only for that time; the
        // check after the block sees it cleared.
        ModalEsperado modal([&](QWidget *) { EXPECT_TRUE(p.CadastroModal); });
        ExecucaoAcoes::ExecutarCadastroModal(QStringLiteral("Cad_Clientes"));
    }
    EXPECT_FALSE(p.CadastroModal);
    // The same class opened from the menu becomes a child window of MdiArea; opened in this mode
    // it must leave no child window there.
    EXPECT_TRUE(p.MdiArea->subWindowList().isEmpty());
}

TEST_F(MontagemPrincipal, OutroRamoBoxFicaComoAJanelaDeixou)
{
    // The fixture's p was built before this change, so a second main window is constructed to pick
    // up the new settings.
    banco.configurar(QStringLiteral("UPDATE CONFIGURACOES SET CF_OUTROSRAMOS = 'S', CF_OUTROSRAMOS_NOME = 'Box', "
                                  "CF_OUTROSRAMOS_NOMEPLURAL = 'Boxes'"));
    TFrm_Principal box(banco.dm);
    const auto botao = [&box](const char *nome) {
        return box.findChild<QAction *>(QString::fromLatin1(nome), Qt::FindDirectChildrenOnly);
    };
    box.show();
    // Windows registered after the main window exists do not undo it.
    for (const char *classe : {"TFrm_Cad_Vendas", "TFrmPesquisaImoveis", "TFrm_Cad_LancPro"})
        registrar(QString::fromLatin1(classe));
    EXPECT_FALSE(botao("Cad_Vendas")->isEnabled());
    EXPECT_FALSE(botao("LancamentoPropietario")->isEnabled());
    EXPECT_TRUE(botao("Op_Pesquisa")->isEnabled());
    EXPECT_EQ(botao("BtnOferta")->text(), QStringLiteral("Boxes &disponíveis"));
    // A toolbar lays its buttons out again when its width changes. Growing the window by 40 pixels
    // and running the events proves that the hidden button is not brought back by that.
    box.resize(box.width() + 40, box.height());
    QCoreApplication::processEvents();
    // isHidden() reports an explicit hide of the button itself, whereas isVisible() would also be
    // false because of a hidden parent.
    EXPECT_TRUE(box.pnAtalhosSuperior->widgetForAction(botao("TBLancProp"))->isHidden());
    EXPECT_FALSE(box.ToolBar1->widgetForAction(botao("BtnOferta"))->isHidden());
    box.close();
}

TEST_F(MontagemPrincipal, SobreAbreUmaNovaCaixaACadaVez)
{
    p.show();
    ASSERT_TRUE(acao("Sobre")->isEnabled());
    // The second round shows that the action still works after the first box was destroyed, so no
    // stale pointer to it is kept.
    for (int vez = 0; vez < 2; ++vez) {
        QPointer<QWidget> sobre;
        {
            ModalEsperado modal([&](QWidget *w) {
                EXPECT_NE(qobject_cast<TFrmSobre *>(w), nullptr);
                sobre = w;
            });
            acao("Sobre")->trigger();
        }
        // A QPointer turns null when its widget is destroyed. No deferred deletions are flushed
        // here, so the box must already be gone when trigger() returns.
        EXPECT_TRUE(sobre.isNull());
    }
}

TEST_F(MontagemPrincipal, ConfiguracoesAbreModalESeLibera)
{
    p.show();
    ASSERT_TRUE(acao("Configuracoes")->isEnabled());
    QPointer<QWidget> janela;
    {
        ModalEsperado modal([&](QWidget *w) {
            EXPECT_NE(qobject_cast<TFrmConfiguracoes *>(w), nullptr);
            janela = w;
        });
        acao("Configuracoes")->trigger();
    }
    // An object released with deleteLater() stays until its deferred deletion is delivered.
    // Delivering it by hand makes the null check below meaningful without returning to an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
}

TEST_F(MontagemPrincipal, DocumentosDoMenuAbreOGeradorComOsModelosDeTodosOsTipos)
{
    // The two models have different DC_TIPO values, L and C, so a list limited to one type would
    // show only one of them.
    banco.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                                  "values (5, 'Contrato.docx', 'Contrato', 'L', 'CT')"));
    banco.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                                  "values (6, 'Ficha.docx', 'Ficha', 'C', 'FI')"));
    TDMReport relatorios(banco.dm);
    TDMSearch busca(banco.dm);
    p.show();
    ASSERT_TRUE(acao("Rel_Documentos")->isEnabled());
    QStringList modelos;
    {
        ModalEsperado modal([&](QWidget *w) {
            auto *janela = qobject_cast<TFrm_Documentos *>(w);
            // ASSERT leaves only this callback, not the test. If the window is of another class,
            // modelos stays empty and the comparison at the end fails as well.
            ASSERT_TRUE(janela);
            ds::DataSet &lista = *janela->DsDocumentos->dataSet();
            for (lista.first(); !lista.eof(); lista.next())
                modelos << lista.field(QStringLiteral("DC_DESCRICAO")).asString();
        });
        acao("Rel_Documentos")->trigger();
    }
    // Sorting makes the comparison independent of the order in which the dataset delivers the
    // rows.
    modelos.sort();
    EXPECT_EQ(modelos, (QStringList{QStringLiteral("Contrato"), QStringLiteral("Ficha")}));
}

// From the menu the report generator offers the whole catalogue, no group.
TEST_F(MontagemPrincipal, GeradorDeRelatoriosDoMenuMostraOCatalogoInteiro)
{
    // The row carries the group CIDADES. Its folder CADASTROS can be compared below because the
    // generator opens with an empty group.
    banco.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_ALTERARLAYOUT, RL_GRUPO) "
                                  "values (101, 'CADASTROS', 'Cidades', 'cidades', 'S', 'CIDADES')"));
    TDMRelatoriosFastReport relatorios(banco.dm);
    GravadorDialogos dialogos;
    // Answers whatever message comes up, so that none blocks the run; the last check then demands
    // that there was none.
    dialogos.aceitarTodos();
    p.show();
    ASSERT_TRUE(acao("Rel_Gerador")->isEnabled());
    QStringList pastas;
    // Starts with a value no result should have. If the callback never ran, "?" would remain and
    // could not pass for the expected empty group.
    QString grupo = QStringLiteral("?");
    {
        ModalEsperado modal([&](QWidget *w) {
            auto *gerador = qobject_cast<TFrm_GeradorRelatorios *>(w);
            ASSERT_TRUE(gerador);
            grupo = gerador->GrupoCadastro();
            for (int i = 0; i < gerador->Tree->topLevelItemCount(); ++i)
                pastas << gerador->Tree->topLevelItem(i)->text(0);
        });
        acao("Rel_Gerador")->trigger();
    }
    EXPECT_EQ(grupo, QString());
    EXPECT_EQ(pastas, (QStringList{QStringLiteral("CADASTROS"), QStringLiteral("DOCUMENTOS AVULSOS")}));
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(MontagemPrincipal, PreenchimentoDeDocumentosAbreNoReciboComAImobiliariaComoEmitente)
{
    // The name is set after p was constructed, so the emitter's field has to take it from the
    // settings at opening time and not from a copy in the main window.
    banco.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA SOL'"));
    TDMRelatoriosFastReport relatorios(banco.dm);
    p.show();
    ASSERT_TRUE(acao("Ut_PreencheDocumentos")->isEnabled());
    QString emitente;
    {
        ModalEsperado modal([&](QWidget *w) {
            auto *janela = qobject_cast<TFrm_PreencheDocumentos *>(w);
            ASSERT_TRUE(janela);
            // The receipts page must be the current one on opening, without a click on its tab.
            EXPECT_EQ(janela->PageControl1->currentWidget(), janela->TSRecibos);
            emitente = janela->EdtEmitente->text();
        });
        acao("Ut_PreencheDocumentos")->trigger();
    }
    EXPECT_EQ(emitente, QStringLiteral("IMOBILIÁRIA SOL"));
    // The temporary receipts dataset belongs to relatorios, which outlives the window; it must be
    // closed again once the window has gone.
    EXPECT_FALSE(relatorios.Cds_RecibosTemp.isActive());
}

// The visit registry and the reservations report open from the menu.
TEST_F(MontagemPrincipal, VisitasEFiltroDeReservasPeloMenu)
{
    // Declared before the actions run and kept to the end of the test, so the module exists for as
    // long as the windows opened below.
    TDMReport relatorios(banco.dm);
    p.show();
    ASSERT_TRUE(acao("Cad_Visitas")->isEnabled());
    acao("Cad_Visitas")->trigger();
    // These two actions open child windows, so the result is taken from MdiArea; the report
    // filters further down are modal and need ModalEsperado instead.
    QMdiSubWindow *sub = p.MdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(qobject_cast<TFrm_Cad_Visitas *>(sub->widget()), nullptr);
    sub->close();
    // Completes the deletion of the closed window before the next action, so that the active child
    // window found afterwards can only be the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(acao("Cad_Propostas")->isEnabled());
    acao("Cad_Propostas")->trigger();
    sub = p.MdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(qobject_cast<TFrm_PropostaConsulta *>(sub->widget()), nullptr);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(acao("Reserva2")->isEnabled());
    bool filtro = false;
    {
        ModalEsperado modal([&](QWidget *w) { filtro = qobject_cast<TFrm_FiltroReservas *>(w) != nullptr; });
        acao("Reserva2")->trigger();
    }
    EXPECT_TRUE(filtro);
    ASSERT_TRUE(acao("Visita2")->isEnabled());
    // Reset before each further filter; otherwise the true left by the previous one would hide a
    // window that never came up.
    filtro = false;
    {
        ModalEsperado modal([&](QWidget *w) { filtro = qobject_cast<TFrm_FiltroVisitas *>(w) != nullptr; });
        acao("Visita2")->trigger();
    }
    EXPECT_TRUE(filtro);
    ASSERT_TRUE(acao("Proposta2")->isEnabled());
    filtro = false;
    {
        ModalEsperado modal([&](QWidget *w) { filtro = qobject_cast<TFrm_FiltroPropostas *>(w) != nullptr; });
        acao("Proposta2")->trigger();
    }
    EXPECT_TRUE(filtro);
}

TEST_F(MontagemPrincipal, ImagemDeFundoPeloMenuESitePelaAjuda)
{
    const QString imagem = banco.inst.caminho(QStringLiteral("praia.png"));
    // Writes a real 20 by 10 picture, so the chosen path names a file that can be loaded.
    QImage(20, 10, QImage::Format_RGB32).save(imagem, "PNG");
    // Replaces the file chooser, so choosing a picture returns this path without a dialog.
    p.EscolherImagem = [&] { return imagem; };
    acao("Nova1")->trigger();
    EXPECT_EQ(p.ImagemFundo, imagem);
    acao("LimparImagem2")->trigger();
    EXPECT_EQ(p.ImagemFundo, QString());

    // Records the addresses the program asks the desktop to open, which lets the test compare the
    // page requested from the help menu.
    GravadorAreaTrabalho area;
    acao("SistemaVelqnaInternet1")->trigger();
    EXPECT_EQ(area.abertos, QList<QUrl>{QUrl(PaginaProduto())});
}

TEST_F(MontagemPrincipal, DireitosVemDoRegistroDoUsuarioLogado)
{
    registrar(QStringLiteral("TFrm_Cad_Bancos"));
    // Refuses one right and grants the rest: US_CADBANCOS answers N, any other field S.
    // Cad_Estados thus serves as the control for Cad_Bancos.
    Ganchos().CampoUsuarioLogado = [](const QString &campo) {
        return campo == QStringLiteral("US_CADBANCOS") ? QStringLiteral("N") : QStringLiteral("S");
    };
    // p was constructed before the hook was replaced, so the rights have to be applied again to
    // take effect.
    p.findChild<AcoesPrincipal *>()->AplicarDireitos();
    EXPECT_FALSE(acao("Cad_Bancos")->isVisible());
    EXPECT_TRUE(acao("Cad_Estados")->isVisible());
    GravadorDialogos gravador;
    gravador.responder(Dialogos::Ok);
    // Runs the action by name, past the hidden menu entry. The refusal must therefore come from
    // the execution itself and not merely from the action being invisible.
    ExecucaoAcoes::ExecutarAcao(QStringLiteral("Cad_Bancos"));
    EXPECT_EQ(gravador.textos(), QStringList{QStringLiteral("Desculpe, você não possui acesso a esta tela.")});
    EXPECT_TRUE(p.MdiArea->subWindowList().isEmpty());
}

TEST_F(MontagemPrincipal, HistoricoDeValoresEGraficoDeSituacaoPeloMenu)
{
    p.show();
    ASSERT_TRUE(acao("HistricodeAlteraodosValores1")->isEnabled());
    bool historico = false;
    {
        ModalEsperado modal([&](QWidget *w) { historico = qobject_cast<TFrm_FiltroImoveisAlteracaoValor *>(w) != nullptr; });
        acao("HistricodeAlteraodosValores1")->trigger();
    }
    EXPECT_TRUE(historico);

    // One chart dialog: "Fechar" hides it and the action shows the same one.
    ASSERT_TRUE(acao("Gra_ImoveisPercentual")->isEnabled());
    acao("Gra_ImoveisPercentual")->trigger();
    QMdiSubWindow *sub = p.MdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto *filtro = qobject_cast<TFrm_Grafico_SituacaoImoveis_Filtro *>(sub->widget());
    ASSERT_NE(filtro, nullptr);
    // Generating creates the chart, so Grafico() is read only after this click.
    filtro->BtnGerar->click();
    ASSERT_NE(filtro->Grafico(), nullptr);
    EXPECT_EQ(p.MdiArea->activeSubWindow()->widget(), filtro->Grafico()) << "the chart in the main window's area";
    // sub is used again below, so closing may hide the child window but must not delete it. The
    // comparison at the end shows that the second trigger brought back that very object.
    filtro->BtnFechar->click();
    EXPECT_FALSE(sub->isVisible());
    acao("Gra_ImoveisPercentual")->trigger();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(p.MdiArea->activeSubWindow(), sub);
}

TEST_F(MontagemPrincipal, RelatorioDeVendasPeloMenuAbreOFiltro)
{
    TDMReport relatorios(banco.dm);
    p.show();
    ASSERT_TRUE(acao("Vendas2")->isEnabled());
    // Turns true only if the modal window really is the sales filter; it stays false both when
    // another class opens and when the callback never runs.
    bool filtro = false;
    {
        ModalEsperado modal([&](QWidget *w) { filtro = qobject_cast<TFrm_FiltroVendas *>(w) != nullptr; });
        acao("Vendas2")->trigger();
    }
    EXPECT_TRUE(filtro);
}
