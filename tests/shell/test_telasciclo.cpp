// The registries of the rent cycle in the program's own main window, sized as
// on a 1366×768 screen less a 40 px taskbar: each fits, closes as a whole,
// walks its record pages with Tab as they are laid out and shows the row the
// list highlights.
#include "BancoIniciado.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "Recortados.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/UCad_Pai.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include "receipts/UEstornaQuitacao.h"
#include "receipts/UFiltroRecibos.h"
#include "receipts/URecibosLocacoes.h"
#include "shell/lembretes/UMensagemReajuste.h"
#include "common/library/ArquivosIni.h"
#include "shell/UPrincipal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace telasciclo_teste {

// This comes to 1366×728. The tests measure against this constant rather than the real screen, so
// the result does not depend on the display the run uses.
const QSize Tela(1366, 768 - 40);

struct Registro
{
    // The object name of the main window's QAction. `abrir` looks it up exactly as spelt here, so
    // the spelling must follow the action's name and not the words on the menu.
    const char *acao;
};

const Registro Registros[] = {
    {"Cad_Clientes"}, {"Cad_Imoveis"}, {"Cad_Locacoes"}, {"LancamentoLocatario"}, {"LancamentoPropietario"}, {"Op_LancamentoProgramado"},
};

// The fixture builds a fresh database, data modules and main window for each test. Its constructor
// body runs after all members exist, so the rows go in when `p` is built but not yet shown, and
// before any registry is opened.
class TelasCiclo : public ::testing::Test
{
protected:
    TelasCiclo()
    {
        // Client 1 owns the three properties; clients 2 and 3 are the tenants of the contracts
        // below. The rows are in that order so that a code exists before another row names it.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'ANA DONA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'BRUNO INQUILINO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'CARLA INQUILINA')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_VALORESPLOCACAO, IM_ATIVO, IM_EXCLUIDO) values (1, 'RUA A, 1', 1, 1000, 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_VALORESPLOCACAO, IM_ATIVO, IM_EXCLUIDO) values (2, 'RUA B, 2', 1, 1200, 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_VALORESPLOCACAO, IM_ATIVO, IM_EXCLUIDO) values (3, 'RUA C, 3', 1, 1500, 'S', 'N')",
             })
            banco.executar(QString::fromUtf8(sql));
        // Contract n lets property n. Both `%1` marks take the first `arg`, so codigo 2 gives
        // "values (2, 2, 3, 'N', ...": contract 2, property 2, tenant 3. Contract 1 goes to tenant
        // 2, the other two to tenant 3.
        for (int codigo = 1; codigo <= 3; ++codigo)
            banco.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOLOCACAO, "
                                          "LO_DATAINICIOCONTR, LO_DATAFIMCONTR, LO_DATALOCACAO, LO_QTDMESESCONTRATO, LO_TAXAADM, LO_DIABASE, "
                                          "LO_DIAPGTOLOC, LO_DIAPGTOPROP) values (%1, %1, %2, 'N', 1000, '2024-01-10', '2024-01-10', '2026-07-10', "
                                          "'2024-01-10', 30, 10, 10, 10, 15)")
                               .arg(codigo)
                               .arg(codigo == 1 ? 2 : 3));
        dialogos.aceitarTodos();
        p.setGeometry(QRect(QPoint(0, 0), Tela));
        p.show();
        // Qt reports a focus widget just for an active window, so without this wait the Tab walk
        // would find no focus and stop at its first step.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&p));
    }

    ~TelasCiclo() override
    {
        dialogos.aceitarTodos();
        p.MdiArea->closeAllSubWindows();
        // Closed child windows are deleted through deferred deletion, which waits for an event
        // loop. Sending those events here destroys the registries while the main window and the
        // database they use still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.close();
    }

    // The registry the action opens, active in the main window's area.
    TFrm_Cad_Pai *abrir(const char *acao)
    {
        // A missing action is reported with EXPECT and a null return, because gtest's ASSERT
        // macros cannot be used in a function that returns a value. Callers therefore have to
        // assert on the result before using it.
        QAction *a = p.findChild<QAction *>(QString::fromLatin1(acao));
        EXPECT_TRUE(a) << acao;
        if (!a)
            return nullptr;
        // `trigger` runs the connected slots before it returns, so the window the action opens can
        // be read from the area on the very next line.
        a->trigger();
        QMdiSubWindow *sub = p.MdiArea->activeSubWindow();
        auto *tela = sub ? qobject_cast<TFrm_Cad_Pai *>(sub->widget()) : nullptr;
        EXPECT_TRUE(tela) << acao;
        return tela;
    }

    // A widget placed in an MDI area is a direct child of its QMdiSubWindow. Size, maximising and
    // closing belong to that frame, so the tests act on it and not on the form inside.
    static QMdiSubWindow *moldura(QWidget *tela) { return qobject_cast<QMdiSubWindow *>(tela->parentWidget()); }

    // With VELQ_CAPTURAS naming a folder (a run under Xvfb), the main window
    // (or the dialog `janela`) as it looks now.
    void capturar(const QString &nome, QWidget *janela = nullptr)
    {
        const QString pasta = qEnvironmentVariable("VELQ_CAPTURAS");
        // Without the variable the method leaves before it processes events, so a plain run gets
        // no extra turn of the event loop from here. A test that needs a settled layout must
        // process events itself.
        if (pasta.isEmpty())
            return;
        QApplication::processEvents();
        (janela ? janela : &p)->grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
    }

    // Members are built from top to bottom and destroyed in reverse, so their order matters. The
    // clock comes first, ahead of whatever might ask for the date; 15 June 2024 falls inside the
    // contracts' term, 2024-01-10 to 2026-07-10.
    RelogioTeste relogio{QDate(2024, 6, 15)};
    BancoIniciado banco;
    // The three data modules take `banco.dm`, so `banco` has to be declared above them. They in
    // turn stand above `p`, and so outlive the windows it holds.
    TDM_2 dm2{banco.dm};
    TDMSearch busca{banco.dm};
    TDMReport relatorios{banco.dm};
    // The call matters for its effect and not for its value: as a member initialiser it runs
    // before `p` is constructed, which a statement in the constructor body could not do.
    bool montagem = InstalarMontagemSemLembretes();
    GravadorDialogos dialogos;
    TFrm_Principal p{banco.dm};
};

