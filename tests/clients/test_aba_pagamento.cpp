// The client registry's payout tab, used as a user does: the payment type
// and form choose what shows and where the focus goes, the two grids follow
// the selected programme, and the split and simulation buttons open their
// screens.
#include "TelaClientesTeste.h"

#include "clients/UCliFormaPag.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using ds::DataSetState;

namespace aba_pagamento_teste {

// Adds payout data to the base fixture, whose constructor has already created client 12. The
// helpers reach the tab through the search box and click the option buttons with the mouse, so the
// window's own handlers do the work.
class AbaPagamentoTest : public TelaClientesTeste
{
protected:
    AbaPagamentoTest()
    {
        // Client 12 gets two programmes that differ in kind. Programme 1 is permanent and splits
        // by percentage over two accounts, 60 + 40 = 100; programme 2 covers January to March
        // 2024, splits by value and has one account. Rows that others refer to, the bank and the
        // programmes, are inserted first.
        for (const char *sql : {
                 "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (104, 'Caixa')",
                 "update CLIENTES set CL_TIPOPGTO = 'B', CL_BANCO = 104, CL_AGENCIA = '0001', CL_CONTA = '123-4' where CL_CODIGO = 12",
                 "insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO) values (12, 1, 'P', 'P')",
                 "insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_MESINI, CF_MESFIM, CF_DATAINI, CF_DATAFIM, CF_TIPO) "
                 "values (12, 2, 'T', '01/24', '03/24', '2024-01-01', '2024-03-31', 'V')",
                 "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_TIPOPAG, CFC_BANCO, "
                 "CFC_AGENCIA, CFC_CONTA, CFC_PERCENTUAL) values (12, 1, 1, 'B', 104, '0001', '123-4', 60)",
                 "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_TIPOPAG, CFC_PERCENTUAL) "
                 "values (12, 1, 2, 'C', 40)",
                 "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_TIPOPAG, CFC_PERCENTUAL) "
                 "values (12, 2, 1, 'C', 0)",
             })
            m.executar(QString::fromLatin1(sql));
    }

    // Finds the client as a user would and then brings the payout tab to the front. The assertion
    // checks that the search ended on the registration page, since the tab belongs to it.
    void abrirPagamento(const char *codigo)
    {
        abrir();
        tela->EdtPesquisa->setText(QString::fromLatin1(codigo));
        tela->BtnExecutaPesquisa->click();
        ASSERT_EQ(tela->PageControl1->currentWidget(), tela->TSCadastro);
        tela->PageControl2->setCurrentWidget(tela->TSDadosparaPagamento);
    }

    // The title of the accounts' amount column.
    QString tituloValor()
    {
        // The column is looked up by field name, not by position, and hidden columns are skipped.
        // The result is empty if no visible column shows the amount, which then fails the
        // comparison in the test.
        ds::DbGrid *g = tela->DBGridContasRateio;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->fieldAt(c) && g->fieldAt(c)->name() == QLatin1String("CFC_PERCENTUAL") && !g->isColumnHidden(c))
                return g->model()->headerData(c, Qt::Horizontal).toString();
        return {};
    }

    // The id is the button's number within its group. The click lands near the top left corner, so
    // it does not depend on how wide the button is laid out.
    void escolher(QButtonGroup *grupo, int id) { QTest::mouseClick(grupo->button(id), Qt::LeftButton, {}, QPoint(6, 6)); }
};

} // namespace aba_pagamento_teste
using namespace aba_pagamento_teste;

