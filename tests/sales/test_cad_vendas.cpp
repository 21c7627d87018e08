// The sale registry by keys and clicks on a real database: the search,
// archiving, a moved sale, the clone, keys from two workstations, the
// commission tab with its participants, the brokers' team, the secondary
// buyers and the instalments kept as a receivable.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "DentroDaTela.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "VistasPainel.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "finance/receivables/UCad_Contas.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "sales/JanelasVendas.h"
#include "sales/UCad_Vendas.h"
#include "sales/UCad_VendasEquipe.h"
#include "sales/UFiltroVendaMovimentacao.h"
#include "sales/UFiltroVendas.h"
#include "sales/UVenda_Comissao.h"
#include "ReceptorUrl.h"
#include "common/library/ExecucaoAcoes.h"
#include "documents/RegistroGeradores.h"
#include "generator/GeradorVenda.h"
#include "sales/UIncluiVendaLancamentos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QButtonGroup>
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QCheckBox>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace cad_vendas_teste {

// Each test gets a fresh object of this fixture, so the constructor's rows, rights and hooks are
// set up again before each one. A test adjusts rows with `m.executar` and rights with `direitos`,
// opens the window with `abrir`, queues the dialog answers it expects, acts by keys and clicks,
// and then compares the screen, the dataset and the stored rows. Rows and rights have to be in
// place before the window opens whenever the window reads them on opening.
class CadVendasTest : public ::testing::Test
{
protected:
    CadVendasTest()
    {
        // A right that is absent from the hash answers "S", so a test names just the rights it
        // wants to restrict. The lambda looks the column up at each call, which lets a test change
        // `direitos` after this point and still be heard. It captures `this`, and that is why the
        // destructor has to replace the source.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        // The default user is ANA, neither a broker-user nor an agency manager, and with no agency
        // of her own. Tests on broker-users overwrite these entries before calling `abrir`. The
        // name ANA comes back in the archiving record and in the credits reports.
        direitos = {{QStringLiteral("US_AGENCIA"), QString()},
                    {QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("N")},
                    {QStringLiteral("US_GERENTE_AGENCIA"), QStringLiteral("N")},
                    {QStringLiteral("US_CORRETOR"), QString()},
                    {QStringLiteral("US_USUARIO"), QStringLiteral("ANA")}};
        // This hook is global and captures the fixture, so it must not outlive it; the destructor
        // clears it by assigning an empty `Ambiente()`.
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // The expected lists and figures of the tests rest on these rows. Broker 4 is in agency 3,
        // broker 6 in agency 5, broker 5 in none and broker 7 is inactive. Sales 12, 20 and 21
        // belong to brokers 5, 4 and 6, and sale 22 has no broker. The highest sale code is 22, so
        // the next new sale shows 23. The statements hold accented names and are read as UTF-8; a
        // Latin-1 reading would store other characters.
        for (const char *sql : {
                 "update CONFIGURACOES set CF_COMISSAOVENDAIMOBILIARIA = 40, CF_COMISSAOVENDACORRETORES = 60",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (5, 'NORTE')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (1, 'Dono', 'N', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (2, 'JOÃO D''ÁVILA', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (3, 'MARIA', 'S', 'N')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_STATUS, CO_COMISSAO, CO_CODAGENCIA) values (4, 'Ana', 'C', 'S', 3, 3)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_STATUS) values (5, 'Bruno', 'C', 'S')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_STATUS, CO_CODAGENCIA) values (6, 'Carla', 'C', 'S', 5)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_STATUS) values (7, 'Inativo', 'C', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_VALORESPVENDA, IM_COMISSAOVENDA, IM_TAXASPROPRIETARIO) values (12, 'Rua 50% Norte, 12', 1, 'S', 'N', 'D', 'S', 200000, 6, 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA) "
                 "values (13, 'Rua Treze', 1, 'S', 'N', 'V', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_VALORESPVENDA) values (14, 'Rua 500, 1', 1, 'S', 'N', 'D', 'S', 90000)",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA, VE_CODCONTARECEBER) "
                 "values (12, 13, 3, 5, '2025-05-15', 100000, 'N', 7)",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (20, 12, 2, 4, '2025-01-02', 200000, 'N')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (21, 13, 3, 6, '2024-05-15', 1, 'N')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (22, 13, 3, '2024-05-14', 1, 'N')",
             })
            m.executar(QString::fromUtf8(sql));
        // Records each property whose status the data module asks to have refreshed, in call
        // order. Tests read `status` to see that a save or an archiving touched the right
        // properties.
        m.dm.AtualizarStatusImovel = [this](int imovel) { status << imovel; };
    }
    // The window goes first, because it was built on `m.dm` and `dm2`, which are destroyed after
    // this body as members. The two global hooks are emptied next, as their lambdas point into
    // this object and the following test would otherwise call into a dead one.
    ~CadVendasTest() override
    {
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // Builds the window on the heap and keeps it in `janela`, where `listadas`, `pesquisar` and
    // `irPara` look for it; those helpers need `abrir` to have run. A second call overwrites the
    // pointer, so tests that reopen the window delete the former one first. The wait for
    // activation matters because key and focus tests need an active window.
    TFrm_Cad_Vendas &abrir()
    {
        janela = new TFrm_Cad_Vendas(nullptr, m.dm, dm2);
        // Closing must not destroy the window: the fixture deletes it in its destructor, and the
        // tests hold a reference to it until they end.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        // An `ASSERT_` macro returns without a value and so cannot be used in a function that
        // returns a reference. A failure here is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    // The codes listed, in order.
    QString listadas() const
    {
        // Walks the dataset the grid shows from first to last row and leaves its cursor past the
        // end, so a test that needs a current sale must go back to one with `irPara`. An empty
        // list gives an empty text.
        ds::DataSet &d = janela->controle().dados();
        QList<int> codigos;
        for (d.first(); !d.eof(); d.next())
            codigos << d.field(QStringLiteral("VE_CODIGO")).asInteger();
        // Sorting as numbers makes the expectation independent of the order the list happens to
        // have. It is done before the conversion to text, where 9 would come after 12.
        std::sort(codigos.begin(), codigos.end());
        QStringList t;
        for (int c : codigos)
            t << QString::number(c);
        return t.join(u',');
    }

    // The search combines this text with whatever the agency bar and the two period boxes hold at
    // that moment. A test that wants another period sets those boxes first. An empty text leaves
    // just the agency and the period to restrict the list.
    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::mouseClick(janela->BtnExecutaPesquisa, Qt::LeftButton);
    }

    // Makes a stored sale the current one and shows its record page. The sale must lie within the
    // period and agency on screen: sale 20, of 02/01/2025, is inside the default year that ends on
    // 15/05/2025, while sale 22, of 14/05/2024, is a day outside it.
    void irPara(int venda)
    {
        pesquisar(QString::number(venda));
        ds::DataSet &d = janela->controle().dados();
        // The search can list more than the wanted sale: "12" also brings sale 20, whose property
        // is number 12. Hence the explicit move to the code. A failed `ASSERT_` here leaves this
        // helper but not the test that called it.
        ASSERT_TRUE(d.locate(QStringLiteral("VE_CODIGO"), venda));
        janela->PageControl1->setCurrentWidget(janela->TSCadastro);
        QApplication::processEvents();
    }

    // Types as a user does: the selection makes the first key replace the old content, and the Tab
    // leaves the box, which is when the window reads and checks the value. `setText` would skip
    // both the keystrokes and the leaving. With an empty `texto` nothing replaces the selection,
    // so the box keeps its content and is merely passed through.
    static void digitar(QLineEdit *caixa, const QString &texto)
    {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }

    // Reads with a query of its own instead of the window's dataset, so an expectation on it
    // speaks of the stored row and not of an edit still pending. Where a column may be null, the
    // tests wrap it in `coalesce` to get a definite text.
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // Declared before `busca` and `dm2`, which are built on its `dm`. Members are built in the
    // order of declaration and destroyed in reverse, so the data module outlives both; reordering
    // these lines would break that.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    TDM_2 dm2{m.dm};
    // Today is fixed at 15/05/2025. The default search period, the dates of the seed sales and the
    // validity of the reservation in a later test are all chosen around that day.
    RelogioTeste relogio{QDate(2025, 5, 15)};
    // Dialogs are answered from a queue instead of by a user. The answers are taken in the order
    // the dialogs appear, so a test queues them before the action, and `limpar` separates the
    // dialogs of one step from those of the next.
    GravadorDialogos dialogos;
    QHash<QString, QString> direitos;
    // A `QPointer` turns null when the window is deleted, so the `delete janela.data()` in the
    // tests and the one in the destructor cannot hit the same window twice.
    QPointer<TFrm_Cad_Vendas> janela;
    QList<int> status;

    // Sale 20 being edited, on its commission tab.
    TFrm_Cad_Vendas &editarComissao()
    {
        // Typing into the description of the total value puts the sale in edit by the user's route
        // without touching a figure the commission depends on. The text "a vista" is later looked
        // for in the stored row by some tests. The callers check the edit state themselves before
        // going on.
        TFrm_Cad_Vendas &j = abrir();
        irPara(20);
        digitar(j.findChild<QLineEdit *>(QStringLiteral("EdtVE_DESCRVALORTOTAL")), QStringLiteral("a vista"));
        j.PageControl2->setCurrentWidget(j.TabSheet2);
        QApplication::processEvents();
        return j;
    }

    // Sale 20 with a commission of 10.000,00 (5 %), no discount, split 40 % to
    // the agency and 60 % to the brokers, in edit on the commission tab.
    TFrm_Cad_Vendas &editarComissaoRepartida()
    {
        // The row is written before the window opens, so the edit starts from it. The figures
        // agree with each other: 5 % of the sale's 200.000,00 is 10.000,00, and 4.000,00 plus
        // 6.000,00 use it up exactly, so a smaller commission at once leaves the parts above it.
        m.executar(QStringLiteral("update VENDAS set VE_COMISSAO = 10000, VE_COMISSAOPERCENTUAL = 5, VE_DESCONTO_BRINDE = 0, "
                                  "VE_DESCONTO_NOTA = 0, VE_COMISSAOIMOB = 4000, VE_COMISSAOIMOBPERCENTUAL = 40, VE_COMISSAOCORR = 6000, "
                                  "VE_COMISSAOCORRPERCENTUAL = 60 where VE_CODIGO = 20"));
        return editarComissao();
    }

    // The columns as the boxes show them: percentages as stored, amounts in the Brazilian form.
    static QString Figuras(ds::DataSet &d, std::initializer_list<const char *> campos)
    {
        // The name's ending decides the form. `VE_COMISSAOPERCENTUAL` with `VE_COMISSAO` gives,
        // for instance, "5 10.000,00". The values follow the order of `campos`, so one comparison
        // covers the whole row of figures and shows any that moved by mistake.
        QStringList t;
        for (const char *c : campos)
            t << (QByteArray(c).endsWith("PERCENTUAL") ? d.field(QString::fromLatin1(c)).asString()
                                                       : d.field(QString::fromLatin1(c)).asCurrency().toBr());
        return t.join(u' ');
    }
};

// Picks the look-up's first row found for `texto` once the look-up is up.
void EscolherPesquisando(const QString &texto)
{
    // Call this before the click that opens the look-up: that click does not return until the
    // modal window closes, so the choice has to run from a timer inside its event loop. While no
    // look-up is active the function queues itself again for the next turn, which is why a look-up
    // has to follow the call.
    QTimer::singleShot(0, [texto] {
        // The cast gives null both when no modal window is up and when the active one is not a
        // look-up, so another dialog is not mistaken for it.
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        if (!consulta) {
            EscolherPesquisando(texto);
            return;
        }
        consulta->EdtPesquisa->setText(texto);
        consulta->BtnExecutaPesquisaClick();
        consulta->BtnSelecionar->click();
    });
}

} // namespace cad_vendas_teste

using namespace cad_vendas_teste;

