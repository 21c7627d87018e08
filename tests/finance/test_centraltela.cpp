// The movements centre's dialog by keys and clicks on a real database: the
// menu item, its defaults, the view switch, "ALTERAR", the missing right, a
// generation into the movements list, the empty result, the period refusal,
// and a generation stopped by the cancel button, by Esc or by a bad pay day.
#include "../shell/JanelaAcoesTeste.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "finance/centre/JanelasCentral.h"
#include "finance/centre/UCentralMovimentacoes.h"
#include "finance/centre/UMovimentacoes.h"
#include "finance/centre/URelLocacoes_Sintese.h"
#include "LeituraArquivos.h"
#include "platform/report/Saidas.h"
#include "platform/core/Currency.h"
#include "shell/UCalendario.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineSeries>
#include <QListWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolTip>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace centraltela_teste {

// Drives the movements centre and its list screen the way a user does: each test seeds rows, opens
// the dialog through usar() or the menu, sends keys and clicks, then reads the widgets back. The
// fixture keeps one rental in the database, a clock fixed on 1 March 2025, a recorder for message
// boxes and a hash of user rights. Modal windows block the click that opens them, so their checks
// go into an EsperaModal set up before that click. The rights source, the window registry and the
// synthesis hook are process-wide; the constructor or a test sets them and the destructor clears
// them.
class CentralTelaTest : public ::testing::Test
{
protected:
    CentralTelaTest()
    {
        // Rights are looked up at the moment they are asked for, so a test can change `direitos`
        // after construction. A column that is not in the hash counts as granted with "S", and the
        // user's name falls back on MARIA.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return direitos.value(coluna, coluna == u"US_USUARIO" ? QStringLiteral("MARIA") : QStringLiteral("S"));
        });
        // The one rental carries the figures the tests rely on: rent 1000, a fee of 10 percent or
        // 100, the tenant paying on day 10 and the owner being paid on day 15. Two of the cities
        // differ in accent and case alone, for the test of the city list.
        for (const char *s : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO) "
                 "values (1, 'RUA A', 10, 'N', 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, "
                 "LO_DIAPGTOPROP, LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_TAXASIMOVEL, LO_TAXAADM, LO_TAXAADMVALOR) "
                 "values (1, 1, 20, 10, 'N', 1000, 10, 15, 1, '2024-01-01', '01/24', 'N', 10, 100)",
                 "insert into CIDADES (CI_CODIGO, CI_NOME) values (1, 'São Paulo')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME) values (2, 'SAO PAULO')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME) values (3, 'Campinas')",
             })
            m.executar(QString::fromUtf8(s));
        // The data module is handed over as a function, called when a window needs it. It captures
        // the fixture, which is why the entries may not outlive it.
        RegistrarJanelasCentral(RegistroJanelas::Principal(), [this] { return &m.dm; });
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrmCalendario"),
                                                     [](QWidget *dono) { return new TFrmCalendario(dono); });
    }
    // The body runs before the members are destroyed, so the callbacks that capture the fixture
    // are gone while `direitos` and `m` still exist.
    ~CentralTelaTest() override
    {
        DireitosUsuario::DefinirFonte({});
        Tfrm_CentralMovimentacoes::Sintese() = {};
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("Tfrm_CentralMovimentacoes"));
        // This also drops the counting entry that two tests register under this name, which refers
        // to a local variable of theirs.
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("Tfrm_Movimentacoes"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrmCalendario"));
    }

    // The dialog shown and active while `cenario` runs on it.
    void usar(const std::function<void(Tfrm_CentralMovimentacoes &)> &cenario)
    {
        Tfrm_CentralMovimentacoes dlg(nullptr, m.db());
        dlg.show();
        dlg.activateWindow();
        // The missing right is reported on activation, so by the time the scenario starts that
        // message has already been asked. Its answer has to be queued before usar() is called. A
        // failed wait returns from here without running the scenario.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        cenario(dlg);
    }

    // Writes the forecast view's two dates as dd/mm/yyyy text straight into the fields, without
    // going through the keyboard.
    static void periodo(Tfrm_CentralMovimentacoes &d, const char *de, const char *ate)
    {
        d.edtDe->setText(QString::fromLatin1(de));
        d.edtAte->setText(QString::fromLatin1(ate));
    }

    // The state in which a new generation can start: the dialog at its low height, both progress
    // panels hidden, kinds and button enabled. The tests come back to it after a list, a refusal
    // or a stop, and `caso` names the one that failed.
    static void ocioso(Tfrm_CentralMovimentacoes &d, const char *caso)
    {
        EXPECT_EQ(d.height(), 324) << caso;
        EXPECT_FALSE(d.pngerando->isVisible()) << caso;
        EXPECT_FALSE(d.pnGerandoTudo->isVisible()) << caso;
        EXPECT_TRUE(d.pnTipos->isEnabled()) << caso;
        EXPECT_TRUE(d.BtnLoc->isEnabled()) << caso;
    }

    DataModuloTeste m;
    // The default dates follow from this day, so the expected texts hold whenever the tests run.
    RelogioTeste relogio{QDate(2025, 3, 1)};
    // A test queues the reply with responder() before the action that asks, then reads the request
    // from pedidos() or ultimo().
    GravadorDialogos dialogos;
    // Maps a rights column to its value; it stays empty in the tests that need every right.
    QHash<QString, QString> direitos;
};