// Follows the chain from client to programme to accounts: the selected programme decides which
// accounts are listed and whether their amount is headed "%" or "$".
TEST_F(AbaPagamentoTest, TheGridsFollowTheSelectedProgrammeAndTitleTheAmount)
{
    // A fatal failure in the helper would otherwise return to this test, which would go on with a
    // window that is not ready.
    ASSERT_NO_FATAL_FAILURE(abrirPagamento("12"));
    EXPECT_EQ(tela->PageControl2->tabText(tela->PageControl2->indexOf(tela->TSDadosparaPagamento)),
              QStringLiteral("Dados para Pagamento [Proprietário]"));
    EXPECT_EQ(tela->EdtBanco->text(), QStringLiteral("Caixa"));
    // These are references to the live datasets of the data module, so they show the new position
    // after a click in the grid without being fetched again.
    Cadeia &programas = m.dm.cds_cliformapag;
    Cadeia &contas = m.dm.cds_cliformapagconta;
    ASSERT_EQ(programas.recordCount(), 2);
    EXPECT_EQ(programas.field(QStringLiteral("CF_CODIGO")).asInteger(), 1) << "the permanent programme first";
    EXPECT_EQ(contas.recordCount(), 2);
    EXPECT_EQ(tituloValor(), QStringLiteral("%"));

    ds::DbGrid *grade = tela->DBGridProgramacoes;
    int coluna = 0;
    // A hidden column has no area to click, so the first visible one is used to find a point in
    // the row.
    while (grade->isColumnHidden(coluna))
        ++coluna;
    // Row 1 is the second programme. The click goes to the viewport because the rectangle is given
    // in its coordinates.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(1, coluna)).center());
    EXPECT_EQ(programas.field(QStringLiteral("CF_CODIGO")).asInteger(), 2);
    EXPECT_EQ(contas.recordCount(), 1);
    // The title has changed along with the programme: the first splits by percentage, the second
    // by value.
    EXPECT_EQ(tituloValor(), QStringLiteral("$"));

    // Another client without programmes: nothing listed.
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_ENDERECORES, CL_CIDADERES) values (30, 'Sem Rateio', 'Rua X', 1)"));
    tela->EdtPesquisa->setText(QStringLiteral("30"));
    tela->BtnExecutaPesquisa->click();
    tela->PageControl2->setCurrentWidget(tela->TSDadosparaPagamento);
    EXPECT_EQ(programas.recordCount(), 0);
    // Without a programme the accounts dataset is closed rather than open and empty, so the test
    // asks whether it is active instead of counting its records.
    EXPECT_FALSE(contas.isActive());
}

// Client 12 is stored with type 'B' and bank data, so the account box is the one showing at first.
// The boxes follow the type, and the cheque panel needs both the wallet type and the cheque form.
TEST_F(AbaPagamentoTest, ThePaymentTypeAndFormShowTheirBoxesAndMoveTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(abrirPagamento("12"));
    EXPECT_TRUE(tela->GBDadosConta->isVisible());
    EXPECT_FALSE(tela->GBCarteira->isVisible());

    escolher(tela->RGTipoPagamento, 0);  // Carteira
    // The click alone has put the record into edit state; the test does not call edit itself.
    EXPECT_EQ(clientes().state(), DataSetState::Edit);
    EXPECT_TRUE(tela->GBCarteira->isVisible());
    EXPECT_FALSE(tela->GBDadosConta->isVisible());
    EXPECT_FALSE(tela->PnCheque->isVisible()) << "no form chosen yet";
    escolher(tela->RGForma, 0);  // Cheque
    EXPECT_TRUE(tela->PnCheque->isVisible());

    const struct
    {
        // The type's button id, the field that should receive the focus, and whether the account
        // and wallet boxes show.
        int tipo;
        QWidget *foco;
        bool conta, carteira;
    } casos[] = {
        {2, tela->EdtDiaPgto, false, false},
        {1, tela->EdtCodBanco, true, false},
        {0, tela->EdtChequeNome, false, true},
    };
    // The order matters. The wallet type is selected when the loop starts, so each case is a real
    // change of choice. It ends on the wallet again, where the form chosen earlier is still
    // cheque: that explains the focus on the cheque name and leaves the form buttons visible for
    // the next click.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        escolher(tela->RGTipoPagamento, c.tipo);
        EXPECT_EQ(QApplication::focusWidget(), c.foco);
        EXPECT_EQ(tela->GBDadosConta->isVisible(), c.conta);
        EXPECT_EQ(tela->GBCarteira->isVisible(), c.carteira);
    }
    escolher(tela->RGForma, 1);  // Dinheiro
    EXPECT_FALSE(tela->PnCheque->isVisible());
    // Read from the record still being edited, so the form reaches the field as soon as it is
    // clicked, before any save.
    EXPECT_EQ(valor("CL_TIPOPGTOCARTEIRAFORMA"), QStringLiteral("D"));

    // On another tab the choice moves no focus.
    tela->EdtDiaPgto->setFocus();
    tela->PageControl2->setCurrentWidget(tela->TSDadosPessoais);
    tela->EdtNome->setFocus();
    // The field is set directly because the option buttons are on the tab that is now hidden. The
    // record is still in edit state from the first click. The bank type moved the focus to the
    // bank code in the loop above; here the name field must keep it.
    clientes().field(QStringLiteral("CL_TIPOPGTO")).setAsString(QStringLiteral("B"));
    EXPECT_EQ(QApplication::focusWidget(), tela->EdtNome);
    clientes().cancel();
}