TEST_F(CadVendasTest, TheSearchByTextAgencyAndPeriod)
{
    TFrm_Cad_Vendas &j = abrir();
    // Sale 21, of 15/05/2024, is on the first day and sale 12, of 15/05/2025, on the last. Sale 22
    // is one day too old and stays out.
    EXPECT_EQ(listadas(), QStringLiteral("12,20,21")) << "a year back from today, both ends included";
    // `agencia` is the position in the agency bar, not an agency code: 0 is no restriction, 1 the
    // sales without an agency, 2 agency 3 and 3 agency 5. The agency is that of the sale's broker,
    // so position 1 lists sale 12, whose broker has none, and sale 22, which has no broker.
    struct Caso
    {
        const char *texto;
        int agencia;
        const char *de, *ate;
        const char *listadas;
    };
    // "12" finds sale 12 by its code and sale 20 through property 12, whereas "12a" is not read as
    // 12 and finds nothing. 4294967308 is 2^32 + 12, so a reading cut to 32 bits would wrongly
    // list sale 12. "davila" has to find "JOÃO D'ÁVILA" despite case, accent and apostrophe. The
    // last row has a period that ends before it starts and lists nothing.
    const Caso casos[] = {
        {"12", 0, "01/01/2024", "31/12/2025", "12,20"},
        {"12a", 0, "01/01/2024", "31/12/2025", ""},
        {"4294967308", 0, "01/01/2024", "31/12/2025", ""},  // 12 beyond 32 bits: no code
        {"davila", 0, "01/01/2024", "31/12/2025", "20"},
        {"50%", 0, "01/01/2024", "31/12/2025", "20"},
        {"", 1, "01/01/2024", "31/12/2025", "12,22"},
        {"", 2, "01/01/2024", "31/12/2025", "20"},
        {"", 3, "01/01/2024", "31/12/2025", "21"},
        {"", 0, "15/05/2025", "15/05/2025", "12"},
        {"", 0, "14/05/2024", "15/05/2024", "21,22"},
        {"", 0, "16/05/2025", "15/05/2025", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // Changing the bar runs a search of its own, still with the previous case's period. The
        // list compared below is that of the explicit search, made once the period boxes hold this
        // case's dates.
        j.cbAgenciaNome->setCurrentIndex(c.agencia);
        j.EdtDataDE->setText(QString::fromLatin1(c.de));
        j.EdtDataATE->setText(QString::fromLatin1(c.ate));
        pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(listadas(), QString::fromLatin1(c.listadas)) << c.agencia << ' ' << c.de;
    }
    // Neither the code that is too large nor the reversed period is an error to the user: both
    // give an empty list without a dialog.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // A period box that is no date: said, and the list as the base text gives it.
    dialogos.responder(Dialogos::Ok);
    j.cbAgenciaNome->setCurrentIndex(0);
    j.EdtDataDE->setText(QStringLiteral("31/02/2025"));
    pesquisar(QString());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Erro ao tentar aplicar o filtro! Data inválida: \"31/02/2025\""));
    // Sale 22 shows that the period no longer restricts anything here: after the error the list
    // falls back to its unfiltered text instead of staying empty or keeping the previous result.
    EXPECT_EQ(listadas(), QStringLiteral("12,20,21,22"));
    // Leaving it repairs it and searches again.
    j.EdtDataDE->setFocus();
    // The Tab makes the box lose focus, which replaces the impossible date by the default start, a
    // year before the fixed today. The end box still holds 15/05/2025 from the last case, so the
    // list is the same as on opening.
    QTest::keyClick(j.EdtDataDE, Qt::Key_Tab);
    EXPECT_EQ(j.EdtDataDE->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(listadas(), QStringLiteral("12,20,21"));
}

TEST_F(CadVendasTest, ABrokerUserSeesOnlyHisSalesEvenAfterAFailedSearch)
{
    // Both rights are set before the window opens, since its caption and its list depend on them.
    // Broker 4 is the one of sale 20 and of no other seed sale.
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("4"));
    TFrm_Cad_Vendas &j = abrir();
    EXPECT_EQ(j.BtnComissoes->text(), QStringLiteral("Minhas Comissões Pendentes"));
    // Mode 1 goes with the broker-user; for an ordinary user the commission control receives mode
    // 0, as a later test reads from the opened window.
    EXPECT_EQ(j.ModoComissoes(), 1);
    // A start in 2020 takes in the dates of all four sales, so what keeps 12, 21 and 22 off the
    // list is the broker restriction and not the period.
    j.EdtDataDE->setText(QStringLiteral("01/01/2020"));
    pesquisar(QString());
    EXPECT_EQ(listadas(), QStringLiteral("20"));
    dialogos.responder(Dialogos::Ok);
    // A dash the name's character set cannot take: the engine refuses the search.
    pesquisar(QString::fromUtf8("x – y"));
    ASSERT_EQ(dialogos.pedidos().size(), 1) << "the search failed";
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Erro ao tentar aplicar o filtro! ")));
    // For an ordinary user a failed search falls back to a list of all four sales. The broker
    // restriction has to hold in that fallback as well, otherwise an error would show him the
    // sales of others.
    EXPECT_EQ(listadas(), QStringLiteral("20"));
}

// "Re&ceber/Pagar" and "&Movimentação" are for everyone but a broker-user
// without the agency manager's rights; for him they are hidden and refused.
TEST_F(CadVendasTest, TheLedgerDoorsAreClosedToABrokerUserWhoIsNoManager)
{
    // A ledger row gives the report button something to report. It is then enabled, as asserted
    // below, and a click on it without effect proves the refusal and not just a disabled button.
    m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DEBCRED, VL_VALOR) values (1, 20, 'C', 10)"));
    struct Caso
    {
        const char *corretor, *gerente;
        bool portas;
    };
    // The three users are an ordinary one, a broker-user, and a broker-user who is also an agency
    // manager. Just the middle one is kept out, so the test covers both the restriction and its
    // exception.
    for (const Caso &c : {Caso{"N", "N", true}, Caso{"S", "N", false}, Caso{"S", "S", true}}) {
        direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QString::fromLatin1(c.corretor));
        direitos.insert(QStringLiteral("US_GERENTE_AGENCIA"), QString::fromLatin1(c.gerente));
        direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("4"));
        // The rights changed above are meant for a new window, and `abrir` overwrites the pointer,
        // so the former window is deleted first. In the first round the pointer is null and the
        // `delete` does nothing.
        delete janela.data();
        TFrm_Cad_Vendas &j = abrir();
        j.EdtDataDE->setText(QStringLiteral("01/01/2020"));
        irPara(20);
        j.PageControl2->setCurrentWidget(j.TabSheet3);
        EXPECT_EQ(j.BtnDetalhamento->isVisible(), c.portas) << c.corretor << c.gerente;
        EXPECT_EQ(j.SbRelatorio->isVisible(), c.portas) << c.corretor << c.gerente;
        if (c.portas)
            continue;
        // The two watchers are set before the clicks and would close the screens should they open,
        // so a regression fails the expectations below instead of leaving the test blocked in a
        // modal loop.
        EsperaModal<TFrm_IncluiVendaLancamentos> ledger([](TFrm_IncluiVendaLancamentos &l) { l.close(); });
        EsperaModal<TFrm_FiltroVendaMovimentacao> filtro([](TFrm_FiltroVendaMovimentacao &f) { f.close(); });
        ASSERT_TRUE(j.SbRelatorio->isEnabled());
        // `click()` works on a hidden button as long as it is enabled, which a mouse click could
        // not imitate. That is how the test reaches the check inside the handler, behind the
        // hidden button.
        j.BtnDetalhamento->click();
        j.SbRelatorio->click();
        EXPECT_FALSE(ledger.executou());
        EXPECT_FALSE(filtro.executou());
    }
}

TEST_F(CadVendasTest, TheMovementsTabListsTheSalesLedgerAndOpensItsScreens)
{
    // key, direction, type, kind, broker, value
    for (const char *l : {"1, 'C', 'C', 'M', null, 1000", "2, 'D', 'C', 'M', 4, 300", "3, 'C', null, null, null, 25", "4, 'C', 'C', 'P', null, 500",
                          "5, 'C', 'C', 'M', 4, 200", "6, 'C', 'C', 'M', null, 77"})
        m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_CORRETOR, VL_VALOR, "
                                  "VL_VENDA, VL_DATA) values (%1, 20, '2025-05-15')")
                       .arg(QString::fromLatin1(l)));
    // Row 6 was inserted with the others for sale 20 and is moved to sale 12 here. Its 77,00 must
    // then appear in no total and in no row count of sale 20.
    m.executar(QStringLiteral("update VENDALANCAMENTOS set VL_VENDA = 12 where VL_CODDIGO = 6"));
    TFrm_Cad_Vendas &j = abrir();
    // Collects the texts the busy panel shows from now on. The search done by `irPara` is the
    // first; clearing the list afterwards makes the next count speak of the movements tab alone.
    VistasPainel painel(j.pnBuscandoRegistros, j.pnBuscandoRegistrosInterior);
    irPara(20);
    EXPECT_EQ(painel.textos.value(0), QStringLiteral("AGUARDE, CARREGANDO REGISTROS...")) << "the search";
    painel.textos.clear();
    j.PageControl2->setCurrentWidget(j.TabSheet3);
    EXPECT_EQ(painel.textos.size(), 1) << "the tab lists under the busy panel";
    EXPECT_FALSE(j.pnBuscandoRegistros->isVisible());
    capturarEmTelaPequena(j, "vendas_movimentacoes");
    struct Caso
    {
        int tipo;
        bool previsoes, realizados;
        int linhas;
        const char *totais;  // received, paid, balance, forecast to receive, forecast to pay
    };
    // With type 0, received is 1.000,00 + 25,00 = 1.025,00, paid is 300,00 and the balance 725,00;
    // the 500,00 is a forecast and stays apart. Row 5, a credit of 200,00 tied to a broker, is
    // listed but enters no total. Type 2 lists just the row without a type and counts nothing.
    // With both boxes off the five rows are listed and the totals are zero.
    const Caso casos[] = {
        {0, true, true, 5, "1.025,00|300,00|725,00|500,00|0,00"},
        {1, true, true, 5, "1.000,00|300,00|700,00|500,00|0,00"},  // the row without type is listed, not counted
        {2, true, true, 1, "0,00|0,00|0,00|0,00|0,00"},
        {0, false, true, 4, "1.025,00|300,00|725,00|0,00|0,00"},
        {0, false, false, 5, "0,00|0,00|0,00|0,00|0,00"},
    };
    for (const Caso &c : casos) {
        // Both boxes are set before the type is clicked, so the click lists with the full
        // combination of the case; rows and totals are read after it.
        j.cbListarPrevisoes->setChecked(c.previsoes);
        j.cbListarRecebPgto->setChecked(c.realizados);
        QTest::mouseClick(j.rgFiltrarMovimentacoes->button(c.tipo), Qt::LeftButton);
        EXPECT_EQ(j.DBGrid1->model()->rowCount(), c.linhas) << c.tipo << c.previsoes << c.realizados;
        const QStringList totais{j.LblTotalRecebido->text(), j.LblTotalPago->text(), j.LblSaldo->text(), j.LblPrevistoReceber->text(),
                                 j.LblPrevistoPagar->text()};
        EXPECT_EQ(totais.join(u'|'), QString::fromLatin1(c.totais)) << c.tipo << c.previsoes << c.realizados;
    }
    EXPECT_TRUE(j.SbRelatorio->isEnabled());

    // The ledger screen opens on the stored sale only.
    m.dm.cds_vendas.edit();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnDetalhamento, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, grave o registro da venda antes de incluir lançamentos!"));
    m.dm.cds_vendas.cancel();
    QString venda;
    // The watcher must exist before the click, because the click returns after the ledger screen
    // has closed. The label is copied inside the callback, while that screen is still there to be
    // read.
    EsperaModal<TFrm_IncluiVendaLancamentos> ledger([&venda](TFrm_IncluiVendaLancamentos &l) {
        venda = l.LblVenda->text();
        l.close();
    });
    QTest::mouseClick(j.BtnDetalhamento, Qt::LeftButton);
    // The ledger screen shows the sale's code padded to four digits.
    EXPECT_EQ(venda, QStringLiteral("0020"));
    EsperaModal<TFrm_FiltroVendaMovimentacao> filtro([](TFrm_FiltroVendaMovimentacao &f) { f.close(); });
    QTest::mouseClick(j.SbRelatorio, Qt::LeftButton);
    EXPECT_TRUE(filtro.executou());
    // The last case left both boxes off, which lists five rows. The same count after the two
    // screens have closed shows that the tab was filled again and not left empty.
    EXPECT_EQ(j.DBGrid1->model()->rowCount(), 5) << "the tab's list again";
}

namespace cad_vendas_teste {

// A window of another issue: records what it was given, then closes.
class JanelaSubstituta : public QDialog
{
public:
    // The log is held by reference, so it must outlive the window; the test declares it before
    // anything is registered. The window is a child of `dono`, which can delete it as its parent.
    JanelaSubstituta(QWidget *dono, QString classe, QStringList &log)
        : QDialog(dono)
        , m_classe(std::move(classe))
        , m_log(log)
    {
    }

protected:
    // The properties are read when the window is shown, so the log holds what the caller had set
    // by then. An entry looks like "TFrm_Documentos|tipo=VENDA|codigo=20": the class first, then
    // each property in the order Qt returns it.
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        QStringList dados{m_classe};
        for (const QByteArray &nome : dynamicPropertyNames()) {
            const QVariant v = property(nome.constData());
            // A list would give no useful text, so its length is written instead, as in
            // "vendas=3". That is enough to compare the number of sales handed over with the
            // number listed.
            dados << QString::fromLatin1(nome) + u'=' + (v.typeId() == QMetaType::QVariantList ? QString::number(v.toList().size()) : v.toString());
        }
        m_log << dados.join(u'|');
        // The rejection waits for the next turn of the event loop, when the window has finished
        // showing and the caller's modal loop is running to be ended by it.
        QTimer::singleShot(0, this, &QDialog::reject);
    }

private:
    QString m_classe;
    QStringList &m_log;
};

} // namespace cad_vendas_teste