TEST_F(CentralTelaTest, TheMenuOpensItWithItsDefaults)
{
    // This menu has a registry of its own with no window in it, separate from the one the fixture
    // fills, so the action starts disabled and registering the window enables it.
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    QAction *acao = principal.acao(QStringLiteral("CentraldeMovimentaes1"));
    ASSERT_TRUE(acao);
    EXPECT_FALSE(acao->isEnabled());
    RegistrarJanelasCentral(principal.registro(), [this] { return &m.dm; });
    EXPECT_TRUE(acao->isEnabled());
    // Has to exist before the action is triggered, since trigger() does not return until the modal
    // dialog closes.
    EsperaModal<Tfrm_CentralMovimentacoes> espera([](Tfrm_CentralMovimentacoes &d) {
        EXPECT_EQ(d.windowTitle(), "Financeiro");
        EXPECT_EQ(frm_CentralMovimentacoes, &d);
        EXPECT_EQ(d.edtDe->text(), "01/03/2025");
        // The two views start with different periods: the forecast ends on the 15th, while the
        // synthesis covers the whole month up to the 31st.
        EXPECT_EQ(d.edtAte->text(), "15/03/2025");
        EXPECT_EQ(d.edtDe1->text(), "01/03/2025");
        EXPECT_EQ(d.edtAte1->text(), "31/03/2025");
        EXPECT_TRUE(d.rgPrevisaoSaldo->isChecked());
        EXPECT_TRUE(d.rgSintese->isEnabled());
        for (QCheckBox *c : {d.cbContaPagar, d.cbContaReceber, d.cbImoveis, d.cbLocacoes})
            EXPECT_TRUE(c->isEnabled() && c->isChecked()) << c->text().toStdString();
        EXPECT_FALSE(d.cbVendas->isEnabled() || d.cbVendas->isChecked()) << "nothing generates sales";
        // Three stored cities give two entries after the "all" line: 'São Paulo' and 'SAO PAULO'
        // both become SAO PAULO, and the names come sorted, so CAMPINAS is first although it was
        // inserted last.
        QStringList cidades;
        for (int i = 0; i < d.cbCidades->count(); ++i)
            cidades << d.cbCidades->itemText(i);
        EXPECT_EQ(cidades, (QStringList{QStringLiteral("TODAS AS CIDADES CADASTRADAS..."), QStringLiteral("CAMPINAS"),
                                        QStringLiteral("SAO PAULO")}));
        EXPECT_FALSE(d.pnCidades->isVisible());
        ocioso(d, "created");
        // Closes the dialog; without it the trigger() below would never return.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    acao->trigger();
    EXPECT_TRUE(espera.executou());
    // The global pointer names the dialog while it is open and is null again once it has closed.
    EXPECT_EQ(frm_CentralMovimentacoes, nullptr);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CentralTelaTest, ViewSwitchAndTheSynthesisMonth)
{
    bool sintese = false;
    // The hook takes the place of the report, so the test sees that the hand-over happened without
    // a preview opening. The destructor empties it again.
    Tfrm_CentralMovimentacoes::Sintese() = [&](Tfrm_CentralMovimentacoes &) { sintese = true; };
    usar([&](Tfrm_CentralMovimentacoes &d) {
        ASSERT_TRUE(d.rgSintese->isEnabled());
        QTest::mouseClick(d.rgSintese, Qt::LeftButton);
        EXPECT_FALSE(d.pnPeriodo->isVisible());
        EXPECT_TRUE(d.pnPeriodoSintese->isVisible());
        EXPECT_TRUE(d.pnCidades->isVisible());
        // The panel of kinds is 160 high in this view and 170 in the forecast view, which the end
        // of the test checks after switching back.
        EXPECT_EQ(d.pnTipos->height(), 160);

        // The calendar opens on the month in the field, so one step forward from March gives
        // April, and the dialog fills in its first and last day, 01/04 to 30/04.
        EsperaModal<TFrmCalendario> mes([](TFrmCalendario &c) {
            QTest::mouseClick(c.BtnMesPosterior, Qt::LeftButton);
            QTest::mouseClick(c.BtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(mes.executou());
        EXPECT_EQ(d.edtDe1->text(), "01/04/2025");
        EXPECT_EQ(d.edtAte1->text(), "30/04/2025");

        // The synthesis generates its month, then hands over to the report.
        QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
        EXPECT_TRUE(sintese);
        // The April rent alone is enough to give movements; the click returns after generation and
        // hand-over, so both results can be read at once.
        EXPECT_FALSE(d.Movimentos().isEmpty());
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'\n').toStdString();

        // A month that is no date falls back on the current one.
        d.edtDe1->setText(QString());
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(d.edtDe1->text(), "01/03/2025");
        EXPECT_EQ(d.edtAte1->text(), "31/03/2025");

        // Going back must undo each change of the first switch: the period panels swap again, the
        // cities hide and the height returns.
        QTest::mouseClick(d.rgPrevisaoSaldo, Qt::LeftButton);
        EXPECT_TRUE(d.pnPeriodo->isVisible());
        EXPECT_FALSE(d.pnPeriodoSintese->isVisible());
        EXPECT_FALSE(d.pnCidades->isVisible());
        EXPECT_EQ(d.pnTipos->height(), 170);
    });
}

TEST_F(CentralTelaTest, WithoutTheRightNothingGenerates)
{
    // Set before the dialog exists, because the right is already checked by the time usar()
    // reaches the scenario.
    direitos.insert(QStringLiteral("US_FINANCEIRO_PREVISAO"), QStringLiteral("N"));
    dialogos.responder(Dialogos::Ok);
    usar([&](Tfrm_CentralMovimentacoes &d) {
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Atenção, o usuário MARIA não possui permissão para utilizar esta função "
                                                             "do sistema!\n\nFUNÇÃO\nPrevisão financeira da empresa."));
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Financeiro (SEM PERMISSÃO DE USO)"));
        EXPECT_FALSE(d.BtnLoc->isEnabled());
        EXPECT_FALSE(d.pnTipos->isEnabled());
        // The dialog takes its tall form here, the same 404 it has during a generation, instead of
        // the idle 324.
        EXPECT_EQ(d.height(), 404);
        // Another activation says it no more and adds nothing to the caption.
        d.activateWindow();
        // Runs the event loop for a moment so that a second message, if one came from the
        // activation, would be recorded before the count is checked.
        QTest::qWait(20);
        EXPECT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Financeiro (SEM PERMISSÃO DE USO)"));
        // Esc has to close the dialog even when everything else in it is disabled.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
}

// The single-workstation install has no user: the empty flag allows, as it does for every other right.
TEST_F(CentralTelaTest, WithNoUserRegisteredTheCentreOpensForUse)
{
    // Both entries are inserted explicitly: a missing key would give the fixture's defaults "S"
    // and MARIA, and the test would then check an ordinary user.
    direitos.insert(QStringLiteral("US_FINANCEIRO_PREVISAO"), QString());
    direitos.insert(QStringLiteral("US_USUARIO"), QString());
    usar([&](Tfrm_CentralMovimentacoes &d) {
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        EXPECT_TRUE(d.BtnLoc->isEnabled());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Financeiro"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
}

// One rental gives two movements: the tenant's rent of 1.000,00 and the owner's share, 1000 less
// the fee of 100, as -900,00. Their sum is the open total of 100,00, and nothing is settled yet.
TEST_F(CentralTelaTest, AGenerationOpensTheMovementsList)
{
    usar([&](Tfrm_CentralMovimentacoes &d) {
        periodo(d, "01/03/2025", "31/03/2025");
        EsperaModal<Tfrm_Movimentacoes> lista([&](Tfrm_Movimentacoes &t) {
            EXPECT_EQ(t.edtIni->text(), "01/03/2025");
            EXPECT_EQ(t.edtFim->text(), "31/03/2025");
            ASSERT_EQ(t.DBGrid1->rowCount(), 2);
            // Rent falling due in March refers to the month before it, hence 02/25.
            EXPECT_EQ(t.DBGrid1->item(0, 2)->text(), "Receber Aluguel ref ao mes 02/25");
            EXPECT_EQ(t.DBGrid1->item(0, 6)->text(), "1.000,00");
            EXPECT_EQ(t.DBGrid1->item(1, 2)->text(), "Pagar Aluguel ref ao mes 02/25");
            EXPECT_EQ(t.DBGrid1->item(1, 6)->text(), "-900,00");
            EXPECT_EQ(t.lbTotalRegistros->text(), "Total de Registros: 2");
            EXPECT_EQ(t.edtTotalReceberPagar->text(), "100,00");
            EXPECT_EQ(t.edtTotalRecebidoPago->text(), "0,00");
            QTest::keyClick(&t, Qt::Key_Escape);
        });
        QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
        EXPECT_TRUE(lista.executou());
        // The list was modal, so the dialog is back in use here and must be ready for another
        // generation.
        ocioso(d, "after the list");
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'\n').toStdString();
    });
}

// The line series of a chart (its first) and its bar series (its second).
QLineSeries *Linha(QChartView *v) { return qobject_cast<QLineSeries *>(v->chart()->series().value(0)); }
// Both helpers depend on the order in which the screen adds its series; with another order the
// cast gives null.
QBarSeries *Barras(QChartView *v) { return qobject_cast<QBarSeries *>(v->chart()->series().value(1)); }

// The list, its totals, the opening total and all four charts agree with
// the rows the screen shows and with the daily series over them.
void Coerente(Tfrm_Movimentacoes &t, const char *caso)
{
    // The expected figures are computed again from the movements behind the visible rows, so this
    // works after any filter without a table of totals per call.
    const QList<const Movimento *> &v = t.Visiveis();
    EXPECT_EQ(t.DBGrid1->rowCount(), v.size()) << caso;
    EXPECT_EQ(t.lbTotalRegistros->text(), QStringLiteral("Total de Registros: ") + QString::number(v.size())) << caso;
    Currency aberto, quitado;
    for (const Movimento *m : v) {
        // A movement may lack the open or the settled amount; a missing one counts as zero.
        aberto += m->valorReceberPagar.value_or(Currency());
        quitado += m->valorRecebidoPago.value_or(Currency());
    }
    EXPECT_EQ(t.edtTotalReceberPagar->text(), aberto.toBr()) << caso;
    EXPECT_EQ(t.edtTotalRecebidoPago->text(), quitado.toBr()) << caso;
    // Red is for a negative total; zero and above stay black.
    EXPECT_EQ(t.edtTotalReceberPagar->palette().color(QPalette::Text), aberto < Currency() ? QColor(Qt::red) : QColor(Qt::black)) << caso;
    // The opening total is added up from the texts shown in the opening table, so it follows the
    // rows the filter left there.
    Currency inicial;
    for (int r = 0; r < t.dbInicio->rowCount(); ++r)
        inicial += *Currency::parseBr(t.dbInicio->item(r, 1)->text());
    EXPECT_EQ(t.edtTotalSaldoInicial->text(), inicial.toBr()) << caso;
    const QList<DiaPrevisao> &serie = t.Serie();
    // The series has a day for each day of the period, whether or not something falls due, so this
    // helper serves for a period of 31 days such as March.
    ASSERT_EQ(serie.size(), 31) << caso;
    // The series accumulates, so its last day holds everything. With one instalment of 0,05 left
    // by the filter and an opening total of 600, it ends at 600,05.
    EXPECT_EQ(serie.last().valor, inicial + aberto + quitado) << caso;
    // Charts 1 and 3 draw the balance, which exists on every day; 2 draws receipts and 4 payments,
    // which can be absent. Returning an optional from each reader lets one loop check all four.
    const struct
    {
        QChartView *grafico;
        std::optional<Currency> (*valor)(const DiaPrevisao &);
    } graficos[] = {{t.DBChart1, [](const DiaPrevisao &d) { return std::optional(d.valor); }},
                    {t.DBChart3, [](const DiaPrevisao &d) { return std::optional(d.valor); }},
                    {t.DBChart2, [](const DiaPrevisao &d) { return d.receber; }},
                    {t.DBChart4, [](const DiaPrevisao &d) { return d.pagar; }}};
    for (const auto &g : graficos) {
        // The line has a point on each day with an amount, the bars one a day.
        QList<QPointF> esperados;
        QBarSet *barras = Barras(g.grafico)->barSets().value(0);
        // Checked with ASSERT because the loop reads the bars by the index of the series.
        ASSERT_EQ(barras->count(), serie.size()) << caso;
        for (int i = 0; i < serie.size(); ++i) {
            // This `v` is the day's amount and hides the list of movements of the same name.
            const std::optional<Currency> v = g.valor(serie[i]);
            if (v)
                esperados << QPointF(i, v->toDouble());
            // A day without an amount is a bar of zero but no point on the line. Positions count
            // from 0, so 1 March is at x = 0.
            EXPECT_DOUBLE_EQ(barras->at(i), v.value_or(Currency()).toDouble()) << caso << " day " << i + 1;
        }
        EXPECT_EQ(Linha(g.grafico)->points(), esperados) << caso << " " << g.grafico->objectName().toStdString();
    }
}

// Gives the descriptions in row order, so one comparison checks both the filter and the sorting.
QStringList Descricoes(Tfrm_Movimentacoes &t)
{
    QStringList d;
    for (int r = 0; r < t.DBGrid1->rowCount(); ++r)
        d << t.DBGrid1->item(r, 2)->text();
    return d;
}

// A radio button answers a click on its mark or its text.
void Clicar(QGroupBox *grupo, int i)
{
    // `i` is the position among the group's radio buttons as Qt finds them, not a value stored in
    // the data.
    QRadioButton *r = grupo->findChildren<QRadioButton *>().at(i);
    // QTest clicks the centre of a widget by default, which on a button wider than its text would
    // miss; 8 pixels from the left lands on the mark.
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
}

// The row whose description is `descricao`, selected; its information lines.
QStringList Informacoes(Tfrm_Movimentacoes &t, const QString &descricao)
{
    for (int r = 0; r < t.DBGrid1->rowCount(); ++r)
        if (t.DBGrid1->item(r, 2)->text() == descricao) {
            // The click goes to the viewport because that is where a table receives mouse events,
            // and visualItemRect() is in its coordinates.
            QTest::mouseClick(t.DBGrid1->viewport(), Qt::LeftButton, {}, t.DBGrid1->visualItemRect(t.DBGrid1->item(r, 2)).center());
            QStringList l;
            for (int i = 0; i < t.lbInfo->count(); ++i)
                l << t.lbInfo->item(i)->text();
            return l;
        }
    // Records the failure and lets the test go on with an empty list, so the comparison that
    // called this fails too.
    ADD_FAILURE() << "no row " << descricao.toStdString();
    return {};
}

// From the menu's dialog into the screen: the kinds generated, each filter
// with list, totals, opening total and charts kept together, the bold rows,
// the details of a row of each kind, the chart forms and the extra charts.
TEST_F(CentralTelaTest, TheMovementsScreenFiltersEverythingTogether)
{
    // Opening balances are 500 in cash and 100 in account 7. Receivable 1 belongs to account 7 and
    // is open, in parts of 0,05 and 0,10. Receivable 2 is settled and names no account, so it
    // shows among the bank rows but not under account 7. The payable of 300 must stay out of the
    // list, as its kind is switched off below.
    for (const char *s : {
             "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_COBRANCACODIGOBANCO, "
             "CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, "
             "CC_RAZAOIMOB) values (7, 'N', 'S', '001', '1234', '5', '999', '0', 'IMOB')",
             "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-02-20', 1, 'E', 500)",
             "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-02-20', 1, 'E', 100, 7)",
             "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_CAIXACONTABANCARIA, CR_COBRANCA, CR_VALORTOTAL, "
             "CR_SITUACAO) values (1, 20, 'NF 1', 'B', 7, 0.15, 'ABERTA')",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 1, '2025-03-05', 0.05)",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 2, '2025-03-06', 0.10)",
             "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_CAIXACONTABANCARIA, CR_VALORTOTAL) values (2, 20, 'C', 200)",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_DATAQUITACAO) "
             "values (2, 1, '2025-03-01', 200, '2025-03-03')",
             "insert into CONTASPAGAR (CG_CONTA, CG_CAIXACONTABANCARIA) values (1, 'C')",
             "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (1, 1, '2025-03-20', 300)",
             "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF, LL_VENCIMENTO) "
             "values (5, 1, 'L', 'Condominio', 'D', 50, '02/25', '2025-03-12')",
         })
        m.executar(QString::fromUtf8(s));
    usar([&](Tfrm_CentralMovimentacoes &d) {
        periodo(d, "01/03/2025", "31/03/2025");
        // Two kinds are left out, so the screen's own list of kinds has gaps: the entries keep
        // their numbers 0, 2 and 4.
        d.cbContaPagar->setChecked(false);
        d.cbImoveis->setChecked(false);
        EsperaModal<Tfrm_Movimentacoes> tela([&](Tfrm_Movimentacoes &t) {
            QStringList tipos;
            for (int i = 0; i < t.cbDadosSobre->count(); ++i)
                tipos << t.cbDadosSobre->itemText(i);
            EXPECT_EQ(tipos, (QStringList{"0 - TODOS", "2 - CONTAS A RECEBER", "4 - LOCAÇÕES"}));
            EXPECT_EQ(t.cbContaCorrente->itemText(1), "7  001 1234-5 999-0  IMOB");
            EXPECT_FALSE(t.cbContaCorrente->isEnabled());
            // The rows come by due date: 1, 5 and 6 March for the receivables, then the rent on
            // the 10th, the charge on the 12th and the owner's share on the 15th.
            EXPECT_EQ(Descricoes(t), (QStringList{"Recebido da conta 2(1)", "Receber NF 1(1)", "Receber NF 1(2)", "Receber Aluguel ref ao mes 02/25",
                                                  "Condominio", "Pagar Aluguel ref ao mes 02/25"}));
            // 500 in cash plus 100 in the account.
            EXPECT_EQ(t.edtTotalSaldoInicial->text(), "600,00");
            Coerente(t, "all");
            // Bold below 0,10: 0,05 is, 0,10 is not; open rows red, settled green.
            EXPECT_TRUE(t.DBGrid1->item(1, 2)->font().bold());
            EXPECT_FALSE(t.DBGrid1->item(2, 2)->font().bold());
            EXPECT_EQ(t.DBGrid1->item(1, 2)->foreground().color(), QColor(Qt::red));
            EXPECT_EQ(t.DBGrid1->item(0, 2)->foreground().color(), QColor(0, 128, 0));

            // The details of a row of each kind.
            EXPECT_EQ(Informacoes(t, "Receber NF 1(1)"),
                      (QStringList{"", "PARCELA DA CONTA A RECEBER PENDENTE", "CONTA A RECEBER: 1", "PARCELA: 1",
                                   "SITUAÇÃO DA CONTA: ABERTA", "DOCUMENTO: NF 1", "CLIENTE: 20, INQUILINO", "VALOR A RECEBER:0,05",
                                   "VALOR TOTAL DA CONTA A RECEBER:0,15"}));
            // The heading names where the money is expected: the bank account for this instalment,
            // CAIXA for the rent further down. The panel's colour follows the row's, red for open
            // and green for settled.
            EXPECT_EQ(t.lbCabecalhoInfo->text(), QStringLiteral("PREVISÃO DE MOVIMENTAÇÃO: 001 1234-5 999-0"));
            EXPECT_EQ(t.lbInfo->palette().color(QPalette::Base), QColor(Qt::red));
            const QStringList aluguel = Informacoes(t, "Receber Aluguel ref ao mes 02/25");
            EXPECT_EQ(aluguel.mid(0, 4), (QStringList{"", "RECEBER VALOR DO CLIENTE: INQUILINO", "", "LOCAÇÃO: 1"}));
            EXPECT_EQ(aluguel.last(), QStringLiteral("PROPRIETÁRIO: 10, DONO"));
            EXPECT_EQ(t.lbCabecalhoInfo->text(), QStringLiteral("PREVISÃO DE MOVIMENTAÇÃO: CAIXA"));
            EXPECT_EQ(Informacoes(t, "Pagar Aluguel ref ao mes 02/25").value(1), "PAGAR VALOR AO CLIENTE: DONO");
            EXPECT_EQ(Informacoes(t, "Condominio").value(1), QStringLiteral("LANÇAMENTO PENDENTE AO LOCATÁRIO: 1"));
            // The movements were generated before this, so the row stays in the list while its
            // record is gone. Details are read from the database on selection, and must then
            // report the missing record. Another row is selected in between, which makes the
            // second click on "Condominio" a real change of selection.
            m.executar(QStringLiteral("delete from LANCLOC where LL_CODIGO = 5"));
            EXPECT_EQ(Informacoes(t, "Recebido da conta 2(1)").value(1), QStringLiteral("PARCELA DA CONTA A RECEBER QUITADA EM:03/03/2025"));
            EXPECT_TRUE(t.lbCabecalhoInfo->isHidden()) << "a settled instalment is in no book's forecast";
            EXPECT_EQ(t.lbInfo->palette().color(QPalette::Base), QColor(0, 128, 0));
            EXPECT_EQ(Informacoes(t, "Condominio"), (QStringList{"", QStringLiteral("LANÇAMENTO LOCATÁRIO COM CÓDIGO 1 NÃO ENCONTRADO!")}));

            // The index is the place in the shortened list, not the kind's number: 1 is
            // receivables and 2 is rentals here.
            t.cbDadosSobre->setCurrentIndex(1);
            EXPECT_EQ(Descricoes(t), (QStringList{"Recebido da conta 2(1)", "Receber NF 1(1)", "Receber NF 1(2)"}));
            Coerente(t, "receivables");
            t.cbDadosSobre->setCurrentIndex(2);
            // The second choice is cash. It narrows the opening balances as well as the rows, so
            // 500,00 is left of the 600,00.
            Clicar(t.rgFiltro, 1);
            EXPECT_EQ(Descricoes(t), (QStringList{"Receber Aluguel ref ao mes 02/25", "Condominio", "Pagar Aluguel ref ao mes 02/25"}));
            EXPECT_EQ(t.edtTotalSaldoInicial->text(), "500,00");
            Coerente(t, "rentals in cash");
            t.cbDadosSobre->setCurrentIndex(0);
            // The third choice is the bank. It enables the account combo, drops the rental rows
            // and leaves the account's 100,00 as opening total.
            Clicar(t.rgFiltro, 2);
            EXPECT_TRUE(t.cbContaCorrente->isEnabled());
            EXPECT_EQ(Descricoes(t), (QStringList{"Recebido da conta 2(1)", "Receber NF 1(1)", "Receber NF 1(2)"}));
            EXPECT_EQ(t.edtTotalSaldoInicial->text(), "100,00");
            Coerente(t, "every bank account");
            // Choosing account 7 removes the settled row, whose receivable names no account.
            t.cbContaCorrente->setCurrentIndex(1);
            EXPECT_EQ(Descricoes(t), (QStringList{"Receber NF 1(1)", "Receber NF 1(2)"}));
            Coerente(t, "account 7");
            // Back to all books, which also disables the account combo, so the rental rows return
            // for the next filter.
            Clicar(t.rgFiltro, 0);
            EXPECT_FALSE(t.cbContaCorrente->isEnabled());
            Clicar(t.rgFiltroValores, 1);
            EXPECT_EQ(Descricoes(t), (QStringList{"Receber NF 1(1)", "Receber NF 1(2)", "Receber Aluguel ref ao mes 02/25", "Condominio",
                                                  "Pagar Aluguel ref ao mes 02/25"}));
            Coerente(t, "open values");
            Clicar(t.rgFiltroValores, 2);
            EXPECT_EQ(Descricoes(t), QStringList{"Recebido da conta 2(1)"});
            Coerente(t, "settled values");
            Clicar(t.rgFiltroValores, 0);
            // Picks the due date by its text; index 0 further down lifts this filter again.
            t.cbVencimento->setCurrentIndex(t.cbVencimento->findText(QStringLiteral("05/03/2025")));
            EXPECT_EQ(Descricoes(t), QStringList{"Receber NF 1(1)"});
            Coerente(t, "one day");
            // Index 3 is 4 March, the day before the instalment, still at the opening 600. Index 4
            // is the 5th, where 0,05 brings it to 60005 cents.
            EXPECT_EQ(t.Serie()[3].valor, Currency::fromInt(600));
            EXPECT_EQ(t.Serie()[4].valor, Currency::fromCents(60005));
            t.cbVencimento->setCurrentIndex(0);
            Clicar(t.rgOrdem, 1);
            EXPECT_EQ(t.DBGrid1->item(0, 2)->text(), "Pagar Aluguel ref ao mes 02/25");
            Coerente(t, "ordered by side");

            // Line or bars, on the main chart and on the extra ones.
            EXPECT_TRUE(Linha(t.DBChart1)->isVisible());
            // This group changes the main chart; chart 2 keeps its line until the extra charts'
            // own group is clicked.
            Clicar(t.rgTipoGrafico, 1);
            EXPECT_FALSE(Linha(t.DBChart1)->isVisible());
            EXPECT_TRUE(Barras(t.DBChart1)->isVisible());
            EXPECT_TRUE(Linha(t.DBChart2)->isVisible());
            QTest::mouseClick(t.btnMaisGraficos, Qt::LeftButton);
            EXPECT_TRUE(t.pnGraficos->isVisible());
            Clicar(t.rgAlterarGrafico, 1);
            EXPECT_TRUE(Barras(t.DBChart4)->isVisible());
            EXPECT_FALSE(Linha(t.DBChart3)->isVisible());
            Coerente(t, "bars");
            QTest::keyClick(&t, Qt::Key_Escape);
            EXPECT_FALSE(t.pnGraficos->isVisible());
            EXPECT_TRUE(t.isVisible()) << "Esc over the extra charts only hides them";
            // A click on the main chart opens the extra charts just as the button does.
            QTest::mouseClick(t.DBChart1->viewport(), Qt::LeftButton);
            EXPECT_TRUE(t.pnGraficos->isVisible());
            QTest::mouseClick(t.btnFecharGrafico, Qt::LeftButton);
            EXPECT_FALSE(t.pnGraficos->isVisible());
            QTest::mouseClick(t.memAjuda->viewport(), Qt::LeftButton);
            EXPECT_GT(t.memAjuda->maximumHeight(), 25);
            // With the extra charts closed, Esc now reaches the screen itself and closes it, which
            // lets the click that opened it return.
            QTest::keyClick(&t, Qt::Key_Escape);
        });
        QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
        EXPECT_TRUE(tela.executou());
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'\n').toStdString();
    });
}

// The screen's layout follows the screen it opens on: at 1440 pixels wide or
// less the list drops "Valor Esperado" and the side panel narrows; at 900 high
// or less the period folds to its caption (a click opens it) and the help
// scrolls; above 900 the chart grows while the pointer is over it. Every chart
// tells the day and value under the pointer.
TEST_F(CentralTelaTest, TheMovementsScreenFollowsItsScreenAndTellsTheValueUnderThePointer)
{
    // The movements are built by hand here, so the balance is easy to follow: 500 at the start,
    // 100 to receive on the 2nd and 30 to pay on the 4th.
    QList<Movimento> movimentos;
    for (const auto &[dia, valor, descricao] : {std::tuple{2, 100, "Receber NF 1(1)"}, std::tuple{4, -30, "Pagar NF 2(1)"}}) {
        Movimento x;
        x.informacoesSobre = valor > 0 ? QStringLiteral("C. RECEBER") : QStringLiteral("C. PAGAR");
        x.dadosDeLoc = valor > 0 ? QStringLiteral("RECEBER") : QString();
        x.dadosDePro = valor > 0 ? QString() : QStringLiteral("PAGAR");
        x.codigo = dia;
        // Both movements are open, so the expected and the open amount are equal and the settled
        // one stays unset.
        x.valorEsperado = x.valorReceberPagar = Currency::fromInt(valor);
        x.dataVencimento = x.venctoPgto = QDate(2025, 3, dia);
        x.definirDescricao(QString::fromLatin1(descricao));
        movimentos << x;
    }
    Tfrm_Movimentacoes t(nullptr, {m.db(), movimentos, {SaldoInicial{QStringLiteral("Caixa"), Currency::fromInt(500)}}, QDate(2025, 3, 1),
                                   QDate(2025, 3, 5), {PassoCentral::ContasReceber, PassoCentral::ContasPagar}});
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    // Width and height are judged separately and both limits are inclusive: 1440x900 is narrow and
    // low, while 1600x900 is wide but still low.
    const struct
    {
        QSize tela;
        bool estreita, alta;
    } casos[] = {{{1366, 768}, true, false}, {{1440, 900}, true, false}, {{1920, 1080}, false, true}, {{1600, 900}, false, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.tela.width()).arg(c.tela.height()).toStdString());
        // The size is passed in, so four screens can be tried on whatever display runs the test.
        t.AjustarATela(c.tela);
        // A maximised window would not take the size set next, so the state is cleared first.
        t.setWindowState(Qt::WindowNoState);
        t.resize(c.tela - QSize(0, 40));
        // Lets the layout settle before widths and positions are read.
        QApplication::processEvents();
        EXPECT_EQ(t.DBGrid1->isColumnHidden(3), c.estreita) << "Valor Esperado";
        EXPECT_EQ(t.DBGrid1->columnWidth(2), c.estreita ? 180 : 260);
        EXPECT_EQ(t.pnDireita->width(), c.estreita ? 300 : 400);
        EXPECT_EQ(t.lbTotalRegistros->width(), c.estreita ? 478 : 618) << "the count ends where the totals' columns begin";
        if (c.estreita) {
            EXPECT_EQ(t.pnTotalSaldo->geometry().right(), t.dbInicio->geometry().right()) << "the opening total on the right";
        } else {
            EXPECT_EQ(t.pnTotalSaldo->x(), t.dbInicio->x());
        }
        EXPECT_EQ(t.memAjuda->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, !c.alta);
        EXPECT_EQ(t.pnDadosGerados->height(), c.alta ? 197 : 25);
        EXPECT_EQ(t.edtIni->isVisible(), c.alta);
        if (!c.alta) {
            EXPECT_EQ(t.pnDadosGerados->toolTip(), QStringLiteral("Maximizar informações..."));
            // The point lies within the 25 pixels left of the folded panel. The second click folds
            // it again, which checks that the caption works both ways.
            QTest::mouseClick(t.pnDadosGerados, Qt::LeftButton, {}, QPoint(40, 10));
            QApplication::processEvents();
            EXPECT_EQ(t.pnDadosGerados->height(), 197);
            EXPECT_TRUE(t.edtIni->isVisible());
            EXPECT_EQ(t.edtIni->text(), QStringLiteral("01/03/2025"));
            EXPECT_EQ(t.pnDadosGerados->toolTip(), QStringLiteral("Minimizar informações..."));
            QTest::mouseClick(t.pnDadosGerados, Qt::LeftButton, {}, QPoint(40, 10));
            QApplication::processEvents();
            EXPECT_EQ(t.pnDadosGerados->height(), 25);
        }
        // Over the chart and off its lower edge.
        QTest::mouseMove(t.DBChart1->viewport(), t.DBChart1->viewport()->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(t.pnGrafico->height(), c.alta ? 400 : t.pnGrafico->height());
        // Three pixels above the panel's lower edge the pointer has left the chart, so on a tall
        // screen the panel shrinks from 400 back to 233.
        QTest::mouseMove(t.pnGrafico, QPoint(t.pnGrafico->width() / 2, t.pnGrafico->height() - 3));
        QApplication::processEvents();
        if (c.alta) {
            EXPECT_EQ(t.pnGrafico->height(), 233);
        }
    }

    // The pointer on each day of the balance, then on the day to pay.
    const auto apontar = [&t](QChartView *g, int dia) {
        // Turns a day's index into a point of the view: series value to chart position, then to
        // scene, then to view. The height is the middle of the plot, so the answer depends on the
        // day under the pointer and not on touching the line.
        QChart *chart = g->chart();
        const QPointF alvo = chart->mapToPosition(QPointF(dia, 0), chart->series().constFirst());
        const QPoint ponto = g->mapFromScene(chart->mapToScene(QPointF(alvo.x(), chart->plotArea().center().y())));
        QTest::mouseMove(g->viewport(), ponto);
        QApplication::processEvents();
        return t.ValorApontado();
    };
    QStringList saldos;
    // The balance carries over days without movements: 500, then 600 on the 2nd and 3rd, then 570
    // from the 4th on.
    for (int dia = 0; dia < 5; ++dia)
        saldos << apontar(t.DBChart1, dia);
    EXPECT_EQ(saldos, (QStringList{"saldo em 01/03/2025: 500,00", "saldo em 02/03/2025: 600,00", "saldo em 03/03/2025: 600,00",
                                   "saldo em 04/03/2025: 570,00", "saldo em 05/03/2025: 570,00"}));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("saldo em 05/03/2025: 570,00"));
    // The charts of receipts and payments are on the extra panel, which must be open before the
    // pointer can reach them.
    QTest::mouseClick(t.btnMaisGraficos, Qt::LeftButton);
    EXPECT_EQ(apontar(t.DBChart4, 3), QStringLiteral("Despesa em 04/03/2025: -30,00"));
    // A day without a receipt says so in words and does not show 0,00.
    EXPECT_EQ(apontar(t.DBChart2, 3), QStringLiteral("Receita em 04/03/2025: sem valor"));
    QTest::mouseMove(t.DBChart4->viewport(), QPoint(1, 1));
    EXPECT_EQ(t.ValorApontado(), QString()) << "outside the plot";
}

// The synthesis view generates its month and previews "Sintese de Locação".
TEST_F(CentralTelaTest, TheSynthesisPrintsItsReport)
{
    QTemporaryDir pasta;
    QStringList pdfs;
    // The hook is process-wide, so the previous one is kept and put back at the end of the test.
    auto anterior = Tfrm_relLocacao_Sintese::Emissao();
    // Takes the place of the preview: the report is generated as usual and saved as a PDF in a
    // temporary folder, which is removed with `pasta`. An ASSERT in here leaves this function
    // alone, not the test.
    Tfrm_relLocacao_Sintese::Emissao() = [&](Tfrm_relLocacao_Sintese &r, QWidget *) {
        pdfs << pasta.filePath(QStringLiteral("s%1.pdf").arg(pdfs.size()));
        ASSERT_TRUE(rel::SalvarPdf(r.Gerar(), pdfs.last()));
    };
    usar([&](Tfrm_CentralMovimentacoes &d) {
        QTest::mouseClick(d.rgSintese, Qt::LeftButton);
        QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
        // The hook has run by the time the click returns, and must have run once.
        ASSERT_EQ(pdfs.size(), 1);
        const QStringList linhas = leitura::LinhasPdf(pdfs[0]);
        const QString texto = linhas.join(u'\n');
        EXPECT_TRUE(texto.contains(QStringLiteral("Analise do Período entre 01/03/2025 até 31/03/2025"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Com vencimento no mês"))) << texto.toStdString();
        // Finds the tenant's row by name, since its place among the headings is not fixed by this
        // test.
        const auto linha = std::find_if(linhas.cbegin(), linhas.cend(), [](const QString &l) { return l.contains(u"INQUILINO"); });
        ASSERT_NE(linha, linhas.cend()) << texto.toStdString();
        // simplified() reduces the gaps between columns to single spaces. The rent is 1.000,00 due
        // on the 10th, and the owner's part is 900,00 after the fee of 100.
        EXPECT_EQ(linha->simplified(), "1 L INQUILINO 10/03/2025 1.000,00 0,00 1.000,00 DONO 900,00 0,00 900,00");
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'\n').toStdString();
    });
    Tfrm_relLocacao_Sintese::Emissao() = anterior;
}

TEST_F(CentralTelaTest, RefusalsKeepTheValuesAndOpenNoList)
{
    int listas = 0;
    // Replaces the list's entry with one that counts its calls and opens nothing, so a list opened
    // by mistake shows up in the final check.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("Tfrm_Movimentacoes"), [&](QWidget *) -> QWidget * {
        ++listas;
        return nullptr;
    });
    usar([&](Tfrm_CentralMovimentacoes &d) {
        struct Caso
        {
            // `inicio` is compared with the start of the message, leaving the rest of its text
            // free.
            const char *de, *ate, *titulo, *inicio;
        } casos[] = {
            {"01/03/2025", "02/04/2025", "[PERÍODO INVÁLIDO]", "Desculpe, informe um período"},
            {"01/06/2023", "10/06/2023", "[SEM MOVIMENTOS]", "Desculpe, não existem movimentações com os dados informados!"},
        };
        // The first period runs from 1 March to 2 April, 33 days, and is refused as too long. The
        // second is acceptable but lies before the rental's start in January 2024, so it gives no
        // movements.
        for (const Caso &c : casos) {
            dialogos.limpar();
            dialogos.responder(Dialogos::Ok);
            periodo(d, c.de, c.ate);
            QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
            ASSERT_EQ(dialogos.pedidos().size(), 1) << c.titulo;
            EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8(c.titulo));
            EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QString::fromUtf8(c.inicio))) << dialogos.ultimo().texto.toStdString();
            EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
            // The user must find the refused dates as typed, ready to correct.
            EXPECT_EQ(d.edtDe->text(), QLatin1String(c.de));
            EXPECT_EQ(d.edtAte->text(), QLatin1String(c.ate));
            ocioso(d, c.titulo);
        }
        // An end before the start is exchanged silently.
        dialogos.limpar();
        // The exchanged period still has no movements, so the generation ends with that message,
        // which shows that it went on with 01/06 to 10/06 and did not stop at the order of the
        // dates.
        dialogos.responder(Dialogos::Ok);
        periodo(d, "10/06/2023", "01/06/2023");
        QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
        EXPECT_EQ(d.edtDe->text(), "01/06/2023");
        EXPECT_EQ(d.edtAte->text(), "10/06/2023");
        EXPECT_EQ(dialogos.ultimo().titulo, "[SEM MOVIMENTOS]");
    });
    EXPECT_EQ(listas, 0);
}