// Runs the split button twice, on a saved client and on one still being inserted. A split belongs
// to a stored client, so the second case has to save before the dialog can open.
TEST_F(AbaPagamentoTest, TheSplitButtonSavesANewClientFirstAndTheSimulationNeedsRentals)
{
    ASSERT_NO_FATAL_FAILURE(abrirPagamento("12"));
    GravadorDialogos dialogos;
    QString dono;
    // Must be called before the click that opens the dialog, because that click does not return
    // until the dialog closes. The zero timer fires inside the dialog's own event loop, notes the
    // owner's name and closes it. The name is captured by reference, so dono has to outlive the
    // timer.
    const auto fecharRateio = [&dono] {
        QTimer::singleShot(0, [&dono] {
            auto *d = qobject_cast<TFrm_CliFormaPag *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            dono = d->LblProprietario->text();
            d->BtnFechar->click();
        });
    };
    fecharRateio();
    QTest::mouseClick(tela->BtnRateio, Qt::LeftButton);
    EXPECT_EQ(dono, QStringLiteral("Davila Souza"));

    // The answer is prepared before the click, since the message comes up while the click is being
    // handled. The fixture creates no rentals, hence the refusal.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(tela->BtnSimular, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não existem locações ativas para efetuar a simulação."));

    // A new client: Yes saves it through "&Gravar", then the dialog opens on it.
    tela->activateWindow();
    // The dialogs took the activation away, and typing into the fields depends on the focus, so
    // the test waits until the window is active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    tela->BtnIncluir->click();
    ASSERT_EQ(clientes().state(), DataSetState::Insert);
    preencherClienteValido(QStringLiteral("Novo Dono"));
    tela->PageControl2->setCurrentWidget(tela->TSDadosparaPagamento);
    // Forgets the simulation message, so that entry 0 below is the question about saving.
    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    // Emptied so that a name left from the first dialog cannot hide that the second one did not
    // open.
    dono.clear();
    fecharRateio();
    QTest::mouseClick(tela->BtnRateio, Qt::LeftButton);
    EXPECT_EQ(dialogos.pedidos().value(0).texto,
              QStringLiteral("Para entrar na programação é necessário gravar o cliente.\r\rDeseja gravar este registro e entrar na programação?"));
    EXPECT_EQ(clientes().state(), DataSetState::Browse);
    // Asks the database itself, because the dataset's browse state alone would not prove that
    // exactly one row was written.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CLIENTES where CL_NOME = 'Novo Dono'")).toInt(), 1);
    EXPECT_EQ(dono, QStringLiteral("Novo Dono"));
}

TEST_F(AbaPagamentoTest, TheOtherLineOfBusinessKeepsOnlyTheTypeAndTheDay)
{
    // The settings dataset was read before this update, so it is closed and opened again to pick
    // up the flag. This comes before the window opens, which then sees the flag from the start.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_OUTROSRAMOS = 'S'"));
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    ASSERT_NO_FATAL_FAILURE(abrirPagamento("12"));
    EXPECT_EQ(tela->PageControl2->tabText(tela->PageControl2->indexOf(tela->TSDadosparaPagamento)), QStringLiteral("Dados para Pagamento"));
    QStringList tipos;
    for (QAbstractButton *b : tela->RGTipoPagamento->buttons())
        tipos << b->text();
    // The comparison covers order as well as text. The extra parentheses keep the commas of the
    // braced list from being taken as separate macro arguments.
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("Cartão"), QStringLiteral("Boleto"), QStringLiteral("Jurídico")}));
    // The casts give the three boxes one common type, which the braced list needs. The object name
    // in the failure text tells which box was left visible.
    for (QWidget *caixa : {static_cast<QWidget *>(tela->GBDadosConta), static_cast<QWidget *>(tela->GBCarteira),
                           static_cast<QWidget *>(tela->GBRateio)})
        EXPECT_FALSE(caixa->isVisible()) << caixa->objectName().toStdString();
    EXPECT_TRUE(tela->EdtDiaPgto->isVisible());
}