TEST_F(CadVendasTest, TheLinksOpenTheirWindowsOnceRegistered)
{
    TFrm_Cad_Vendas &j = abrir();
    // The start date is more than a setting of the search: the credits reports print the period
    // from these boxes, and the expected text further down repeats 01/01/2024.
    j.EdtDataDE->setText(QStringLiteral("01/01/2024"));
    pesquisar(QString());
    irPara(20);
    // With no window registered under the class a button opens, the button stays disabled instead
    // of failing when clicked.
    for (QPushButton *b : {j.BtnDocumentos, j.BtnRelatorio, j.BtnCreditos, j.BtnComissoes})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    QStringList log;
    const QStringList classes{QStringLiteral("TFrm_Venda_Comissao"), QStringLiteral("TFrm_FiltroVendas"), QStringLiteral("Tfrm_RelVendaCreditoRecebido"),
                              QStringLiteral("TFrm_Documentos"), QStringLiteral("TFrm_DocumentosGerados")};
    // The registry and the generators are global, so what is registered here would enable buttons
    // in later tests. The guard also runs when an `ASSERT_` leaves the test early. It removes the
    // five classes even if the last two had not been registered yet.
    const auto removeTudo = qScopeGuard([&classes] {
        for (const QString &c : classes)
            RegistroJanelas::Principal().RemoverJanela(c);
        RemoverGerador(QStringLiteral("V"));
    });
    for (const QString &c : classes.mid(0, 3))
        RegistroJanelas::Principal().RegistrarJanela(c, [c, &log](QWidget *dono) -> QWidget * { return new JanelaSubstituta(dono, c, log); });
    // The buttons follow the registry while the window is open: it was built before these classes
    // were registered and is not reopened.
    EXPECT_TRUE(j.BtnRelatorio->isEnabled());
    EXPECT_TRUE(j.BtnCreditos->isEnabled());
    // The documents button needs more than the other two: the sale's generator and the document
    // windows. It is looked at again once both have been registered.
    EXPECT_FALSE(j.BtnDocumentos->isEnabled()) << "no sale generator yet";
    RegistrarGeradorVenda();
    for (const QString &c : classes.mid(3))
        RegistroJanelas::Principal().RegistrarJanela(c, [c, &log](QWidget *dono) -> QWidget * { return new JanelaSubstituta(dono, c, log); });
    EXPECT_TRUE(j.BtnDocumentos->isEnabled());

    QTest::mouseClick(j.BtnRelatorio, Qt::LeftButton);
    // The commission control loads under the busy panel, which then gets its own text back.
    const QString textoPainel = j.pnBuscandoRegistrosInterior->text();
    VistasPainel painel(j.pnBuscandoRegistros, j.pnBuscandoRegistrosInterior);
    QTest::mouseClick(j.BtnComissoes, Qt::LeftButton);
    EXPECT_EQ(painel.textos, QStringList{QStringLiteral("CARREGANDO CONTROLE DE COMISSÕES...")});
    EXPECT_FALSE(j.pnBuscandoRegistros->isVisible());
    EXPECT_EQ(j.pnBuscandoRegistrosInterior->text(), textoPainel);
    // An `ASSERT_`, because the lines below index the log and would read past its end if one of
    // the two windows had not opened.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("TFrm_FiltroVendas"));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("TFrm_Venda_Comissao"))) << log[1].toStdString();

    // Documents: templates first, then the generator or, once the sale has some, their list.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnDocumentos, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados das vendas!"));
    // The three clicks on the same button walk through its choices. Without a template of type 'V'
    // there is just the message; with one, the first document window opens; with a row in
    // VENDASDOCS for sale 20, the list of generated documents opens instead.
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_TIPO, DC_SIGLA) values (1, 'V', 'CV')"));
    QTest::mouseClick(j.BtnDocumentos, Qt::LeftButton);
    m.executar(QStringLiteral("insert into VENDASDOCS (VD_CODIGO, VD_VENDA) values (1, 20)"));
    QTest::mouseClick(j.BtnDocumentos, Qt::LeftButton);
    EXPECT_EQ(log.mid(2), (QStringList{QStringLiteral("TFrm_Documentos|tipo=VENDA|codigo=20"), QStringLiteral("TFrm_DocumentosGerados|tipo=VENDA|codigo=20")}));

    // The six credits reports, each with its row of settings, over every listed sale; the fetch size stays.
    log.clear();
    // The reports have to take in every listed sale, whatever the limit of rows the user has set.
    // The box is read before and after to show that his number is still there.
    const QString qtde = j.edtQtdeRegistros->text();
    // The actions are triggered in their own order and `esperados` follows it: commissions first,
    // then the other movements, each as summary, detailed and forecast. Changing the order of the
    // menu means changing that table.
    for (QAction *a : j.ItensCreditos)
        a->trigger();
    // The end of the period is the fixed today, 15/05/2025, which the end box got by default. The
    // user's name in the same reports is the right US_USUARIO from the constructor.
    const QString periodo = QStringLiteral("periodo=IMÓVEIS VENDIDOS DURANTE O PERÍODO DE 01/01/2024 E 15/05/2025");
    const char *const esperados[] = {
        "detalhado=false|tipoLancamento=C|tipoEntrada=M|informacao=REFERENTE À COMISSÕES|titulo=Recebimentos - Resumido",
        "detalhado=true|tipoLancamento=C|tipoEntrada=M|informacao=REFERENTE À COMISSÕES|titulo=Recebimentos - Detalhado",
        "detalhado=true|tipoLancamento=C|tipoEntrada=P|informacao=PREVISÃO DAS COMISSÕES|titulo=Previsão de Recebimentos - Detalhado",
        "detalhado=false|tipoLancamento=O|tipoEntrada=M|informacao=REFERENTE À OUTRAS MOVIMENTAÇÕES|titulo=Recebimentos - Resumido",
        "detalhado=true|tipoLancamento=O|tipoEntrada=M|informacao=REFERENTE À OUTRAS MOVIMENTAÇÕES|titulo=Recebimentos - Detalhado",
        "detalhado=true|tipoLancamento=O|tipoEntrada=P|informacao=PREVISÃO DAS OUTRAS MOVIMENTAÇÕES|titulo=Previsão de Recebimentos - Detalhado",
    };
    ASSERT_EQ(log.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(log[i].contains(QString::fromUtf8(esperados[i]))) << log[i].toStdString();
        // The expected number is taken from the list itself, so the check holds for whatever the
        // last search has listed. `listadas` moves the cursor, which does no harm as no later step
        // here depends on the current sale's row.
        EXPECT_TRUE(log[i].contains(QStringLiteral("vendas=%1").arg(listadas().split(u',').size()))) << log[i].toStdString();
        EXPECT_TRUE(log[i].contains(periodo)) << log[i].toStdString();
        EXPECT_TRUE(log[i].contains(QStringLiteral("USUÁRIO: ANA"))) << log[i].toStdString();
    }
    EXPECT_EQ(j.edtQtdeRegistros->text(), qtde);

    // The property's and the buyer's registries, through the main window's actions.
    const QStringList cadastros{QStringLiteral("TFrm_Cad_Imoveis"), QStringLiteral("TFrm_Cad_Clientes")};
    for (const QString &c : cadastros)
        RegistroJanelas::Principal().RegistrarJanela(c, [c, &log](QWidget *dono) -> QWidget * { return new JanelaSubstituta(dono, c, log); });
    const auto semCadastros = qScopeGuard([&cadastros] {
        for (const QString &c : cadastros)
            RegistroJanelas::Principal().RemoverJanela(c);
    });
    QStringList acoes;
    // With this executor the two buttons merely leave the name of the action they ask for, and no
    // registry opens. The executor is global and captures a local list, so the guard on the next
    // line must take it away before that list goes.
    ExecucaoAcoes::DefinirExecutor([&acoes](const QString &acao, bool) { acoes << acao; });
    const auto semExecutor = qScopeGuard([] { ExecucaoAcoes::DefinirExecutor({}); });
    QTest::mouseClick(j.Btnimovel, Qt::LeftButton);
    QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(acoes, (QStringList{QStringLiteral("Cad_Imoveis"), QStringLiteral("Cad_Clientes")}));

    // The list to a spreadsheet.
    ReceptorUrl receptor;
    // The export ends by opening the file on the desktop. The handler catches that request, which
    // gives the test the path and keeps a spreadsheet program from starting. It is removed right
    // after the export, ahead of the `ASSERT_` that could leave the test with the handler still
    // pointing at a local object.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
    j.Exportaremailsparamaladireta1->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(receptor.abertas.size(), 1);
    const QString arquivo = receptor.abertas.first().toLocalFile();
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("Sistema Velq - Cadastro de Vendas")));
    QProcess unzip;
    // An xlsx file is a zip archive whose cell texts are usually kept in `xl/sharedStrings.xml`,
    // so printing that entry is enough to look for an address. The machine that runs the test
    // needs the `unzip` command; without it the wait below fails.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("Rua 50% Norte")));
    QFile::remove(arquivo);
}

TEST_F(CadVendasTest, ArchivingAsksAReasonOfUpToThirtyCharacters)
{
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    // Seven answers for seven dialogs: the confirmation, a reason of 31 characters, its warning, a
    // reason of three spaces, its warning again, a cancelled input and the closing notice. The
    // window asks again after each bad reason until one is valid or the user gives up.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok, QString(31, u'm'));
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok, QStringLiteral("   "));
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Cancelar);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    const QStringList textos = dialogos.textos();
    // The count comes first because the lines below index the texts, and because a dialog more or
    // less would shift every answer queued above.
    ASSERT_EQ(textos.size(), 7);
    EXPECT_EQ(textos.at(0), QStringLiteral("Deseja realmente enviar esta venda para o arquivo morto?"));
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, QStringLiteral("Envio da venda para arquivo morto"));
    EXPECT_EQ(textos.at(2), QStringLiteral("Você precisa informar o motivo que está enviando para o arquivo morto!\r\r[Até 30 caracteres]"));
    EXPECT_EQ(dialogos.pedidos().at(2).titulo, QStringLiteral("Atenção (Excluir)"));
    EXPECT_EQ(textos.at(6), QStringLiteral("Procedimento cancelado.\rVocê precisa informar o motivo que está enviando para o arquivo morto!"));
    EXPECT_EQ(ler(QStringLiteral("select VE_EXCLUIDA from VENDAS where VE_CODIGO = 20")), QStringLiteral("N"));

    // Clears the seven dialogs of the first round, so that the second starts with an empty record
    // and its own answers.
    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    // Thirty characters are accepted and 31 were refused above, which pins the limit from both
    // sides.
    dialogos.responder(Dialogos::Ok, QString(30, u'm'));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Venda enviada para o arquivo morto com sucesso."));
    // The two columns are read as one text: "S" for archived followed by the user's name "ANA".
    EXPECT_EQ(ler(QStringLiteral("select VE_EXCLUIDA || VE_EXCLUSAOUSUARIO from VENDAS where VE_CODIGO = 20")), QStringLiteral("SANA"));
    EXPECT_EQ(ler(QStringLiteral("select IM_ESTADO from IMOVEIS where IM_CODIGO = 12")), QStringLiteral("D"));
    // Compared as a whole list: the refused round refreshed no property, and the accepted one
    // refreshed property 12 exactly once.
    EXPECT_EQ(status, QList<int>{12});
    EXPECT_FALSE(listadas().contains(QStringLiteral("20")));
}