// Whether `filho` lies wholly inside `janela`.
bool Dentro(const QWidget *filho, const QWidget *janela)
{
    // `mapTo` needs `janela` to be an ancestor of `filho`. Touching the edge still counts as
    // inside: in a window 100 wide, a child 100 wide fits at x 0, but at x 1 its last column is
    // 100 and the window's is 99.
    const QRect r(filho->mapTo(janela, QPoint(0, 0)), filho->size());
    return janela->rect().contains(r);
}

QString Nome(const QWidget *w)
{
    // Widgets without an object name fall back to their class name, so a failure message still
    // points at something.
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The controls Tab reaches from the first one of `pagina`, in order, while
// the focus stays in the page.
QList<QWidget *> PercorrerTab(QWidget *tela, QWidget *pagina)
{
    QWidget *primeiro = nullptr;
    // The focus chain is a ring, so coming back to `tela` means that it has been searched once. A
    // control that takes focus by click alone is passed over, since Tab would not stop there.
    for (QWidget *w = tela->nextInFocusChain(); w != tela; w = w->nextInFocusChain())
        if (pagina->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            primeiro = w;
            break;
        }
    QList<QWidget *> ordem;
    // A page with no Tab stop gives an empty walk, in which `Recuos` has no step to compare.
    if (!primeiro)
        return ordem;
    primeiro->setFocus(Qt::TabFocusReason);
    // The walk normally ends when the focus leaves the page or returns to a control already
    // listed; 200 steps is the upper bound.
    for (int i = 0; i < 200; ++i) {
        QWidget *foco = QApplication::focusWidget();
        if (!foco || !pagina->isAncestorOf(foco) || ordem.contains(foco))
            break;
        ordem << foco;
        // A real key press is sent, so the walk follows what the controls do with Tab. One that
        // keeps the key for itself leaves the focus in place, and the next turn stops because it
        // is already in the list.
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    return ordem;
}

// Steps of the walk that go back up the page without moving to a column on the right.
QStringList Recuos(QWidget *pagina, const QList<QWidget *> &ordem)
{
    QStringList recuos;
    for (qsizetype i = 1; i < ordem.size(); ++i) {
        const QRect a(ordem[i - 1]->mapTo(pagina, QPoint(0, 0)), ordem[i - 1]->size());
        const QRect b(ordem[i]->mapTo(pagina, QPoint(0, 0)), ordem[i]->size());
        // Suppose the previous control covers x 10 to 109 with its top at y 100. A next control
        // centred at (60, 50) is a step back, while one centred at (300, 50) starts a column on
        // the right and is allowed. A neighbour in the same row passes too, as its centre is not
        // above that top.
        if (b.center().y() < a.top() && b.center().x() <= a.right())
            recuos << Nome(ordem[i - 1]) + QStringLiteral(" -> ") + Nome(ordem[i]);
    }
    return recuos;
}

} // namespace telasciclo_teste
using namespace telasciclo_teste;

TEST_F(TelasCiclo, CadaJanelaCabeNaTelaMaximizadaEEmCascata)
{
    // The registries stay open through the loop, because the cascade at the end has to arrange all
    // of them together.
    QList<TFrm_Cad_Pai *> telas;
    for (const Registro &r : Registros) {
        SCOPED_TRACE(r.acao);
        TFrm_Cad_Pai *tela = abrir(r.acao);
        ASSERT_TRUE(tela);
        telas << tela;
        moldura(tela)->showMaximized();
        QApplication::processEvents();
        capturar(QString::fromLatin1(r.acao) + QStringLiteral("-maximizada"));
        // The area the main window leaves at the screen's size (an offscreen screen may be smaller).
        const QSize area = Tela - (p.size() - p.MdiArea->viewport()->size());
        // The available area is the nominal screen less what the main window spends around its MDI
        // viewport. If the window were 1000×700 with a viewport of 980×600, the bars would take
        // 20×100 and leave 1346×628.
        EXPECT_LE(moldura(tela)->minimumSizeHint().height(), area.height()) << "nothing cut at the bottom";
        EXPECT_LE(moldura(tela)->minimumSizeHint().width(), area.width());
        for (QWidget *w : std::initializer_list<QWidget *>{tela->EdtPesquisa, tela->StsBr0, tela->StsBr1, tela->BtnFechar})
            EXPECT_TRUE(Dentro(w, tela)) << Nome(w).toStdString();
        EXPECT_GE(tela->EdtPesquisa->width(), 150) << "room to type a search";
        // Both rectangles are mapped to `tela` first, since positions relative to different
        // parents could not be compared.
        const QRect estado(tela->StsBr0->mapTo(tela, QPoint(0, 0)), tela->StsBr0->size());
        const QRect total(tela->StsBr1->mapTo(tela, QPoint(0, 0)), tela->StsBr1->size());
        EXPECT_FALSE(estado.intersects(total)) << "the state and the count side by side";
        EXPECT_LE(tela->StsBr0->fontMetrics().horizontalAdvance(QStringLiteral("Consultando")), tela->StsBr0->contentsRect().width());
        tela->PageControl1->setCurrentWidget(tela->TSCadastro);
        QApplication::processEvents();
        capturar(QString::fromLatin1(r.acao) + QStringLiteral("-cadastro"));
        tela->PageControl1->setCurrentWidget(tela->TSConsulta);
        // The frame goes back to its normal state so that Cascata has ordinary windows to arrange.
        moldura(tela)->showNormal();
    }
    p.findChild<QAction *>(QStringLiteral("Cascata"))->trigger();
    QApplication::processEvents();
    capturar(QStringLiteral("cascata"));
    const QRect area = p.MdiArea->viewport()->rect();
    for (TFrm_Cad_Pai *tela : std::as_const(telas)) {
        SCOPED_TRACE(tela->objectName().toStdString());
        // A subwindow's geometry is relative to the viewport, whose own rectangle starts at 0,0,
        // so the two can be compared without mapping.
        EXPECT_TRUE(area.contains(moldura(tela)->geometry())) << "within the area after Cascata";
        EXPECT_LE(tela->minimumSizeHint().height(), tela->height());
    }
}

// The money registries and the protocols at the size they open with and
// maximised: every required control of the record page (the books'
// "Entrada"/"Saída", the protocol's parties) is shown whole, nothing is cut.
TEST_F(TelasCiclo, AsJanelasDeDinheiroCabemNaTelaNoTamanhoEmQueAbrem)
{
    for (const char *acao : {"Cad_Caixa", "FContaCorrente", "FiContasReceber", "FiContasPagar", "Cad_Protocolos"}) {
        SCOPED_TRACE(acao);
        TFrm_Cad_Pai *tela = abrir(acao);
        ASSERT_TRUE(tela);
        // The opening size has to come first: after `showMaximized` the frame is not restored, and
        // the window is closed at the end of both passes.
        for (bool maximizada : {false, true}) {
            SCOPED_TRACE(maximizada ? "maximised" : "opening size");
            if (maximizada)
                moldura(tela)->showMaximized();
            tela->PageControl1->setCurrentWidget(tela->TSCadastro);
            QApplication::processEvents(); // the page laid out,
            QApplication::processEvents(); // then the window grown to it
            capturar(QString::fromLatin1(acao) + (maximizada ? QStringLiteral("-maximizada") : QStringLiteral("-abertura")));
            EXPECT_TRUE(p.MdiArea->viewport()->rect().contains(moldura(tela)->geometry()));
            // Here the smallest size is compared with the size the frame really has, not with the
            // computed area. A layout given less than its minimum would show up as a smaller
            // height.
            EXPECT_LE(moldura(tela)->minimumSizeHint().height(), moldura(tela)->height()) << "nothing squeezed";
            EXPECT_LE(moldura(tela)->minimumSizeHint().width(), moldura(tela)->width()) << "nothing squeezed";
            EXPECT_EQ(Recortados(tela), QStringList{});
            for (QAbstractButton *b : tela->TSCadastro->findChildren<QAbstractButton *>()) {
                // `isHidden` is true for a button hidden itself, not for one whose page is out of
                // view. Buttons on inner tab pages not showing are thus measured too, while the
                // line edits below count just when visible.
                if (!b->isHidden()) {
                    EXPECT_GE(b->height(), b->minimumSizeHint().height()) << Nome(b).toStdString();
                }
            }
            for (QLineEdit *e : tela->TSCadastro->findChildren<QLineEdit *>()) {
                if (e->isVisible()) {
                    EXPECT_GE(e->height(), e->minimumSizeHint().height()) << Nome(e).toStdString();
                }
            }
            tela->PageControl1->setCurrentWidget(tela->TSConsulta);
        }
        moldura(tela)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The prospect registry and the prospect and property archives, at the size
// they open with and maximised: on every page and sub-page nothing is cut or
// squeezed, and the search row and status bar stay inside.
TEST_F(TelasCiclo, InteressadosEArquivosCabemEmCadaAba)
{
    // These rows give the windows something to list: one prospect with IN_EXCLUIDO 'N', and a
    // prospect and a property marked 'S'. They are written before the first of the three windows
    // opens.
    for (const char *sql : {"insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_SITUACAO) "
                            "values (1, 'FERNANDA LIMA', 'N', 'S', 'V', 'A')",
                            "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_SITUACAO, IN_EXCLUSAOMOTIVO) "
                            "values (2, 'ARQUIVADA', 'S', 'S', 'V', 'A', 'DESISTIU')",
                            "update IMOVEIS set IM_EXCLUIDO = 'S', IM_TIPO = 'AP', IM_EXCLUSAOMOTIVO = 'VENDIDO' where IM_CODIGO = 3"})
        banco.executar(QString::fromUtf8(sql));
    for (const char *acao : {"Cad_Interessados", "Arq_Interessados", "Arq_Imoveis"}) {
        SCOPED_TRACE(acao);
        TFrm_Cad_Pai *tela = abrir(acao);
        ASSERT_TRUE(tela);
        // The opening size, maximised, and maximised in the 650 pixels the main
        // window's own bars leave on a 768-pixel screen.
        for (int modo : {0, 1, 2}) {
            const bool maximizada = modo > 0;
            SCOPED_TRACE(modo == 0 ? "opening size" : modo == 1 ? "maximised" : "maximised in 650 pixels");
            // The main window shrinks by the viewport's excess over 650. With a window height of
            // 728 and a viewport of 690 the excess is 40, so the window becomes 688 high and the
            // viewport 650.
            if (modo == 2)
                p.resize(p.width(), p.height() - (p.MdiArea->viewport()->height() - 650));
            if (maximizada)
                moldura(tela)->showMaximized();
            // The same checks serve the pages and their sub-pages. `onde` goes into the trace, so
            // a failure says which tab was showing.
            const auto conferir = [&](const QString &onde) {
                SCOPED_TRACE(onde.toStdString());
                QApplication::processEvents(); // the page laid out,
                QApplication::processEvents(); // then the window grown to it
                EXPECT_TRUE(p.MdiArea->viewport()->rect().contains(moldura(tela)->geometry()));
                EXPECT_LE(moldura(tela)->minimumSizeHint().height(), moldura(tela)->height()) << "nothing squeezed";
                EXPECT_LE(moldura(tela)->minimumSizeHint().width(), moldura(tela)->width()) << "nothing squeezed";
                EXPECT_EQ(Recortados(tela), QStringList{});
                // The search row may be out of view on some pages, so a control that is not
                // visible passes without being measured.
                for (QWidget *w : std::initializer_list<QWidget *>{tela->EdtPesquisa, tela->BtnExecutaPesquisa, tela->StsBr1})
                    EXPECT_TRUE(!w->isVisible() || Dentro(w, tela)) << Nome(w).toStdString();
                for (QWidget *w : tela->PageControl1->currentWidget()->findChildren<QWidget *>())
                    if (w->isVisible() && (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w))) {
                        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << Nome(w).toStdString();
                    }
            };
            for (int i = 0; i < tela->PageControl1->count(); ++i) {
                if (!tela->PageControl1->isTabVisible(i) || !tela->PageControl1->isTabEnabled(i))
                    continue;
                tela->PageControl1->setCurrentIndex(i);
                const QString pagina = tela->PageControl1->tabText(i);
                capturar(QString::fromLatin1(acao) + QStringLiteral("-%1-").arg(modo) + QString::number(i));
                conferir(pagina);
                // The search is recursive, so tab widgets nested deeper are found as well; those
                // not on view when their turn comes are skipped.
                for (QTabWidget *sub : tela->PageControl1->currentWidget()->findChildren<QTabWidget *>()) {
                    if (!sub->isVisible())
                        continue;
                    for (int k = 0; k < sub->count(); ++k) {
                        if (!sub->isTabVisible(k) || !sub->isTabEnabled(k))
                            continue;
                        sub->setCurrentIndex(k);
                        conferir(pagina + QStringLiteral(" / ") + sub->tabText(k));
                    }
                    // The inner tabs return to their first page, so the next size starts from the
                    // same state.
                    sub->setCurrentIndex(0);
                }
            }
            tela->PageControl1->setCurrentIndex(0);
        }
        // The last mode may have shrunk the main window. Its full size is restored before the next
        // registry opens, or that one's opening size would be measured in the smaller area.
        p.setGeometry(QRect(QPoint(0, 0), Tela));
        moldura(tela)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The receipts' windows: the run window and the settlement histories.
TEST_F(TelasCiclo, AsJanelasDeRecibosCabemNaTela)
{
    bool visto = false;
    // The waiter has to exist before the action is triggered: a modal dialog holds `trigger` until
    // it closes, so the checks run inside this callback and `reject` at its end lets the test go
    // on.
    EsperaModal<TFrm_FiltroRecibos> filtro([&](TFrm_FiltroRecibos &f) {
        visto = true;
        QApplication::processEvents();
        capturar(QStringLiteral("receber-pagar"), &f);
        // It fits when its smallest size and its size fit the screen less its frame, nothing cut.
        const QSize cabe = Tela - (f.frameGeometry().size() - f.size());
        EXPECT_LE(f.minimumSizeHint().width(), cabe.width());
        EXPECT_LE(f.minimumSizeHint().height(), cabe.height());
        EXPECT_LE(f.width(), cabe.width());
        EXPECT_LE(f.height(), cabe.height());
        EXPECT_EQ(Recortados(&f), QStringList{});
        f.reject();
    });
    p.findChild<QAction *>(QStringLiteral("Op_Recibo"))->trigger();
    // If the dialog had not appeared, the checks in the callback would have been skipped without a
    // failure; this flag turns that into one.
    EXPECT_TRUE(visto);
    for (const char *acao : {"EstornaQuitacaoLocatario", "EstornaQuitacaoProprietario"}) {
        SCOPED_TRACE(acao);
        p.findChild<QAction *>(QString::fromLatin1(acao))->trigger();
        QMdiSubWindow *sub = p.MdiArea->activeSubWindow();
        ASSERT_TRUE(sub && qobject_cast<TFrm_EstornaQuitacao *>(sub->widget()));
        sub->showMaximized();
        QApplication::processEvents();
        capturar(QString::fromLatin1(acao));
        const QSize area = Tela - (p.size() - p.MdiArea->viewport()->size());
        EXPECT_LE(sub->minimumSizeHint().height(), area.height());
        EXPECT_LE(sub->minimumSizeHint().width(), area.width());
        EXPECT_EQ(Recortados(sub->widget()), QStringList{});
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The receipts form as a tenant run opens it, with the settlement history the
// user left open: it fits the screen, nothing cut, and no other window of its
// own stands in the way.
TEST_F(TelasCiclo, OFormularioDeRecibosComOHistoricoCabeNaTela)
{
    banco.executar(QStringLiteral("update LOCACOES set LO_INICIOCOBRANCA = '01/24', LO_DIABASE = 1"));
    QString nada;
    // The setting is written before the run starts, so that the receipts form finds it on opening;
    // the callback below checks that `PnHist` is indeed visible.
    LerGravarIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("HISTORICORECIBOS"),
                              QStringLiteral("S"), nada);
    // The contracts are due for adjustment: the run first shows its reminder,
    // where the user goes on. Any other modal window is named and closed, so
    // the run never waits on it.
    QStringList outras;
    // Modal dialogs run their own event loop, in which timers still fire. That lets this one act
    // while the `trigger` call at the end of the test is held up.
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&outras] {
        QWidget *m = QApplication::activeModalWidget();
        if (auto *lembrete = qobject_cast<TFrm_MensagemReajuste *>(m)) {
            QTest::mouseClick(lembrete->BtnProsseguir, Qt::LeftButton);
        } else if (m && !qobject_cast<TFrm_FiltroRecibos *>(m) && !qobject_cast<TFrm_RecibosLocacoes *>(m)) {
            // The class and title are noted before `close`, because the window might not exist
            // afterwards. The test ends by expecting this list to be empty.
            outras << QString::fromLatin1(m->metaObject()->className()) + u' ' + m->windowTitle();
            m->close();
        }
    });
    vigia.start();
    bool visto = false;
    // Both waiters are set up before the action runs. The receipts form appears while the filter's
    // callback is still inside its click on `BtnLoc`, so this callback runs nested in the other
    // one.
    EsperaModal<TFrm_RecibosLocacoes> recibos([&](TFrm_RecibosLocacoes &f) {
        visto = true;
        QApplication::processEvents();
        EXPECT_TRUE(f.PnHist->isVisible()) << "the history as the user left it";
        capturar(QStringLiteral("recibos-historico"), &f);
        const QSize cabe = Tela - (f.frameGeometry().size() - f.size());
        EXPECT_LE(f.minimumSizeHint().width(), cabe.width());
        EXPECT_LE(f.minimumSizeHint().height(), cabe.height());
        EXPECT_LE(f.width(), cabe.width());
        EXPECT_LE(f.height(), cabe.height());
        EXPECT_EQ(Recortados(&f), QStringList{});
        f.reject();
    });
    EsperaModal<TFrm_FiltroRecibos> filtro([&](TFrm_FiltroRecibos &f) {
        f.EdtLocacao->setFocus();
        QTest::keyClicks(f.EdtLocacao, QStringLiteral("1"));
        // Tab takes the focus out of the field, so the typed code is finished as it would be for a
        // user before the button is clicked.
        QTest::keyClick(f.EdtLocacao, Qt::Key_Tab);
        QTest::mouseClick(f.BtnLoc, Qt::LeftButton);
        f.reject();
    });
    p.findChild<QAction *>(QStringLiteral("Op_Recibo"))->trigger();
    EXPECT_TRUE(visto) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(outras, QStringList{});
}

TEST_F(TelasCiclo, FecharFechaAJanelaFilhaEAProximaFicaAtiva)
{
    TFrm_Cad_Pai *clientes = abrir("Cad_Clientes");
    // A QPointer turns null when its object is deleted, which is how the test sees that the form
    // itself is gone and not merely hidden.
    QPointer<TFrm_Cad_Pai> imoveis = abrir("Cad_Imoveis");
    ASSERT_TRUE(clientes && imoveis);
    QTest::mouseClick(imoveis->BtnFechar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(imoveis.isNull());
    // This is an ASSERT because the next line dereferences the active subwindow, which would be
    // null if none were left.
    ASSERT_EQ(p.MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(p.MdiArea->activeSubWindow()->widget(), clientes);
}

TEST_F(TelasCiclo, TabPercorreCadaPaginaDoCadastroNaOrdemDaTela)
{
    for (const Registro &r : Registros) {
        SCOPED_TRACE(r.acao);
        TFrm_Cad_Pai *tela = abrir(r.acao);
        ASSERT_TRUE(tela);
        moldura(tela)->showMaximized();
        QTest::keyClick(tela, Qt::Key_F2);
        tela->PageControl1->setCurrentWidget(tela->TSCadastro);
        QApplication::processEvents();
        // The record page, then each page of the tabs it holds.
        QList<QWidget *> paginas{tela->TSCadastro};
        for (QTabWidget *abas : tela->TSCadastro->findChildren<QTabWidget *>())
            if (abas->isVisible())
                for (int i = 0; i < abas->count(); ++i)
                    if (abas->isTabVisible(i))
                        paginas << abas->widget(i);
        for (QWidget *pagina : std::as_const(paginas)) {
            // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is two
            // parents above a page. The page is brought to the front first, since hidden controls
            // cannot take the focus.
            if (auto *abas = qobject_cast<QTabWidget *>(pagina->parentWidget() ? pagina->parentWidget()->parentWidget() : nullptr))
                abas->setCurrentWidget(pagina);
            QApplication::processEvents();
            const QList<QWidget *> ordem = PercorrerTab(tela, pagina);
            EXPECT_EQ(Recuos(pagina, ordem), QStringList{}) << Nome(pagina).toStdString();
        }
        // The edit is cancelled before closing, as a registry with a record left in edit may
        // refuse to close.
        tela->BtnCancelar->click();
        moldura(tela)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TelasCiclo, ORegistroMostradoEALinhaDestacada)
{
    struct Caso
    {
        const char *acao;
        const char *chave;  // the key field, shown on the record page
    };
    for (const Caso &r : {Caso{"Cad_Clientes", "CL_CODIGO"}, Caso{"Cad_Imoveis", "IM_CODIGO"}, Caso{"Cad_Locacoes", "LO_CODIGO"}}) {
        SCOPED_TRACE(r.acao);
        TFrm_Cad_Pai *tela = abrir(r.acao);
        ASSERT_TRUE(tela);
        QApplication::processEvents();
        const ds::DbGrid *grade = tela->DBGridLista;
        ds::ClientDataSet &d = tela->controle().dados();
        int coluna = -1;
        // `fieldAt` gives null past the last column, which ends the search. `coluna` stays -1 when
        // the key is not in the grid, and the ASSERT stops the test before it is used as an index.
        for (int i = 0; grade->fieldAt(i); ++i)
            if (grade->fieldAt(i)->name() == QLatin1String(r.chave))
                coluna = i;
        ASSERT_GE(coluna, 0);
        const int linha = grade->currentIndex().row();
        EXPECT_GE(linha, 0) << "a row is highlighted";
        // `recNo` counts from 1 and grid rows from 0, so the first record, number 1, must be
        // highlighted at row 0.
        EXPECT_EQ(linha, d.recNo() - 1) << "the highlighted row is the current one";
        const QString destacada = grade->model()->index(linha, coluna).data().toString().trimmed();
        EXPECT_EQ(d.field(QString::fromLatin1(r.chave)).displayText().trimmed(), destacada) << "the current record";
        tela->PageControl1->setCurrentWidget(tela->TSCadastro);
        QApplication::processEvents();
        QStringList mostrados;
        // A binding is a child object of the control it serves, so its parent is the widget
        // showing the field. Line edits and labels are read; bindings to other kinds of control
        // are left out.
        for (ds::FieldBinding *b : tela->TSCadastro->findChildren<ds::FieldBinding *>())
            if (b->field() && b->field()->name() == QLatin1String(r.chave)) {
                if (auto *e = qobject_cast<QLineEdit *>(b->parent()))
                    mostrados << e->text().trimmed();
                else if (auto *l = qobject_cast<QLabel *>(b->parent()))
                    mostrados << l->text().trimmed();
            }
        // With no control found, the loop below would compare nothing and pass, so an empty list
        // has to fail here.
        ASSERT_FALSE(mostrados.isEmpty()) << "the record page shows the key";
        for (const QString &m : std::as_const(mostrados))
            EXPECT_EQ(m, destacada);
        moldura(tela)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