// Each case starts a generation, stops it halfway and checks that one message is shown, no
// movement is kept and the dialog is idle again. The first two stop it from outside, the last by
// its own data.
TEST_F(CentralTelaTest, AStoppedGenerationShowsItsMessageAndNothingElse)
{
    int listas = 0;
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("Tfrm_Movimentacoes"), [&](QWidget *) -> QWidget * {
        ++listas;
        return nullptr;
    });
    usar([&](Tfrm_CentralMovimentacoes &d) {
        struct Caso
        {
            const char *nome;
            int diaBase;
            std::function<void()> interromper;  // run once, as soon as the dialog is busy
            const char *de, *ate;
            const char *mensagem;
        } casos[] = {
            {"cancel button", 1, [&] { QTest::mouseClick(d.btnCancelar, Qt::LeftButton); }, "01/03/2025", "31/03/2025",
             "Processo cancelado."},
            {"Esc", 1, [&] { QTest::keyClick(&d, Qt::Key_Escape); }, "01/03/2025", "31/03/2025", "Processo cancelado."},
            {"a base day February lacks", 31, {}, "01/02/2025", "28/02/2025",
             "Data inválida, proceda a correção.\r\rData: 31/02/25\rLocação: 0001\rMês: 01/25"},
        };
        for (const Caso &c : casos) {
            // Set for each case, so the base day of 31 cannot carry over. With it, a period in
            // February needs the date 31/02/25, which does not exist, and the message names the
            // rental and the month.
            m.executar(QStringLiteral("update LOCACOES set LO_DIABASE = %1").arg(c.diaBase));
            dialogos.limpar();
            dialogos.responder(Dialogos::Ok);
            periodo(d, c.de, c.ate);
            bool ocupado = false;
            QTimer vigia;
            // An interval of 0 fires whenever the event loop gets a turn. The click below blocks
            // until the generation ends, so this timer is the way to act in the middle of it.
            vigia.setInterval(0);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                // Ticks that come before the progress panel is up are ignored and the timer keeps
                // running.
                if (!d.pnGerandoTudo->isVisible())
                    return;
                // Stopped before interrupting, because the click or key may let further ticks
                // through and would then be sent twice.
                vigia.stop();
                // Noted now and checked after the click, since the busy state is gone by then.
                ocupado = d.height() == 404 && !d.pnTipos->isEnabled() && d.btnCancelar->isVisible();
                // The last case has no function to run, and calling an empty std::function throws.
                if (c.interromper)
                    c.interromper();
            });
            vigia.start();
            QTest::mouseClick(d.BtnLoc, Qt::LeftButton);
            // Also fails if the timer never saw the dialog busy, so a case cannot pass without
            // having been interrupted at the right moment.
            EXPECT_TRUE(ocupado) << c.nome;
            ASSERT_EQ(dialogos.pedidos().size(), 1) << c.nome;
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem)) << c.nome;
            // Movements gathered before the stop must be dropped, not left as a partial result.
            EXPECT_TRUE(d.Movimentos().isEmpty()) << c.nome;
            EXPECT_TRUE(d.isVisible()) << c.nome;
            ocioso(d, c.nome);
        }
    });
    // Counted over all the cases: a stopped generation must not reach the list.
    EXPECT_EQ(listas, 0);
}

} // namespace centraltela_teste