TEST_F(CadVendasTest, AMovedSaleFreesItsFormerPropertyAndTheCloneHasNoReceivable)
{
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    j.controle().dados().edit();
    // Property 14 is on offer and belongs to no sale, so the change from 12 to 14 is accepted.
    // Saving has to refresh both properties, since 12 loses its sale as 14 gains one.
    digitar(j.EdtCodImovel, QStringLiteral("14"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select VE_IMOVEL from VENDAS where VE_CODIGO = 20")), QStringLiteral("14"));
    EXPECT_TRUE(status.contains(12)) << "the former property";
    EXPECT_TRUE(status.contains(14));

    // Sale 12 is the seed sale that carries a receivable, number 7. The copy must not share it, or
    // two sales would point at the same account; the buyer, on the other hand, is copied.
    irPara(12);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnClonar, Qt::LeftButton);
    ds::DataSet &d = j.controle().dados();
    // One more than the highest stored code, 22.
    EXPECT_EQ(d.field(QStringLiteral("VE_CODIGO")).asInteger(), 23);
    EXPECT_TRUE(d.field(QStringLiteral("VE_CODCONTARECEBER")).isNull());
    EXPECT_EQ(d.field(QStringLiteral("VE_COMPRADOR")).asInteger(), 3);
    // The copy is dropped unsaved, so the window is not destroyed with an open insert.
    d.cancel();
}

TEST_F(CadVendasTest, ThreeThirdsAddUpAndASumAbove100IsNeverStored)
{
    // A pool of 100,00 makes a third come out at 33,333333, which cannot be paid in cents. Two
    // participants get 33,33 and the third the remaining 33,34, so the sum is the pool again.
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAOCORR = 100 where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    // Broker 4 comes twice on purpose: the same broker may hold more than one part of the
    // division.
    for (const char *corretor : {"4", "5", "4"}) {
        QTest::mouseClick(j.BtnIncluiParticipante, Qt::LeftButton);
        digitar(j.EdtCorretorParticipante, QString::fromLatin1(corretor));
        digitar(j.EdtPercentual, QStringLiteral("33,333333"));
        QTest::mouseClick(j.BtnGravarPart, Qt::LeftButton);
    }
    EXPECT_EQ(ler(QStringLiteral("select list(VP_SEQUENCIA || ':' || VP_VALOR, ' ') from (select * from VENDAPARTICIPANTES order by VP_SEQUENCIA)")),
              QStringLiteral("1:33.330000 2:33.330000 3:33.340000"));
    EXPECT_EQ(j.LblTotalValor->text(), QStringLiteral("100,00"));
    // The percentages add up to 99,999999 and not to 100, yet the division counts as complete,
    // since the values meet the pool to the cent.
    EXPECT_TRUE(j.ConferirDivisaoComissionados());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // One more percent would make 100,999999. The row is refused before it is stored, and the
    // entry stays open to be mended, as the button that now reads "Cancelar" shows.
    QTest::mouseClick(j.BtnIncluiParticipante, Qt::LeftButton);
    digitar(j.EdtCorretorParticipante, QStringLiteral("6"));
    digitar(j.EdtPercentual, QStringLiteral("1"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravarPart, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Percentuais informados incorretamente. A soma dos percentuais deve ser 100%!"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAPARTICIPANTES")), QStringLiteral("3"));
    EXPECT_EQ(j.BtnExcluiParticipante->text(), QStringLiteral("Cancelar"));
    // Ends the refused entry. The next click, on the team button, is then judged by the three
    // stored participants, whose total is above the 99 % up to which a team can be added.
    QTest::mouseClick(j.BtnExcluiParticipante, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Atenção, para incluir equipe de corretores comissionados o percentual/Total de Calculos precisa estar entre 0% e 99%."));
    // A participant with no broker.
    QTest::mouseClick(j.BtnIncluiParticipante, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravarPart, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção, informe o corretor para prosseguir!"));
    QTest::mouseClick(j.BtnExcluiParticipante, Qt::LeftButton);
    // A new pool saved with the sale re-derives the values.
    j.controle().dados().edit();
    // The pool falls from 100,00 to 10,00 through the dataset, without passing by the
    // participants' boxes. Saving the sale recomputes their values: 3,33, 3,33 and, for the last,
    // the remaining 3,34.
    j.controle().dados().field(QStringLiteral("VE_COMISSAOCORR")).setAsCurrency(Currency::fromInt(10));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select list(VP_VALOR, ' ') from (select * from VENDAPARTICIPANTES order by VP_SEQUENCIA)")),
              QStringLiteral("3.330000 3.330000 3.340000"));
}

TEST_F(CadVendasTest, TheTeamWindowSplitsTheRestAndClosingSavesTheSale)
{
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAOCORR = 10000 where VE_CODIGO = 20"));
    // The participant takes 70 % of 10.000,00, which leaves 3.000,00, or 30 %, for the team. He
    // also has sequence 1, so the team's rows are expected to go on from 2.
    m.executar(QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                              "values (20, 1, 4, 70, 7000, 'C')"));
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    QString vistos;
    EsperaModal<TFrm_cad_vendasEquipe> equipe([&](TFrm_cad_vendasEquipe &e) {
        // The labels are read before anything is moved and compared after the window has closed.
        // Three brokers are offered: 7 is inactive and left out, while 4 is offered although he
        // already is a participant.
        vistos = e.LblTotalEquipe->text() + u' ' + e.LblPercentualEquipe->text() + u' ' + e.LblQtdeCorretores->text();
        EXPECT_FALSE(e.BtnVoltarTodos->isEnabled());
        QTest::mouseClick(e.BtnTodos, Qt::LeftButton);
        EXPECT_EQ(e.LblQtdeEquipe->text(), QStringLiteral("3 Registros na Equipe"));
        // Three members share 3.000,00 at 1.000,00 each. Sending one back below leaves two at
        // 1.500,00, so the shares are recomputed with each move; the second click on the button
        // for all brings the third in again before applying.
        EXPECT_EQ(e.GridEquipe->item(2, 3)->text(), QStringLiteral("1.000,00"));
        e.GridEquipe->setCurrentCell(0, 0);
        QTest::mouseClick(e.BtnVoltarSelecionado, Qt::LeftButton);
        EXPECT_EQ(e.GridEquipe->item(1, 3)->text(), QStringLiteral("1.500,00"));
        QTest::mouseClick(e.BtnTodos, Qt::LeftButton);
        // Every column of both lists in view, none behind a scroll bar.
        for (QTableWidget *g : {e.GridCorretores, e.GridEquipe}) {
            // The widths of the columns are added up and compared with the visible area, since a
            // column can be cut off without the number of columns showing it.
            int largura = 0;
            for (int c = 0; c < g->columnCount(); ++c)
                largura += g->columnWidth(c);
            EXPECT_LE(largura, g->viewport()->width()) << g->objectName().toStdString();
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible()) << g->objectName().toStdString();
        }
        capturar(e, "vendas-equipe");
        QTest::mouseClick(e.BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
    // The expectations inside the callback count for nothing if the window did not open, so this
    // line makes sure they ran.
    ASSERT_TRUE(equipe.executou());
    EXPECT_EQ(vistos, QStringLiteral("3.000,00 30,00% 3 Registros de Corretores"));
    EXPECT_EQ(ler(QStringLiteral("select list(VP_SEQUENCIA || ':' || VP_CORRETOR || ':' || VP_PERCENTUAL || ':' || VP_VALOR, ' ') "
                                 "from (select * from VENDAPARTICIPANTES where VP_TIPO = 'E' order by VP_SEQUENCIA)")),
              QStringLiteral("2:4:10.000000:1000.000000 3:5:10.000000:1000.000000 4:6:10.000000:1000.000000"));
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAOEQUIPE || ' ' || VE_COMISSAOEQUIPEPERCENTUAL from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("3000.00 30.000000"));
    EXPECT_EQ(j.LblTotalPercentual->text(), QStringLiteral("100,00%"));

    // "&Cancelar" stores the sale without a team share.
    m.executar(QStringLiteral("delete from VENDAPARTICIPANTES where VP_TIPO = 'E'"));
    EsperaModal<TFrm_cad_vendasEquipe> cancelar([&](TFrm_cad_vendasEquipe &e) { QTest::mouseClick(e.BtnCancelar, Qt::LeftButton); });
    QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
    ASSERT_TRUE(cancelar.executou());
    EXPECT_EQ(ler(QStringLiteral("select coalesce(VE_COMISSAOEQUIPE, -1) from VENDAS where VE_CODIGO = 20")), QStringLiteral("-1"));
    // Esc keeps it.
    EsperaModal<TFrm_cad_vendasEquipe> esc([&](TFrm_cad_vendasEquipe &e) { QTest::keyClick(&e, Qt::Key_Escape); });
    QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
    ASSERT_TRUE(esc.executou());
    // Esc leaves the rest in the sale as the team's share: 10.000,00 less the participant's
    // 7.000,00. The column was null before this opening, so the value was written by it.
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAOEQUIPE from VENDAS where VE_CODIGO = 20")), QStringLiteral("3000"));
}

// The team completes the brokers' part: it takes the pool less what the
// participants stored (each rounded when typed), its last member the rest,
// so the division adds up to the cent and leaving the tab says nothing.
TEST_F(CadVendasTest, TheTeamCompletesThePoolToTheCent)
{
    // The pools are chosen to divide badly. Half of 100,01 is 50,005 and a quarter of 100,03 is
    // 25,0075, neither of them payable in cents. A third of 100,00 stored as 33,33 leaves 66,67
    // for two members, one cent uneven. The pool of 1.000,00 is the plain case, 300,00 for three.
    const struct
    {
        const char *pool;
        QList<const char *> percentuais;
        int membros;
    } casos[] = {
        {"100.01", {"50"}, 2},
        {"100.03", {"25", "25"}, 3},
        {"1000.00", {"70"}, 3},
        {"100.00", {"33.333333"}, 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pool);
        // Each case rewrites sale 20 and its participants, so the former window, still showing the
        // old figures, goes first. The team share is set to null with the pool, so nothing of the
        // previous case remains.
        delete janela.data();
        m.executar(QStringLiteral("delete from VENDAPARTICIPANTES"));
        m.executar(QStringLiteral("update VENDAS set VE_COMISSAOCORR = %1, VE_COMISSAOEQUIPE = null where VE_CODIGO = 20").arg(QLatin1String(c.pool)));
        QList<Percentual> percentuais;
        for (const char *p : c.percentuais)
            percentuais << *Percentual::deTexto(QString::fromLatin1(p));
        // The stored values come from the program's own function and not from figures written
        // here, so the team is tested against participants rounded as the program rounds them.
        const QList<Currency> valores = ValoresDosParticipantes(*Currency::parseSql(QString::fromLatin1(c.pool)), percentuais);
        for (int i = 0; i < percentuais.size(); ++i)
            m.executar(QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                                      "values (20, %1, 4, %2, %3, 'C')")
                           .arg(i + 1)
                           .arg(percentuais.at(i).paraSql(), valores.at(i).toSql(2)));
        TFrm_Cad_Vendas &j = abrir();
        irPara(20);
        j.PageControl2->setCurrentWidget(j.TabSheet2);
        EsperaModal<TFrm_cad_vendasEquipe> equipe([&](TFrm_cad_vendasEquipe &e) {
            QTest::mouseClick(e.BtnTodos, Qt::LeftButton);
            // The button for all brings the three active brokers in. Where the case wants two
            // members, the first is sent back.
            if (c.membros == 2) {
                e.GridEquipe->setCurrentCell(0, 0);
                QTest::mouseClick(e.BtnVoltarSelecionado, Qt::LeftButton);
            }
            QTest::mouseClick(e.BtnAplicar, Qt::LeftButton);
        });
        QTest::mouseClick(j.BtnEquipe, Qt::LeftButton);
        ASSERT_TRUE(equipe.executou());
        EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAPARTICIPANTES where VP_TIPO = 'E'")), QString::number(c.membros));
        // Both sides are compared as `Currency`, so a difference of one cent fails and no
        // floating-point tolerance hides it.
        EXPECT_EQ(Currency::parseSql(ler(QStringLiteral("select sum(VP_VALOR) from VENDAPARTICIPANTES"))), Currency::parseSql(QString::fromLatin1(c.pool)));
        // The same balance seen from the sale: its team share plus the participants' values, less
        // the pool, must be zero. A share rounded on its own would leave a cent here even if the
        // rows added up.
        EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAOEQUIPE + (select sum(VP_VALOR) from VENDAPARTICIPANTES where VP_TIPO = 'C') - VE_COMISSAOCORR "
                                     "from VENDAS where VE_CODIGO = 20"))
                      .toDouble(),
                  0.0);
        // Leaving the tab is when the division is checked. The tab must really change, and without
        // a dialog, which shows that a division completed by the team is not reported as
        // incomplete.
        j.PageControl2->setCurrentWidget(j.TSGeral);
        EXPECT_EQ(j.PageControl2->currentWidget(), j.TSGeral);
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    }
}

TEST_F(CadVendasTest, SecondaryBuyersOfAStoredSale)
{
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TSSecundarios);
    EXPECT_TRUE(j.PnSecundarios->isVisible());
    // The main buyer holds what the secondary ones leave. Two of 25 % bring him from 100 % to 50
    // %, and removing one gives him back 25 %, which makes 75 %.
    EXPECT_EQ(j.LblPercentualPrincipal->text(), QStringLiteral("100%"));
    for (const char *cliente : {"3", "1"}) {
        QTest::mouseClick(j.BtnInc1, Qt::LeftButton);
        digitar(j.EdtCompradorSecundario, QString::fromLatin1(cliente));
        digitar(j.DBEdit32, QStringLiteral("25"));
        QTest::mouseClick(j.BitBtn3, Qt::LeftButton);
    }
    EXPECT_EQ(j.LblPercentualPrincipal->text(), QStringLiteral("50%"));
    // Client 3 is already a secondary buyer, so the entry is refused on saving and stays open.
    QTest::mouseClick(j.BtnInc1, Qt::LeftButton);
    digitar(j.EdtCompradorSecundario, QStringLiteral("3"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção, este cliente já é comprador secundário desta venda!"));
    // The same button serves twice: the first click gives up the refused entry, the second removes
    // a stored buyer. That is why one of the two rows is left and not none.
    QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
    QTest::mouseClick(j.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDACOMPRADORESSECUNDARIOS")), QStringLiteral("1"));
    EXPECT_EQ(j.LblPercentualPrincipal->text(), QStringLiteral("75%"));
    capturar(j, "vendas-secundarios");
}

TEST_F(CadVendasTest, TheInstalmentsOfAnOwnPropertySale)
{
    m.executar(QStringLiteral("insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                              "values (2, '3 MENSAIS', 3, 'S', 'N')"));
    // The sale is marked as one of an own property, which goes with the tab title expected below.
    // The payment text is expected again at the end of the account's remarks.
    m.executar(QStringLiteral("update VENDAS set VE_IMOVELPROPRIO = 'S', VE_FORMAPGTO = 'Três parcelas' where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = abrir();
    irPara(20);
    EXPECT_EQ(j.PageControl2->tabText(j.PageControl2->indexOf(j.TSPagamento)), QStringLiteral("Forma de Pagamento / Parcelas da Venda"));
    j.PageControl2->setCurrentWidget(j.TSPagamento);
    // Without a linked account there is nothing to open, so generating is the one way in. Once the
    // link exists the button to open is enabled as well.
    EXPECT_TRUE(j.BtnGerar->isEnabled());
    EXPECT_FALSE(j.BtnAbrir->isEnabled());

    // Left without saving: no link.
    EsperaModal<TFrm_Cad_ContasReceber> semGravar([&](TFrm_Cad_ContasReceber &c) {
        // Centred at the size it shows with, "Fechar" inside the 1366×768 screen.
        EXPECT_TRUE(DentroDaTela(c));
        // The left edge is half of what the window's width leaves of 1366 pixels. The frame is
        // measured and not the inside, so the border counts too.
        EXPECT_EQ(c.frameGeometry().x(), (1366 - c.frameGeometry().width()) / 2);
        EXPECT_EQ(c.EdtDocumento->text(), QStringLiteral("Venda (20) Imóvel (12)"));
        // The pending account is cancelled before the close, so it ends unsaved. The query after
        // the window must then find no account linked to the sale.
        c.controle().dados().cancel();
        c.close();
    });
    QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    ASSERT_TRUE(semGravar.executou());
    EXPECT_EQ(ler(QStringLiteral("select coalesce(VE_CODCONTARECEBER, 0) from VENDAS where VE_CODIGO = 20")), QStringLiteral("0"));

    EsperaModal<TFrm_Cad_ContasReceber> gravar([&](TFrm_Cad_ContasReceber &c) {
        // Payment form 2 is typed and left with Tab, so the account takes it up before it is
        // saved. Saving comes before the instalments are generated, and both before the close,
        // after which the sale gets its link.
        QTest::keyClicks(c.EdtForma, QStringLiteral("2"));
        QTest::keyClick(c.EdtForma, Qt::Key_Tab);
        QTest::mouseClick(c.BtnGravar, Qt::LeftButton);
        QTest::mouseClick(c.BtnGerarParcelas, Qt::LeftButton);
        c.close();
    });
    QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    ASSERT_TRUE(gravar.executou());
    const QString conta = ler(QStringLiteral("select CR_CONTA from CONTASRECEBER where CR_VENDA = 20"));
    EXPECT_EQ(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 20")), conta);
    EXPECT_TRUE(ler(QStringLiteral("select CR_OBSERVACOES from CONTASRECEBER"))
                    .endsWith(QStringLiteral("com a seguinte forma de pagamento: Três parcelas")));
    EXPECT_EQ(ler(QStringLiteral("select coalesce(CR_ENTRADA, 0) from CONTASRECEBER")), QStringLiteral("0")) << "no VE_ATO";
    EXPECT_TRUE(j.BtnAbrir->isEnabled());
    EXPECT_TRUE(j.BtnQuitar->isEnabled());
    // A new sale has none.
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
    EXPECT_FALSE(j.BtnAbrir->isEnabled());
    EXPECT_FALSE(j.BtnQuitar->isEnabled());
    QTest::mouseClick(j.BtnCancelar, Qt::LeftButton);

    // An account without instalments stays linked and is opened again.
    m.executar(QStringLiteral("delete from CONTASRECEBERPARC"));
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    irPara(20);
    EXPECT_EQ(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 20")), conta);
    EsperaModal<TFrm_Cad_ContasReceber> aberta([&](TFrm_Cad_ContasReceber &c) {
        EXPECT_EQ(c.controle().dados().field(QStringLiteral("CR_CONTA")).asString(), conta);
        QTest::mouseClick(c.BtnGerarParcelas, Qt::LeftButton);
        c.close();
    });
    QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    ASSERT_TRUE(aberta.executou());
    // A single account remains: opening it again and generating the instalments anew did not
    // create a second one.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBER")), QStringLiteral("1"));
}

TEST_F(CadVendasTest, AConsultOnlyUserIsRefusedWhereWritesRun)
{
    // "C" stands for consulting without writing. It is set before the window opens, so the buttons
    // for a new record are already hidden when it shows.
    direitos.insert(QStringLiteral("US_CADVENDAS"), QStringLiteral("C"));
    TFrm_Cad_Vendas &j = abrir();
    EXPECT_FALSE(j.BtnIncluir->isVisible());
    EXPECT_FALSE(j.BtnCadImovel->isVisible());
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    dialogos.aceitarTodos();
    // `click()` also reaches a button that lies on a tab not shown, such as the one that generates
    // the instalments. The refusal therefore has to come from the handlers and not from the
    // layout.
    for (QPushButton *b : {j.BtnIncluiParticipante, j.BtnEquipe, j.BtnGerar})
        b->click();
    for (const Dialogos::Pedido &p : dialogos.pedidos())
        EXPECT_EQ(p.texto, QStringLiteral("Seu acesso a este cadastro é somente para consulta.")) << p.texto.toStdString();
    // The loop above would pass with no dialog at all, so the count proves that each of the three
    // buttons gave its refusal.
    EXPECT_EQ(dialogos.pedidos().size(), 3);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAPARTICIPANTES")), QStringLiteral("0"));
}

TEST_F(CadVendasTest, RegisteredWindowsAndScreens)
{
    RegistrarJanelasVendas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    // The registry is global, so the names are taken out again at the end. The window created
    // below is declared after this guard and therefore destroyed before the classes are removed.
    const auto fim = qScopeGuard([] {
        for (const char *classe : {"TFrm_Arq_Vendas", "TFrm_Cad_Vendas", "TFrm_Cad_Corretores", "TFrm_Venda_Comissao", "TFrm_FiltroVendas",
                                   "Tfrm_RelVendaCreditoRecebido"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    });
    EXPECT_TRUE(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Cad_Corretores")));
    // The factory is called without an owner, so the test owns the window through the
    // `unique_ptr`. The cast then shows that the registered name really builds the sale registry.
    std::unique_ptr<QWidget> registro(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Cad_Vendas"))(nullptr));
    auto *vendas = qobject_cast<TFrm_Cad_Vendas *>(registro.get());
    ASSERT_NE(vendas, nullptr);
    vendas->show();
    vendas->resize(1366, 740);
    QApplication::processEvents();
    capturar(*vendas, "vendas-lista");
    vendas->EdtPesquisa->setText(QStringLiteral("20"));
    // No tab is changed by the test here: the search for "20" itself moves to the record page, as
    // the next check requires.
    vendas->BtnExecutaPesquisa->click();
    // The record page fits a 1366x768 screen less its taskbar: it scrolls.
    ASSERT_EQ(vendas->PageControl1->currentWidget(), vendas->TSCadastro);
    // The minimum height must stay within 768 less 40 pixels, that is 728. If the tabs imposed
    // their full height on the window, it could not be made to fit.
    EXPECT_LE(vendas->minimumSizeHint().height(), 768 - 40);
    EXPECT_LE(vendas->minimumSizeHint().width(), 1366);
    for (QWidget *aba : {vendas->TSGeral, vendas->TSPagamento, vendas->TabSheet2, vendas->TSSecundarios}) {
        vendas->PageControl2->setCurrentWidget(aba);
        // A tab may raise a dialog while it is being shown or left; this lets the walk through the
        // tabs go on without a queued answer for each.
        dialogos.aceitarTodos();
        capturar(*vendas, ("vendas-" + aba->objectName().toStdString()).c_str());
    }
    vendas->close();
}

TEST_F(CadVendasTest, ANewSaleByKeysTakesAFreeKeyAndTheCoOwnersAsSellers)
{
    // Property 14 gets two co-owners at 50 % each, clients 1 and 3. Both must turn up as sellers
    // of the new sale when it is first saved.
    m.executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (14, 1, 50)"));
    m.executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (14, 3, 50)"));
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(d.state(), ds::DataSetState::Insert) << "the new sale stays open for typing";
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(QApplication::focusWidget(), j.EdtCodImovel);
    // The code on screen is a proposal, one above the highest stored. It is not reserved, as the
    // next steps show.
    EXPECT_EQ(d.field(QStringLiteral("VE_CODIGO")).asInteger(), 23);
    digitar(j.EdtCodImovel, QStringLiteral("14"));
    digitar(j.EdtCodLocatario, QStringLiteral("2"));
    ASSERT_EQ(d.state(), ds::DataSetState::Insert);
    EXPECT_EQ(d.field(QStringLiteral("VE_VALORTOTAL")).asCurrency(), Currency::fromInt(90000)) << "the asking price";
    EXPECT_EQ(j.EdtNomeComprador->text(), QStringLiteral("JOÃO D'ÁVILA"));
    // Another workstation saves its sale first, with the key shown here.
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                              "values (23, 13, 3, '2025-05-15', 1, 'N')"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VE_CODIGO from VENDAS where VE_IMOVEL = 14")), QStringLiteral("24"));
    EXPECT_EQ(ler(QStringLiteral("select list(VVS_PROPRIETARIO || ':' || VVS_COMISSAO, ' ') from "
                                 "(select * from VENDAVENDEDORESSECUNDARIOS where VVS_VENDA = 24 order by VVS_PROPRIETARIO)")),
              QStringLiteral("1:50.00 3:50.00"))
        << "the co-owners, copied in the first save";
    EXPECT_TRUE(status.contains(14));
    // A second save of the same sale copies nothing again.
    d.edit();
    d.field(QStringLiteral("VE_OBS")).setValue(QStringLiteral("Escritura em junho"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAVENDEDORESSECUNDARIOS")), QStringLiteral("2"));
}

// Coming back to the registry reads the list again under "ATUALIZANDO DADOS...".
TEST_F(CadVendasTest, ActivationRefreshesUnderItsBusyText)
{
    TFrm_Cad_Vendas &j = abrir();
    // Set up after the window has opened, so the texts of the opening are not counted.
    VistasPainel painel(j.pnBuscandoRegistros, j.pnBuscandoRegistrosInterior);
    QWidget outra;
    // A second window takes the activation away, since coming back is what triggers the refresh.
    // Both waits are needed, because the window system may deliver the activation later than the
    // call.
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    QApplication::processEvents();
    EXPECT_TRUE(painel.textos.contains(QStringLiteral("ATUALIZANDO DADOS..."))) << painel.textos.join(u'|').toStdString();
    EXPECT_FALSE(j.pnBuscandoRegistros->isVisible());
}

// A reserved property typed into a new sale is refused for its reservation,
// as the user's own mistake, not as a fault to report.
TEST_F(CadVendasTest, AReservedPropertyIsRefusedForItsReservation)
{
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA) "
                              "values (15, 'Rua Quinze', 1, 'S', 'N', 'R', 'S')"));
    // The reservation runs from 01/05 to 30/05/2025 and so covers the fixed today. The property
    // carries the matching status 'R'.
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE) "
                              "values (1, 15, 'JOSE', '2025-05-01', '2025-05-30', 'A', 1)"));
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(d.state(), ds::DataSetState::Insert);
    // Opening the new sale is not under test, so its dialogs are dropped before the one answer is
    // queued.
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    digitar(j.EdtCodImovel, QStringLiteral("15"));
    const QString ditos = dialogos.textos().join(u'|');
    // The sentence is accepted with the code padded to four digits or plain, as its form is not
    // what the test is about.
    EXPECT_TRUE(ditos.startsWith(QStringLiteral("Desculpe, não será possivel vender o imóvel código \"0015\" pois ele está reservado.")) ||
                ditos.startsWith(QStringLiteral("Desculpe, não será possivel vender o imóvel código \"15\" pois ele está reservado.")))
        << ditos.toStdString();
    EXPECT_FALSE(ditos.contains(QStringLiteral("suporte"))) << ditos.toStdString();
    EXPECT_FALSE(ditos.contains(QStringLiteral("não foram encontrados"))) << ditos.toStdString();
    // The refused code must not stay in the sale, or it could still be saved with the reserved
    // property.
    EXPECT_TRUE(d.field(QStringLiteral("VE_IMOVEL")).isNull());
    j.BtnCancelar->click();
}

// A property refused when typed leaves the sale's value and main broker as
// they were; a property picked in the look-up brings its listing agent, or
// none, as a typed one does: no broker nobody chose is paid.
TEST_F(CadVendasTest, ARefusedPropertyLeavesTheSaleAndAPickedOneBringsItsListingAgent)
{
    // Broker 5 gets a rate and becomes the listing agent of property 16, which is sold. If the
    // refusal came too late, his code and his 2 % would show up in the sale. Property 17 is free
    // and has no agent.
    m.executar(QStringLiteral("update CORRETOR set CO_COMISSAO = 2 where CO_CODIGO = 5"));
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                              "IM_VALORESPVENDA, IM_AGENCIADOR) values (16, 'Rua Vendida, 16', 1, 'S', 'N', 'V', 'S', 200000, 5)"));
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                              "IM_VALORESPVENDA) values (17, 'Travessa Dezessete', 1, 'S', 'N', 'D', 'S', 150000)"));
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAO = 10000, VE_COMISSAOCORRETOR = 300 where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    // The five columns in one text, where a null leaves an empty place between the spaces. "17
    // 150000   " therefore means property and value set, with broker, rate and share all empty.
    const auto venda = [&d] {
        QStringList t;
        for (const char *c : {"VE_IMOVEL", "VE_VALORTOTAL", "VE_CORRETOR", "CO_COMISSAO", "VE_COMISSAOCORRETOR"})
            t << d.field(QString::fromLatin1(c)).asString();
        return t.join(u' ');
    };
    // The choice is queued before the click that opens the look-up. The window is activated again
    // afterwards, since the boxes need the keyboard focus for what is typed next.
    const auto escolher17 = [&j] {
        EscolherPesquisando(QStringLiteral("Travessa"));
        QTest::mouseClick(j.BtnCadImovel, Qt::LeftButton);
        j.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&j));
    };

    // A new sale: the sold property brings nothing; the picked one no broker.
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(d.state(), ds::DataSetState::Insert);
    // Taken before anything is typed, so the comparison after the refusal shows that neither the
    // sold property's price nor its agent came in.
    const QString nova = venda();
    dialogos.limpar();
    dialogos.aceitarTodos();
    digitar(j.EdtCodImovel, QStringLiteral("16"));
    ASSERT_EQ(dialogos.textos().size(), 1);
    EXPECT_TRUE(dialogos.textos().constFirst().contains(QStringLiteral("já está vendido"))) << dialogos.textos().constFirst().toStdString();
    EXPECT_EQ(venda(), nova);
    escolher17();
    EXPECT_EQ(venda(), QStringLiteral("17 150000   "));
    j.BtnCancelar->click();

    // A sale being edited keeps its value, broker, rate and share; the
    // picked property takes the broker the sale had away.
    irPara(20);
    digitar(j.findChild<QLineEdit *>(QStringLiteral("EdtVE_DESCRVALORTOTAL")), QStringLiteral("a vista"));
    ASSERT_EQ(d.state(), ds::DataSetState::Edit);
    const QString antes = venda();
    // The starting point: property 12, the value of 200.000,00, broker 4 with his 3 %, and a share
    // of 300,00, which is 3 % of the 10.000,00 stored above.
    EXPECT_EQ(antes, QStringLiteral("12 200000 4 3 300"));
    dialogos.limpar();
    dialogos.aceitarTodos();
    digitar(j.EdtCodImovel, QStringLiteral("16"));
    EXPECT_EQ(dialogos.textos().size(), 1);
    // Just the property is emptied, hence the space at the start. The value and the broker's
    // figures are those of the sale before the refused code was typed.
    EXPECT_EQ(venda(), QStringLiteral(" 200000 4 3 300"));
    escolher17();
    EXPECT_EQ(venda(), QStringLiteral("17 150000   "));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    // The emptied broker and share must also reach the database. Otherwise broker 4 would still be
    // paid for a sale whose new property has no agent.
    EXPECT_EQ(ler(QStringLiteral("select VE_IMOVEL || ' ' || coalesce(VE_CORRETOR, 0) || ' ' || coalesce(VE_COMISSAOCORRETOR, 0) from VENDAS "
                                 "where VE_CODIGO = 20")),
              QStringLiteral("17 0 0.00"));
}

TEST_F(CadVendasTest, TheCommissionTabByKeysWhileEditing)
{
    // Two discounts of 500,00 and 1.500,00 make the net commission 2.000,00 smaller than the gross
    // one, so the test can tell which of the two is divided.
    m.executar(QStringLiteral("update VENDAS set VE_DESCONTO_BRINDE = 500, VE_DESCONTO_NOTA = 1500 where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    irPara(20);
    // The user looked at the period before typing: leaving it unchanged searches nothing.
    j.EdtDataDE->setFocus();
    digitar(j.findChild<QLineEdit *>(QStringLiteral("EdtVE_DESCRVALORTOTAL")), QStringLiteral("a vista"));
    ASSERT_EQ(d.state(), ds::DataSetState::Edit);
    ASSERT_EQ(d.field(QStringLiteral("VE_CODIGO")).asInteger(), 20);
    // The focus passes through the period box and leaves it unchanged. A search at this point
    // would move the dataset and end the edit, which the state checked below would reveal.
    j.EdtDataATE->setFocus();
    j.PageControl2->setFocus();
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    QApplication::processEvents();
    ASSERT_EQ(d.state(), ds::DataSetState::Edit) << "opening the tab keeps the edit";
    EXPECT_EQ(j.LblTotalVenda->text(), QStringLiteral("R$ 200.000,00"));
    dialogos.responder(Dialogos::Sim);
    digitar(j.dbEdtTotalComissao, QStringLiteral("6"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja que sejam recalculados os valores das comissões?"));
    ASSERT_EQ(d.state(), ds::DataSetState::Edit);
    const auto figuras = [&d] {
        QStringList t;
        for (const char *c : {"VE_COMISSAO", "VE_COMISSAOIMOB", "VE_COMISSAOCORR"})
            t << d.field(QString::fromLatin1(c)).asCurrency().toBr();
        return t.join(u' ');
    };
    // 6 % of 200.000,00 is 12.000,00. The parts come from the net 10.000,00 at the 40 % and 60 %
    // of the settings, as this sale has no percentages of its own.
    EXPECT_EQ(figuras(), QStringLiteral("12.000,00 4.000,00 6.000,00"));
    EXPECT_EQ(j.PnTotalComissao->text(), QStringLiteral("10.000,00")) << "net of both discounts";
    digitar(j.DBEdit20, QStringLiteral("3.000,00"));
    // The agency's value typed by hand leaves the commission alone and gives the brokers the rest
    // of the net: 10.000,00 less 3.000,00, which is 70 %.
    EXPECT_EQ(figuras(), QStringLiteral("12.000,00 3.000,00 7.000,00"));
    EXPECT_EQ(d.field(QStringLiteral("VE_COMISSAOCORRPERCENTUAL")).asString(), QStringLiteral("70"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAO || ' ' || VE_COMISSAOIMOB || ' ' || VE_COMISSAOCORR || ' ' || VE_DESCRVALORTOTAL "
                                 "from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("12000.00 3000.00 7000.00 a vista"));
}

// The commission boxes read the Brazilian form and refuse, naming the box,
// what no sale's commission can be; a refusal leaves every figure as it was,
// so what is saved is what the screen shows. The main broker's share follows
// the commission whether he was chosen before it or after.
TEST_F(CadVendasTest, TheCommissionBoxesTakeTheBrazilianFormWithinBounds)
{
    TFrm_Cad_Vendas &j = editarComissao();
    ds::DataSet &d = j.controle().dados();
    ASSERT_EQ(d.state(), ds::DataSetState::Edit);
    const auto figuras = [&d] {
        return Figuras(d, {"VE_COMISSAOPERCENTUAL", "VE_COMISSAO", "VE_COMISSAOIMOBPERCENTUAL", "VE_COMISSAOIMOB", "VE_COMISSAOCORR",
                           "VE_COMISSAOCORRETOR"});
    };
    const QString aceitas = QStringLiteral("6,5 13.000,00 33,33 4.332,90 8.667,10 390,00");
    // 6,5 % of 200.000,00 is 13.000,00; the agency's 40 % is 5.200,00, the brokers keep 7.800,00
    // and the main broker's 3 % is 390,00. At 33,33 % the agency gets 4.332,90 and the brokers
    // 8.667,10. The refused rows lie just outside or well beyond the bounds, and "6.5" uses the
    // point, which in the Brazilian form does not mark decimals.
    const struct
    {
        QLineEdit *caixa;
        const char *digitado;
        const char *mensagem;  // none: taken
        const char *figuras;   // none: as they were
    } casos[] = {
        {j.dbEdtTotalComissao, "6,5", nullptr, "6,5 13.000,00 40 5.200,00 7.800,00 390,00"},
        {j.DBEdit24, "33,33", nullptr, "6,5 13.000,00 33,33 4.332,90 8.667,10 390,00"},
        {j.dbEdtTotalComissao, "6.5", "O valor \"6.5\" não é válido em \"Total Comissão (%)\".", nullptr},
        {j.dbEdtTotalComissao, "150", "Informe em \"Total Comissão (%)\" um percentual entre 0 e 100.", nullptr},
        {j.dbEdtTotalComissao, "-6", "Informe em \"Total Comissão (%)\" um percentual entre 0 e 100.", nullptr},
        {j.DBEdit24, "100,01", "Informe em \"Comissão (%) da Imobiliária\" um percentual entre 0 e 100.", nullptr},
        {j.dbEdtValorComissao, "200.000,01", "Informe em \"Valor Comissão\" um valor entre 0,00 e o valor da venda (200.000,00).", nullptr},
        {j.dbEdtValorComissao, "-1,00", "Informe em \"Valor Comissão\" um valor entre 0,00 e o valor da venda (200.000,00).", nullptr},
    };
    // The cases build on each other: each starts from the figures the previous one left, and a
    // refused one has to return to exactly those. Their order therefore matters.
    QString antes = figuras();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos.limpar();
        // A new total asks whether to recalculate; a refusal is said.
        if (c.mensagem || c.caixa == j.dbEdtTotalComissao)
            dialogos.responder(c.mensagem ? Dialogos::Ok : Dialogos::Sim);
        // A changed agency percentage is taken without a question, so no answer is queued for it;
        // an answer left over would be given to a later dialog.
        digitar(c.caixa, QString::fromUtf8(c.digitado));
        if (c.mensagem) {
            EXPECT_EQ(dialogos.textos(), QStringList{QString::fromUtf8(c.mensagem)});
        }
        EXPECT_EQ(figuras(), c.figuras ? QString::fromLatin1(c.figuras) : antes);
        antes = figuras();
    }
    // The six refusals in a row have left the figures of the second case, the last that was
    // accepted.
    EXPECT_EQ(antes, aceitas);
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    // The percentages are read as whole hundredths, 650 for 6,5 and 3333 for 33,33, so the
    // comparison does not depend on how many decimals the column prints.
    EXPECT_EQ(ler(QStringLiteral("select cast(VE_COMISSAOPERCENTUAL * 100 as integer) || ' ' || VE_COMISSAO || ' ' || "
                                 "cast(VE_COMISSAOIMOBPERCENTUAL * 100 as integer) || ' ' || VE_COMISSAOIMOB || ' ' || VE_COMISSAOCORR || ' ' || "
                                 "VE_COMISSAOCORRETOR from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("650 13000.00 3333 4332.90 8667.10 390.00"));

    // The broker chosen after the commission takes his share of it.
    m.executar(QStringLiteral("update VENDAS set VE_CORRETOR = null, VE_COMISSAOCORRETOR = null where VE_CODIGO = 20"));
    irPara(20);
    j.PageControl2->setCurrentWidget(j.TSGeral);
    dialogos.limpar();
    digitar(j.findChild<QLineEdit *>(QStringLiteral("EdtVE_DESCRVALORTOTAL")), QStringLiteral("a prazo"));
    digitar(j.EdtCodCorretor, QStringLiteral("4"));
    EXPECT_EQ(d.field(QStringLiteral("VE_COMISSAOCORRETOR")).asCurrency().toBr(), QStringLiteral("390,00"));
}

// The main broker's share is the commission times that broker's rate, by
// whichever path he came and whichever was given first; the screen shows what
// is stored.
TEST_F(CadVendasTest, TheMainBrokersShareIsTheCommissionTimesHisRate)
{
    m.executar(QStringLiteral("update CORRETOR set CO_COMISSAO = 2 where CO_CODIGO = 5"));
    m.executar(QStringLiteral("update VENDAS set VE_CORRETOR = null, VE_COMISSAO = null, VE_COMISSAOCORRETOR = null where VE_CODIGO = 20"));
    m.executar(QStringLiteral("update IMOVEIS set IM_AGENCIADOR = 4, IM_COMISSAOVENDA = 5 where IM_CODIGO = 14"));
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    auto *taxa = j.findChild<QLineEdit *>(QStringLiteral("EdtComissaoCorretor"));
    auto *parte = j.findChild<QLineEdit *>(QStringLiteral("EdtValorComissaoCorretor"));
    ASSERT_TRUE(taxa && parte);
    // Reads the two boxes and not the dataset, to be compared with `vendaGravada`: the share on
    // screen and the stored one have to agree.
    const auto naTela = [&] { return taxa->text() + u' ' + parte->text(); };
    const auto vendaGravada = [this](const char *onde) {
        return ler(QStringLiteral("select VE_CORRETOR || ' ' || VE_COMISSAO || ' ' || VE_COMISSAOCORRETOR from VENDAS where ") + QLatin1String(onde));
    };

    // The property's capturing broker (ANA, 3 %) comes with the typed property: 3 % of 5 % of 90.000,00.
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(d.state(), ds::DataSetState::Insert);
    digitar(j.EdtCodImovel, QStringLiteral("14"));
    digitar(j.EdtCodLocatario, QStringLiteral("2"));
    // 5 % of 90.000,00 is a commission of 4.500,00, and 3 % of that is 135,00. The broker, his
    // rate and the share all come from having typed the property.
    EXPECT_EQ(naTela(), QStringLiteral("3 135,00"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(vendaGravada("VE_IMOVEL = 14"), QStringLiteral("4 4500.00 135.00"));

    irPara(20);
    // A refused broker takes his rate and share with him.
    dialogos.aceitarTodos();
    m.executar(QStringLiteral("update CORRETOR set CO_COMISSAO = 4 where CO_CODIGO = 6"));
    // Moves the agency bar without its signal, since a search started by the change would take the
    // dataset away from the sale being edited.
    const auto barra = [&j](int item) {
        const QSignalBlocker semPesquisa(j.cbAgenciaNome);
        j.cbAgenciaNome->setCurrentIndex(item);
    };
    // Item 1 stands for no agency and broker 6 belongs to agency 5, so he is refused. His rate of
    // 4 % must not stay behind either, or a share would be computed for a broker the sale does not
    // have.
    barra(1);
    digitar(j.EdtCodCorretor, QStringLiteral("6"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, este corretor já possui agência!"));
    EXPECT_TRUE(d.field(QStringLiteral("CO_COMISSAO")).isNull());
    EXPECT_TRUE(d.field(QStringLiteral("VE_COMISSAOCORRETOR")).isNull());
    // Without an agency restriction the brokers of the steps below are accepted whatever their
    // agency.
    barra(0);
    const auto tab = [&](QWidget *aba) {
        j.PageControl2->setCurrentWidget(aba);
        QApplication::processEvents();
    };
    struct Passo
    {
        const char *nome;
        std::function<void()> fazer;
        const char *tela;  // the rate and the share shown
    };
    // Each step goes on from the one before. Broker 4 at 3 % has nothing of no commission, then
    // 360,00 of 12.000,00 and 420,00 of 14.000,00. Broker 5 at 2 % has 280,00 of the same
    // 14.000,00 and 260,00 of 13.000,00. The look-up brings broker 4 back, at 3 % of 13.000,00,
    // which is 390,00.
    const Passo passos[] = {
        {"broker before the commission", [&] { digitar(j.EdtCodCorretor, QStringLiteral("4")); }, "3 0,00"},
        {"then 6 %", [&] { tab(j.TabSheet2); digitar(j.dbEdtTotalComissao, QStringLiteral("6")); }, "3 360,00"},
        {"the commission changed after", [&] { digitar(j.dbEdtTotalComissao, QStringLiteral("7")); }, "3 420,00"},
        {"BRUNO typed over ANA", [&] { tab(j.TSGeral); digitar(j.EdtCodCorretor, QStringLiteral("5")); }, "2 280,00"},
        {"the value typed", [&] { tab(j.TabSheet2); digitar(j.dbEdtValorComissao, QStringLiteral("13.000,00")); }, "2 260,00"},
        {"the look-up",
         [&] {
             tab(j.TSGeral);
             j.EdtNomeCorretor->clear();
             QString titulo;
             // Queued before the click, which does not return until the look-up has closed. The
             // title it hands back shows that the brokers' look-up was the one that opened.
             EscolherNaConsulta(&titulo);
             QTest::mouseClick(j.BtnCadCorretor, Qt::LeftButton);
             EXPECT_EQ(titulo, QStringLiteral("CORRETORES - Consulta"));
         },
         "3 390,00"},
    };
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.nome);
        p.fazer();
        EXPECT_EQ(naTela(), QString::fromLatin1(p.tela));
    }
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(vendaGravada("VE_CODIGO = 20"), QStringLiteral("4 13000.00 390.00"));
}

// The agency's and the brokers' "Valor" are parts of the net commission:
// more is refused naming the box, and nothing is recomputed.
TEST_F(CadVendasTest, ThePartsOfTheCommissionStayWithinIt)
{
    // The net commission is 12.000,00 less 500,00 and 1.500,00, so 10.000,00 is the bound that
    // both messages name. 4.000,00 and 6.000,00 fill it exactly.
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAO = 12000, VE_COMISSAOPERCENTUAL = 6, VE_DESCONTO_BRINDE = 500, "
                              "VE_DESCONTO_NOTA = 1500, VE_COMISSAOIMOB = 4000, VE_COMISSAOIMOBPERCENTUAL = 40, VE_COMISSAOCORR = 6000, "
                              "VE_COMISSAOCORRPERCENTUAL = 60 where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = editarComissao();
    ds::DataSet &d = j.controle().dados();
    ASSERT_EQ(d.state(), ds::DataSetState::Edit);
    QLineEdit *corretores = j.DBEdit21;
    ASSERT_TRUE(corretores);
    const auto figuras = [&d] {
        return Figuras(d, {"VE_COMISSAOIMOB", "VE_COMISSAOIMOBPERCENTUAL", "VE_COMISSAOCORR", "VE_COMISSAOCORRPERCENTUAL"});
    };
    // A part equal to the whole net is still allowed: 10.000,00 for the agency makes 100 % and
    // leaves the brokers at zero. The refusal that follows has to keep those figures, not the ones
    // the test began with.
    const struct
    {
        QLineEdit *caixa;
        const char *digitado;
        const char *mensagem;  // none: taken
        const char *figuras;
    } casos[] = {
        {j.DBEdit20, "15.000,00", "Informe em \"Valor da Comissão da Imobiliária\" um valor entre 0,00 e o total da comissão (10.000,00).",
         "4.000,00 40 6.000,00 60"},
        {j.DBEdit20, "10.000,00", nullptr, "10.000,00 100 0,00 0"},
        {corretores, "15.000,00", "Informe em \"Valor dos Corretores Comissionados\" um valor entre 0,00 e o total da comissão (10.000,00).",
         "10.000,00 100 0,00 0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos.limpar();
        dialogos.aceitarTodos();
        digitar(c.caixa, QString::fromLatin1(c.digitado));
        EXPECT_EQ(dialogos.textos(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        EXPECT_EQ(figuras(), QString::fromLatin1(c.figuras));
    }
    capturarEmTelaPequena(j, "vendas-comissao-partes");
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAOIMOB || ' ' || VE_COMISSAOCORR from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("10000.00 0.00"));
}

// The discounts come out of the commission and never more: each discount
// box, the commission and its percentage refuse, naming the box, what would
// leave a negative net, and leave every figure as it was; what is stored has
// no part below zero, whatever an older row held.
TEST_F(CadVendasTest, TheDiscountsNeverTakeTheCommissionBelowZero)
{
    TFrm_Cad_Vendas &j = editarComissaoRepartida();
    ds::DataSet &d = j.controle().dados();
    ASSERT_EQ(d.state(), ds::DataSetState::Edit);
    const auto figuras = [&d] {
        return Figuras(d, {"VE_COMISSAOPERCENTUAL", "VE_COMISSAO", "VE_DESCONTO_BRINDE", "VE_DESCONTO_NOTA", "VE_COMISSAOIMOB",
                           "VE_COMISSAOCORR"});
    };
    const QString pergunta = QStringLiteral("Deseja que sejam recalculados os valores das comissões?");
    // The upper limit of each discount is the commission less the other discount: with 6.000,00
    // taken, the second box goes up to 4.000,00 and refuses one cent more. From the other side,
    // 9.999,99 and 4,99 % (9.980,00) would fall below the 10.000,00 of discounts. The last case
    // shows that the 40/60 division survives a net of zero: 1.000,00 gives 400,00 and 600,00.
    const struct
    {
        QLineEdit *caixa;
        const char *digitado;
        const char *mensagem;  // none: taken, and the recalculation asked and answered "Sim"
        const char *figuras;
    } casos[] = {
        {j.DBEdit33, "12.000,00",
         "Informe em \"Desconto na Comissão Brinde\" um valor entre 0,00 e 10.000,00: os descontos somados não passam da comissão (10.000,00).",
         "5 10.000,00 0,00 0,00 4.000,00 6.000,00"},
        {j.DBEdit33, "-1,00",
         "Informe em \"Desconto na Comissão Brinde\" um valor entre 0,00 e 10.000,00: os descontos somados não passam da comissão (10.000,00).",
         "5 10.000,00 0,00 0,00 4.000,00 6.000,00"},
        {j.DBEdit33, "6.000,00", nullptr, "5 10.000,00 6.000,00 0,00 1.600,00 2.400,00"},
        {j.DBEdit34, "4.000,01",
         "Informe em \"Desconto na Comissão Nota\" um valor entre 0,00 e 4.000,00: os descontos somados não passam da comissão (10.000,00).",
         "5 10.000,00 6.000,00 0,00 1.600,00 2.400,00"},
        {j.DBEdit34, "4.000,00", nullptr, "5 10.000,00 6.000,00 4.000,00 0,00 0,00"},
        {j.dbEdtValorComissao, "9.999,99", "Informe em \"Valor Comissão\" um valor entre 10.000,00 e o valor da venda (200.000,00).",
         "5 10.000,00 6.000,00 4.000,00 0,00 0,00"},
        {j.dbEdtTotalComissao, "4,99",
         "Informe em \"Total Comissão (%)\" um percentual que dê uma comissão de ao menos os descontos (10.000,00).",
         "5 10.000,00 6.000,00 4.000,00 0,00 0,00"},
        {j.DBEdit33, "5.000,00", nullptr, "5 10.000,00 5.000,00 4.000,00 400,00 600,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos.limpar();
        // One answer per case: "Sim" to the recalculation when the value is taken, "Ok" to the
        // message when it is refused. The exact list of texts below shows that a refused value
        // does not bring the question as well.
        dialogos.responder(c.mensagem ? Dialogos::Ok : Dialogos::Sim);
        digitar(c.caixa, QString::fromUtf8(c.digitado));
        EXPECT_EQ(dialogos.textos(), QStringList{c.mensagem ? QString::fromUtf8(c.mensagem) : pergunta});
        EXPECT_EQ(figuras(), QString::fromLatin1(c.figuras));
    }
    dialogos.limpar();
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAO || ' ' || VE_DESCONTO_BRINDE || ' ' || VE_DESCONTO_NOTA || ' ' || VE_COMISSAOIMOB || ' ' "
                                 "|| VE_COMISSAOCORR from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("10000.00 5000.00 4000.00 400.00 600.00"));

    // A row stored before the bounds is not stored again as it is.
    m.executar(QStringLiteral("update VENDAS set VE_DESCONTO_BRINDE = 12000, VE_DESCONTO_NOTA = 0, VE_COMISSAOIMOB = -800, "
                              "VE_COMISSAOCORR = -1200 where VE_CODIGO = 20"));
    irPara(20);
    digitar(j.findChild<QLineEdit *>(QStringLiteral("EdtVE_DESCRVALORTOTAL")), QStringLiteral("a prazo"));
    dialogos.limpar();
    dialogos.aceitarTodos();
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("O valor em \"Valor da Comissão da Imobiliária\" não pode ser negativo.")});
    // The dataset is still being edited, so the user can mend the figures. The stored description,
    // still "a vista", proves that no part of the row was written.
    EXPECT_NE(d.state(), ds::DataSetState::Browse);
    EXPECT_EQ(ler(QStringLiteral("select VE_DESCRVALORTOTAL from VENDAS where VE_CODIGO = 20")), QStringLiteral("a vista"));
}

// A "Não" to the recalculation changes no part: a commission (its value,
// its percentage or a discount) that would leave the parts above it is
// refused naming them, every figure back as it was; one that leaves them
// within it is taken.
TEST_F(CadVendasTest, ANoToTheRecalculationNeverLeavesThePartsAboveTheCommission)
{
    TFrm_Cad_Vendas &j = editarComissaoRepartida();
    ds::DataSet &d = j.controle().dados();
    ASSERT_EQ(d.state(), ds::DataSetState::Edit);
    const auto figuras = [&d] {
        return Figuras(d, {"VE_COMISSAOPERCENTUAL", "VE_COMISSAO", "VE_DESCONTO_BRINDE", "VE_COMISSAOIMOB", "VE_COMISSAOCORR"});
    };
    const QString pergunta = QStringLiteral("Deseja que sejam recalculados os valores das comissões?");
    const QString antes = QStringLiteral("5 10.000,00 0,00 4.000,00 6.000,00");
    // The message names both parts and the net commission they would exceed. The parts are the
    // same in each case, as a refusal restores them, so just the total varies.
    const auto recusa = [](const char *total) {
        return QStringLiteral("Sem o recálculo, as partes já repartidas (Imobiliária 4.000,00 e Corretores 6.000,00) passariam do total "
                              "da comissão (%1): a alteração foi desfeita.")
            .arg(QString::fromLatin1(total));
    };
    // The parts add up to 10.000,00. A value of 8.000,00, the 4 % that gives the same, and a
    // discount that leaves 9.000,00 are all too small for them. 12.000,00 leaves room, so it is
    // taken with the parts untouched and the percentage becomes 6.
    const struct
    {
        QLineEdit *caixa;
        const char *digitado;
        const char *total;  // the net commission refused; none: taken
        const char *figuras;
    } casos[] = {
        {j.dbEdtValorComissao, "8.000,00", "8.000,00", nullptr},
        {j.dbEdtTotalComissao, "4", "8.000,00", nullptr},
        {j.DBEdit33, "1.000,00", "9.000,00", nullptr},
        {j.dbEdtValorComissao, "12.000,00", nullptr, "6 12.000,00 0,00 4.000,00 6.000,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos.limpar();
        // The order of the answers is that of the dialogs: first "Não" to the question, then "Ok"
        // to the refusal, where there is one. An accepted case must not leave the second answer in
        // the queue.
        dialogos.responder(Dialogos::Nao);
        if (c.total)
            dialogos.responder(Dialogos::Ok);
        digitar(c.caixa, QString::fromLatin1(c.digitado));
        EXPECT_EQ(dialogos.textos(), (c.total ? QStringList{pergunta, recusa(c.total)} : QStringList{pergunta}));
        EXPECT_EQ(figuras(), c.total ? antes : QString::fromLatin1(c.figuras));
    }
    dialogos.limpar();
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAO || ' ' || VE_COMISSAOIMOB || ' ' || VE_COMISSAOCORR from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("12000.00 4000.00 6000.00"));
}

// A sale whose agency holds the whole commission keeps its brokers at 0
// through a recalculation: the settings' 60 % for the brokers fits nowhere.
TEST_F(CadVendasTest, TheBrokersDefaultNeverTakesThePartsPastTheCommission)
{
    // Here 100 % for the agency and 0 % for the brokers are stored figures, not missing ones. The
    // recalculation has to tell a zero that was chosen from a percentage that was not given.
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAO = 10000, VE_COMISSAOPERCENTUAL = 5, VE_DESCONTO_BRINDE = 0, "
                              "VE_DESCONTO_NOTA = 0, VE_COMISSAOIMOB = 10000, VE_COMISSAOIMOBPERCENTUAL = 100, VE_COMISSAOCORR = 0, "
                              "VE_COMISSAOCORRPERCENTUAL = 0 where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = editarComissao();
    ds::DataSet &d = j.controle().dados();
    ASSERT_EQ(d.state(), ds::DataSetState::Edit);
    dialogos.responder(Dialogos::Sim);
    digitar(j.DBEdit33, QStringLiteral("1.000,00"));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Deseja que sejam recalculados os valores das comissões?")});
    // The discount makes the net 9.000,00 and the agency takes it whole. The 60 % of the settings
    // would add 5.400,00 for the brokers and bring the parts to 14.400,00.
    EXPECT_EQ(Figuras(d, {"VE_COMISSAOIMOBPERCENTUAL", "VE_COMISSAOIMOB", "VE_COMISSAOCORRPERCENTUAL", "VE_COMISSAOCORR"}),
              QStringLiteral("100 9.000,00 0 0,00"));
    dialogos.limpar();
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAOIMOB || ' ' || VE_COMISSAOCORRPERCENTUAL || ' ' || VE_COMISSAOCORR from VENDAS "
                                 "where VE_CODIGO = 20")),
              QStringLiteral("9000.00 0.000000 0.00"));
}

// 6 % of 487.350,75 recalculated is stored as 6, not re-derived from the
// rounded value.
TEST_F(CadVendasTest, ATypedPercentageIsStoredAsTyped)
{
    // 6 % of this value is 29.241,045, stored as 29.241,05. Dividing that back by the sale's value
    // gives about 6,000001, so the expected 6.000000 shows that the typed figure was kept.
    m.executar(QStringLiteral("update VENDAS set VE_VALORTOTAL = 487350.75 where VE_CODIGO = 20"));
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    irPara(20);
    digitar(j.findChild<QLineEdit *>(QStringLiteral("EdtVE_DESCRVALORTOTAL")), QStringLiteral("a vista"));
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    QApplication::processEvents();
    dialogos.responder(Dialogos::Sim);
    digitar(j.dbEdtTotalComissao, QStringLiteral("6"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja que sejam recalculados os valores das comissões?"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VE_COMISSAO || ' ' || VE_COMISSAOPERCENTUAL from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("29241.05 6.000000"));
}

TEST_F(CadVendasTest, TheMainBrokersAgencyIsCheckedAgainstTheBar)
{
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    irPara(20);
    struct Caso
    {
        int item;  // of the agency bar
        const char *corretor;
        const char *mensagem;  // empty when the broker is taken
        const char *agencia = "";  // shown when taken
    };
    // With no agency chosen, any broker here is taken and his agency is shown. Item 1 accepts just
    // a broker without one. An agency accepts its own brokers: with agency 3 chosen, broker 6 of
    // agency 5 is refused and broker 4 taken. That item is found by its data, so its position in
    // the bar does not matter.
    const Caso casos[] = {
        {0, "6", "", "5"},
        {1, "6", "Desculpe, este corretor já possui agência!"},
        {1, "5", ""},
        {j.cbAgenciaNome->findData(3), "6", "Desculpe, este corretor não pertence a sua agência!"},
        {j.cbAgenciaNome->findData(3), "4", "", "3"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.corretor) + " on item " + std::to_string(c.item));
        // `findData` returns -1 when the agency is not in the bar; the case would then run without
        // a chosen item and prove nothing.
        ASSERT_GE(c.item, 0);
        {
            // The bar's item alone, without the search its change runs.
            const QSignalBlocker semPesquisa(j.cbAgenciaNome);
            j.cbAgenciaNome->setCurrentIndex(c.item);
        }
        dialogos.limpar();
        dialogos.aceitarTodos();
        digitar(j.EdtCodCorretor, QString::fromLatin1(c.corretor));
        if (*c.mensagem) {
            ASSERT_EQ(dialogos.pedidos().size(), 1);
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("[INDISPONÍVEL]"));
            // A refusal clears the whole broker and not just the message's subject: his code, his
            // name and his agency. The broker accepted in an earlier case must not remain on
            // screen either.
            EXPECT_TRUE(d.field(QStringLiteral("VE_CORRETOR")).isNull());
            EXPECT_TRUE(j.EdtNomeCorretor->text().isEmpty());
            EXPECT_TRUE(j.EdtCodAgencia->text().isEmpty());
        } else {
            EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
            EXPECT_EQ(d.field(QStringLiteral("VE_CORRETOR")).asString(), QString::fromLatin1(c.corretor));
            // Bruno has no agency: none shown, not "0".
            EXPECT_EQ(j.EdtCodAgencia->text(), QString::fromLatin1(c.agencia));
        }
    }
    EXPECT_EQ(j.EdtNomeAgencia->text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(d.state(), ds::DataSetState::Edit);
    // The edit is dropped, as the test is about the checks while typing and not about saving.
    d.cancel();
}

TEST_F(CadVendasTest, TheCommissionControlAndTheReportFilterOpenFromTheRegistryOnceRegistered)
{
    TDMReport relatorios{m.dm};
    // The report module is a global pointer to a local object here. The guard below is declared
    // after that object and so runs before it is destroyed, leaving the pointer null instead of
    // dangling.
    DMReport = &relatorios;
    const QStringList classes{QStringLiteral("TFrm_Cad_Corretores"), QStringLiteral("TFrm_Cad_Vendas"), QStringLiteral("TFrm_Arq_Vendas"),
                              QStringLiteral("TFrm_Venda_Comissao"), QStringLiteral("TFrm_FiltroVendas"),
                              QStringLiteral("Tfrm_RelVendaCreditoRecebido")};
    const auto limpa = qScopeGuard([&classes] {
        for (const QString &c : classes)
            RegistroJanelas::Principal().RemoverJanela(c);
        DMReport = nullptr;
    });
    // Opened before anything is registered, so the same window can be seen with its buttons
    // disabled and then enabled by the registration alone.
    TFrm_Cad_Vendas &j = abrir();
    EXPECT_FALSE(j.BtnComissoes->isEnabled());
    EXPECT_FALSE(j.BtnRelatorio->isEnabled());
    RegistrarJanelasVendas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    EXPECT_TRUE(j.BtnComissoes->isEnabled());
    EXPECT_TRUE(j.BtnRelatorio->isEnabled());
    EXPECT_TRUE(j.BtnCreditos->isEnabled());

    QString modo;
    EsperaModal<TFrm_Venda_Comissao> controle([&modo](TFrm_Venda_Comissao &c) {
        // The mode travels as a property set on the window before it is shown. For an ordinary
        // user it is "0"; the broker-user's window has mode 1.
        modo = c.property("modo").toString();
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Recibos - Controle de Comissões"));
        QTest::mouseClick(c.BtnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnComissoes, Qt::LeftButton);
    EXPECT_TRUE(controle.executou());
    EXPECT_EQ(modo, QStringLiteral("0"));

    EsperaModal<TFrm_FiltroVendas> filtro([](TFrm_FiltroVendas &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("VENDAS - Relatório"));
        QTest::mouseClick(f.BtnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnRelatorio, Qt::LeftButton);
    EXPECT_TRUE(filtro.executou());
}

// The sale's value is refused, naming its box, below zero or beyond what its
// NUMERIC(15,2) column holds (never rounded through a float); the figures stay
// as they were, and a percentage typed afterwards is stored as typed.
TEST_F(CadVendasTest, TheSaleValueStaysWithinItsColumn)
{
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    irPara(20);
    auto *valor = j.findChild<QLineEdit *>(QStringLiteral("EdtVE_VALORTOTAL"));
    ASSERT_TRUE(valor);
    // The refused cases come first and each leaves the value as it was, so this one reading serves
    // for all of them. The accepted value is the last case for that reason.
    const Currency antes = d.field(QStringLiteral("VE_VALORTOTAL")).asCurrency();
    struct Caso
    {
        const char *digitado;
        const char *mensagem;  // nullptr: accepted
    };
    // The column holds 15 digits, two of them decimals, so 9.999.999.999.999,99 is the largest
    // value. The case of 10.000.000.000.000,00 is one cent above it, and the larger one is far
    // beyond. The accepted value is compared in whole cents, where a rounding would show.
    for (const Caso &c : {Caso{"-5,00", "O valor em \"Valor Venda\" não pode ser negativo."},
                          Caso{"99.999.999.999.999,99", "Informe em \"Valor Venda\" um valor de até 9.999.999.999.999,99."},
                          Caso{"10.000.000.000.000,00", "Informe em \"Valor Venda\" um valor de até 9.999.999.999.999,99."},
                          Caso{"9.999.999.999.999,99", nullptr}}) {
        SCOPED_TRACE(c.digitado);
        dialogos.limpar();
        dialogos.aceitarTodos();
        digitar(valor, QString::fromLatin1(c.digitado));
        if (c.mensagem) {
            EXPECT_EQ(dialogos.textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(d.field(QStringLiteral("VE_VALORTOTAL")).asCurrency(), antes);
        } else {
            EXPECT_EQ(dialogos.textos(), QStringList{});
            EXPECT_EQ(d.field(QStringLiteral("VE_VALORTOTAL")).asCurrency(), Currency::fromCents(999'999'999'999'999));
        }
    }
    j.PageControl2->setCurrentWidget(j.TabSheet2);
    QApplication::processEvents();
    dialogos.responder(Dialogos::Sim);
    digitar(j.dbEdtTotalComissao, QStringLiteral("6"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VE_VALORTOTAL || ' ' || VE_COMISSAOPERCENTUAL from VENDAS where VE_CODIGO = 20")),
              QStringLiteral("9999999999999.99 6.000000"));
}

// A code beyond 32 bits is refused as typed, never cut to another record's
// code: 4294967308 and 4294967298 would be property 12 and buyer 2.
TEST_F(CadVendasTest, CodesThatDoNotFitAreRefusedNeverCut)
{
    TFrm_Cad_Vendas &j = abrir();
    ds::DataSet &d = j.controle().dados();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(d.state(), ds::DataSetState::Insert);
    struct Caso
    {
        QLineEdit *caixa;
        QLineEdit *nome;
        const char *campo;
        const char *digitado;
    };
    // The codes lie on both sides of the 32-bit range: 2147483648 is one above its maximum and
    // -2147483649 one below its minimum. The other two are 2^32 plus 12 and 2^32 plus 2, which a
    // plain cut would turn into records that exist.
    const Caso casos[] = {
        {j.EdtCodImovel, j.EdtEnderecoImovel, "VE_IMOVEL", "4294967308"},
        {j.EdtCodImovel, j.EdtEnderecoImovel, "VE_IMOVEL", "-2147483649"},
        {j.EdtCodImovel, j.EdtEnderecoImovel, "VE_IMOVEL", "2147483648"},
        {j.EdtCodLocatario, j.EdtNomeComprador, "VE_COMPRADOR", "4294967298"},
        {j.EdtCodLocatario, j.EdtNomeComprador, "VE_COMPRADOR", "2147483648"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos.limpar();
        dialogos.aceitarTodos();
        digitar(c.caixa, QString::fromLatin1(c.digitado));
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("O valor %1 não é válido.").arg(QLatin1String(c.digitado))});
        EXPECT_TRUE(d.field(QString::fromLatin1(c.campo)).isNull());
        // The field stays null while the box keeps the text. The name beside it stays empty too,
        // so nothing suggests that a record was found.
        EXPECT_EQ(c.caixa->text(), QLatin1String(c.digitado)) << "the text stays to be mended";
        EXPECT_TRUE(c.nome->text().isEmpty());
    }
    EXPECT_TRUE(d.field(QStringLiteral("VE_VALORTOTAL")).isNull()) << "no property's price";
    j.BtnCancelar->click();
}

// The list's titles: the buyer, the seller, the sale date and the property
// named, and no two columns alike, after every reading.
TEST_F(CadVendasTest, TheListTitlesNameEachColumnOnce)
{
    TFrm_Cad_Vendas &j = abrir();
    // An empty search and one by code read the list anew in two ways. The titles are checked after
    // each, since a reading could bring back the plain column names.
    for (const char *texto : {"", "12"}) {
        SCOPED_TRACE(texto);
        pesquisar(QString::fromLatin1(texto));
        QStringList titulos;
        // `fieldAt` gives null past the last column, which ends the loop. Hidden columns are
        // skipped, as their titles are not seen and may repeat.
        for (int i = 0; j.DBGridLista->fieldAt(i); ++i)
            if (!j.DBGridLista->isColumnHidden(i))
                titulos << j.DBGridLista->model()->headerData(i, Qt::Horizontal).toString();
        for (const char *t : {"Comprador", "Nome Comprador", "Vendedor", "Nome Vendedor", "Vendido em", " Imóvel"})
            EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t << ": " << titulos.join(u'|').toStdString();
        // A set drops repeated titles, so equal sizes mean that no two visible columns share one.
        EXPECT_EQ(QSet<QString>(titulos.begin(), titulos.end()).size(), titulos.size()) << titulos.join(u'|').toStdString();
    }
}
