// The sale ledger screen by keys and clicks on a real database: its pages
// and guards, a new entry through the posting dialog with the agency's
// credit, a refused entry kept open, a forecast made realised, deletion and
// the list's filters and totals.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "VistasPainel.h"
#include "platform/ui/DbGrid.h"
#include "sales/UIncluiVendaLancamentos.h"
#include "sales/UIncluiVendaLancamentos_MovimentoFinanceiro.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/data/SqlQuery.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Saidas.h"
#include "report_generator/UGeradorRelatorios.h"
#include "user_reports/ArquivosRelatorio.h"
#include "user_reports/DesignerRelatorios.h"
#include "user_reports/AberturaRelatorios.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace incluir_lancamentos_teste {

// Drives the real form over a database holding one sale with two brokers. A test opens the window
// through abrir, prepares answers for message boxes and handlers for modal dialogs, then clicks
// and types; the preparation comes first because a modal box blocks the click that opens it.
// Results are read from the form, the recorded dialogs and the tables. A realised entry passes
// from the edit page through the posting dialog to the ledger and the cash book or bank account; a
// forecast skips the dialog. The receipt tests register a generator window and remove it
// afterwards.
class IncluiVendaLancamentosTest : public ::testing::Test
{
protected:
    IncluiVendaLancamentosTest()
    {
        // The two shares of 3.000 make the 6.000 the screen shows as total commission, not the
        // 12.000 in VE_COMISSAO. Codes 1000 and 1200 are far beyond any list position, so a
        // position stored in place of a code would show. Account 7 is the one with
        // CC_GERARCOBRANCA set, which the posting dialog leaves out.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono Vendedor')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Comprador')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (4, 'Ana')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (1000, 'Bruno Mil')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'Bairro')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1000, 'Centro')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO) "
                 "values (2, 'S', 'N', '001')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO) "
                 "values (1200, 'N', 'N', '237')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA) values (7, 'N', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (9, 'Rua Nove, 9', 1, 'V')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_COMISSAO, VE_EXCLUIDA) "
                 "values (1, 9, 2, 200000, 12000, 'N')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                 "values (1, 1, 4, 50, 3000, 'C')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                 "values (1, 2, 1000, 50, 3000, 'C')",
             })
            m.executar(QString::fromUtf8(sql));
        // Opened after the inserts, so that the sale is among the rows loaded, and placed on the
        // sale whose number abrir gives to the form.
        m.dm.cds_vendas.open();
        m.dm.cds_vendas.locate(QStringLiteral("VE_CODIGO"), 1);
    }
    // The form was given m.dm, so it has to go before the members do; a destructor's body runs
    // ahead of their destruction. The pointer is null if no window was opened or Qt has already
    // deleted it, and deleting null does nothing.
    ~IncluiVendaLancamentosTest() override { delete janela.data(); }

    TFrm_IncluiVendaLancamentos &abrir()
    {
        // Call it once in a test: janela keeps a single window, and the window has no parent that
        // would delete it.
        janela = new TFrm_IncluiVendaLancamentos(nullptr, m.dm, 1);
        janela->show();
        janela->activateWindow();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns a reference. The window must be active before keys and focus
        // can be relied on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    static void digitar(QLineEdit *caixa, const QString &texto)
    {
        // After a modal dialog the screen is active again before the user types.
        caixa->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(caixa->window()));
        caixa->setFocus();
        // Selecting everything makes the typed text replace the old value instead of joining it.
        // The Tab at the end moves the focus away, so the form's handling of a left box has run
        // before the test goes on.
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }

    // A click where the option's circle is drawn: a stretched option does not
    // react to a click in its empty part, as for the user.
    static void marcar(QAbstractButton *opcao)
    {
        // The style needs the button's size and state to place the circle. The rectangle it
        // returns is in the button's own coordinates, which is what mouseClick expects.
        QStyleOptionButton o;
        o.initFrom(opcao);
        const QRect circulo = opcao->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &o, opcao);
        QTest::mouseClick(opcao, Qt::LeftButton, {}, circulo.center());
    }

    // Answers the posting dialog: a choice, the list item of that code, then "AVANÇAR AGORA".
    static void escolher(Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d, int movimentar, int codigo)
    {
        // The choice comes before the list, since the agency list is disabled until a choice is
        // made. Choice 1 uses the agency list and 2 the account list. A code of 0 leaves the list
        // as it is, which is how a test provokes the refusal for a missing account.
        marcar(d.RgMovimentar->button(movimentar));
        QComboBox *lista = movimentar == 1 ? d.CbAgencia : d.CbConta;
        if (codigo)
            lista->setCurrentIndex(lista->findData(codigo));
        QTest::mouseClick(d.BtnAvancar, Qt::LeftButton);
    }

    // Gives the first value of the query as text, so numbers and counts are compared as strings.
    // It reads through the fixture's own connection; where a test must see what another connection
    // sees, it uses noBanco instead.
    QString ler(const char *sql) const { return m.ler(QString::fromUtf8(sql)).toString(); }

    // The entry shown changed to -100,00 and saved: refused by the post check.
    void recusarMenos100(TFrm_IncluiVendaLancamentos &j)
    {
        // The record is emptied first, so the comparison at the end proves that the refusal was
        // said exactly once. The form is left in edit mode on purpose: callers check that state
        // and then have to click BtnExcluir, which cancels while editing.
        dialogos.limpar();
        QTest::mouseClick(j.BtnAlterar, Qt::LeftButton);
        digitar(j.EdtValor, QStringLiteral("-100,00"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Informe um valor maior que zero.")});
    }

    // The buyer's commission, the seller's, and a payment to the broker of code 1000.
    void lancamentosDosRecibos()
    {
        // Only entry 3 names a broker, and only entries 1 and 2 name a payer, so each receipt has
        // one entry that suits it. Received makes 1.000 + 200 = 1.200 and paid 450; the receipt
        // totals expected below come from these values.
        for (const char *sql : {
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_VALOR, VL_HISTORICO, VL_PAGADOR) "
                 "values (1, 1, '2025-05-10', 'C', 'C', 1000, 'Do comprador', 'C')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_VALOR, VL_HISTORICO, VL_PAGADOR) "
                 "values (2, 1, '2025-05-11', 'C', 'C', 200, 'Do vendedor', 'V')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_VALOR, VL_HISTORICO, VL_CORRETOR) "
                 "values (3, 1, '2025-05-12', 'D', 'C', 450, 'Ao Bruno', 1000)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // Declared first and so destroyed last, after the clock and the dialog recorder.
    DataModuloTeste m;
    // A fixed date keeps the expected texts stable: the form proposes a forecast date 30 days on,
    // so 15 May gives 14/06/2025.
    RelogioTeste relogio{QDate(2025, 5, 15)};
    GravadorDialogos dialogos;
    // Clears itself when Qt deletes the window, so the destructor above cannot delete it twice.
    QPointer<TFrm_IncluiVendaLancamentos> janela;
};

} // namespace incluir_lancamentos_teste

using namespace incluir_lancamentos_teste;

TEST_F(IncluiVendaLancamentosTest, PagesFollowTheEntryAndTheScreenWillNotCloseWhileEditing)
{
    // The labels join several tables: the address comes from the sale's property, the seller from
    // the owner of that property and the buyer from the sale itself.
    TFrm_IncluiVendaLancamentos &j = abrir();
    EXPECT_EQ(j.LblImovel->text(), QStringLiteral("Rua Nove, 9"));
    EXPECT_EQ(j.LblVendedor->text(), QStringLiteral("Dono Vendedor"));
    EXPECT_EQ(j.LblComprador->text(), QStringLiteral("Comprador"));
    EXPECT_FALSE(j.BtnGravar->isEnabled());
    EXPECT_EQ(j.BtnExcluir->text(), QStringLiteral("Excluir"));
    // The kind listed, over the list.
    for (const auto &[item, titulo] : {std::pair{1, "Lançamentos de comissões"}, std::pair{2, "Outras Movimentações"},
                                       std::pair{0, "Lançamentos Geral"}}) {
        // Kind 0 comes last, so the rest of the test runs with the general list.
        j.RgLancamentos->button(item)->click();
        EXPECT_EQ(j.LblTipoLancamentos->text(), QString::fromUtf8(titulo));
    }
    // The wait panel, centred on the form, covers the broker choice and the closing.
    VistasPainel painel(j.pnBuscandoRegistros, j.pnBuscandoRegistrosInterior);
    EXPECT_NEAR(j.pnBuscandoRegistros->geometry().center().x(), j.width() / 2 - 6, 1);
    // The recorder was made just before, so the opening and the three kind clicks are not in its
    // record. Choosing the selected broker and going back to all filter the list once each, which
    // accounts for the first two texts compared at the end; closing gives the third.
    marcar(j.RgLancamentosDe->button(1));
    ASSERT_EQ(j.RgLancamentosDe->checkedId(), 1);
    marcar(j.RgLancamentosDe->button(0));
    EXPECT_FALSE(j.pnBuscandoRegistros->isVisible());

    // The answer is queued before the page change because the block speaks during the change
    // itself. The form then puts the old page back, so the current page is still the list when the
    // call returns.
    dialogos.responder(Dialogos::Ok);
    j.PageControl->setCurrentWidget(j.TSCadastro);
    EXPECT_EQ(j.PageControl->currentWidget(), j.TSConsulta);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, você não está incluindo e nem alterando nenhum lançamento."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("[BLOQUEIO]"));

    // A new entry starts as a realised commission received from the buyer. The default history,
    // the information line and MovimentarAoGravar being true all follow from that, and later tests
    // rely on it by setting only what differs.
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    EXPECT_EQ(j.PageControl->currentWidget(), j.TSCadastro);
    EXPECT_EQ(j.BtnExcluir->text(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(j.BtnGravar->isEnabled());
    EXPECT_FALSE(j.BtnIncluir->isEnabled());
    EXPECT_FALSE(j.BtnAlterar->isEnabled());
    EXPECT_FALSE(j.BtnImprimirRecibo->isEnabled());
    EXPECT_TRUE(j.MovimentarAoGravar());
    EXPECT_EQ(j.EdtHistorico->text(), QStringLiteral("recebido comissão nesta data"));
    EXPECT_EQ(j.LblInformacao->text(), QStringLiteral("RECEBIDO DO COMPRADOR REFERENTE A COMISSÃO"));
    capturarEmTelaPequena(j, "lancamentos_cadastro");

    // The same guard in the other direction: while an entry is being edited, the list page cannot
    // be reached either, and the edit page stays.
    dialogos.responder(Dialogos::Ok);
    j.PageControl->setCurrentWidget(j.TSConsulta);
    EXPECT_EQ(j.PageControl->currentWidget(), j.TSCadastro);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, você ainda está em modo de edição do lançamento!"));

    dialogos.responder(Dialogos::Ok);
    // close returns false when the form refuses the close event, so the window must still be
    // visible afterwards.
    EXPECT_FALSE(j.close());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Registro encontra-se em Edição!\n\nGrave ou exclua o registro antes de fechar."));
    EXPECT_TRUE(j.isVisible());

    // Esc on "Cadastro" cancels; on "Consulta" it closes.
    QTest::keyClick(&j, Qt::Key_Escape);
    // No answer was queued for this Esc, as cancelling an edit asks nothing. The first Esc ends
    // the edit and the second, now on the list page, closes the window.
    EXPECT_EQ(j.PageControl->currentWidget(), j.TSConsulta);
    EXPECT_EQ(j.BtnExcluir->text(), QStringLiteral("Excluir"));
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(painel.textos, (QStringList{QStringLiteral("AGUARDE, FILTRANDO LANÇAMENTOS..."), QStringLiteral("AGUARDE, FILTRANDO LANÇAMENTOS..."),
                                          QStringLiteral("CAPTURANDO INFORMAÇÕES...")}));
    // The cancelled entry has left no row behind.
    EXPECT_EQ(ler("select count(*) from VENDALANCAMENTOS"), QStringLiteral("0"));
}

TEST_F(IncluiVendaLancamentosTest, ANewEntryWithTheAgencyShareThroughThePostingDialog)
{
    TFrm_IncluiVendaLancamentos &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    digitar(j.EdtValor, QStringLiteral("1.000,00"));
    QTest::mouseClick(j.CbCreditoImobiliaria, Qt::LeftButton);
    EXPECT_TRUE(j.EdtValorImobiliaria->isEnabled());

    // The share ticked without value: refused, the entry kept as typed.
    dialogos.responder(Dialogos::Ok);
    // The refusal comes before the posting dialog: no handler for that dialog is waiting yet, and
    // the edit page keeps what was typed.
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, você deve informar o valor a ser lançado como crédito para a imobiliária!"));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(j.PageControl->currentWidget(), j.TSCadastro);
    EXPECT_EQ(j.EdtValor->text(), QStringLiteral("1.000,00"));

    digitar(j.EdtValorImobiliaria, QStringLiteral("300,00"));
    // The dialog: "Não Movimentar" and a bank choice without account are refused, then the cash book of agency 1000.
    int passos = 0;
    // The handler runs while the click on BtnGravar is still blocked in the dialog, so it has to
    // be in place before that click. The counter is raised on its last line, which proves that
    // every step inside was reached.
    EsperaModal<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro> dialogo([&](Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d) {
        EXPECT_EQ(d.EdtValor->text(), QStringLiteral("R$ 1.000,00"));
        EXPECT_EQ(d.CbAgencia->itemText(0), QStringLiteral("NÃO INFORMADA"));
        // The three items are the blank one and accounts 2 and 1200.
        EXPECT_EQ(d.CbConta->count(), 3) << "collection accounts are not offered";
        EXPECT_FALSE(d.CbAgencia->isEnabled());
        EXPECT_EQ(d.EdtDescricao->text(), QStringLiteral("SEM LANÇAMENTO EFETUADO  CRÉDITO R$1.000,00"));
        // Two answers for two refusals: the first press has no choice made, the second has the
        // bank chosen but no account. The dialog must survive both, and the third attempt closes
        // it.
        dialogos.responder(Dialogos::Ok);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnAvancar, Qt::LeftButton);
        escolher(d, 2, 0);
        EXPECT_TRUE(d.isVisible());
        capturar(d, "lancamentos_dialogo");
        escolher(d, 1, 1000);
        ++passos;
    });
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(passos, 1);
    // Only the last two texts are compared, because the record still holds the earlier refusal
    // about the agency's share.
    EXPECT_EQ(dialogos.textos().mid(dialogos.textos().size() - 2),
              (QStringList{QStringLiteral("Atenção, para prosseguir, você deve informar o que deseja movimentar..."),
                           QStringLiteral("Atenção, para prosseguir, informe qual a conta bancária deseja movimentar...")}));
    EXPECT_EQ(j.PageControl->currentWidget(), j.TSConsulta);
    // The ordered inner select fixes the order in which list joins the values. The entry and the
    // agency's credit each get a cash book line, both in agency 1000.
    EXPECT_EQ(ler("select list(CX_VALOR || '|' || CX_AGENCIA) from (select * from CAIXA order by CX_VALOR)"),
              QStringLiteral("300.00|1000,1000.00|1000"));
    // The credit becomes an entry of its own, of type I, and carries the description of the main
    // posting: it says 1.000,00 although its own value is 300,00.
    EXPECT_EQ(ler("select list(VL_TIPO || '|' || VL_LANCAMENTO_DESC) from (select * from VENDALANCAMENTOS order by VL_TIPO)"),
              QStringLiteral("C|LANÇADO NO CAIXA 1000  -  Centro  CRÉDITO R$1.000,00,I|LANÇADO NO CAIXA 1000  -  Centro  CRÉDITO R$1.000,00"));
    EXPECT_EQ(j.GridLancamentos->model()->rowCount(), 2);
    EXPECT_EQ(j.LblComRecebido->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(j.LblOutrasRecebido->text(), QStringLiteral("300,00"));
    EXPECT_EQ(j.LblTotalComissao->text(), QStringLiteral("6.000,00"));
    capturarEmTelaPequena(j, "lancamentos_consulta");

    // A broker paid into bank account 1200.
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    // Switching to a payment turns the agency's credit off, as it applies to money received. The
    // click on CbSemCorretor releases the broker grid, where row 0 is Ana and row 1 Bruno Mil.
    marcar(j.RgValor->button(1));
    EXPECT_FALSE(j.CbCreditoImobiliaria->isEnabled());
    QTest::mouseClick(j.CbSemCorretor, Qt::LeftButton);
    j.GridCorretorLancamento->setCurrentCell(1, 0);
    EXPECT_EQ(j.LblInformacao->text(), QStringLiteral("PAGO CORRETOR(A) Bruno Mil REFERENTE A COMISSÃO"));
    digitar(j.EdtValor, QStringLiteral("450,00"));
    EsperaModal<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro> conta([&](Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d) {
        // The dialog shows a payment with a minus sign, but the amount is stored positive and the
        // direction goes into its own column: CC_TIPO is S and CC_VALOR 450.00.
        EXPECT_EQ(d.EdtValor->text(), QStringLiteral("R$ -450,00"));
        escolher(d, 2, 1200);
    });
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_TRUE(conta.executou());
    EXPECT_EQ(ler("select CC_TIPO || '|' || CC_VALOR || '|' || CC_HISTORICO || '|' || CC_COBRANCA from CONTACORRENTE"),
              QStringLiteral("S|450.00|Venda.1 - Bruno Mil|1200"));
    // The broker's code is stored, not the grid row 1 that was chosen.
    EXPECT_EQ(ler("select VL_CORRETOR from VENDALANCAMENTOS where VL_DEBCRED = 'D'"), QStringLiteral("1000"));

    // "Corretor Selecionado" narrows the list and the figures.
    marcar(j.RgLancamentosDe->button(1));
    // Moving to a broker's row is enough to refresh the list. One entry of three remains, and the
    // balance is the broker's share less the payment: 3.000 - 450 = 2.550.
    j.GridComissionados->setCurrentCell(1, 0);
    EXPECT_EQ(j.PnComissionado->title(), QStringLiteral("Bruno Mil"));
    EXPECT_EQ(j.GridLancamentos->model()->rowCount(), 1);
    EXPECT_EQ(j.LblComPago->text(), QStringLiteral("450,00"));
    EXPECT_EQ(j.LblSaldo->text(), QStringLiteral("2.550,00"));
    EXPECT_EQ(j.LblTituloComRecebido->text(), QStringLiteral("Total Descontado:"));
}

// An amount below zero (or zero, with no agency share to post) is refused by
// the posting dialog, and stays refused however the dialog is closed: nothing
// is stored, the entry stays open as typed with the focus on "Valor". A valid
// amount closed without a choice is stored unposted ("N"), and a zero amount
// with the agency's share keeps only the credit. A realised entry changed to
// a negative amount is refused by the post check.
TEST_F(IncluiVendaLancamentosTest, ARefusedAmountIsNeverStoredHoweverTheDialogCloses)
{
    // Reads through a second connection, which sees only what has been committed, so a row pending
    // in the form's own connection cannot pass for a stored one. The inner block ends the query
    // and the connection object before removeDatabase, which Qt requires. If the connection does
    // not open, the result is empty and the comparison fails.
    const auto noBanco = [this](const char *sql) {
        QString valor;
        {
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(m.db(), QStringLiteral("OUTRA_ESTACAO_LANCAMENTOS"));
            if (outra.open()) {
                SqlQuery q(outra);
                q.setSql(QString::fromUtf8(sql));
                q.open();
                valor = q.value(0).toString();
                outra.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("OUTRA_ESTACAO_LANCAMENTOS"));
        return valor;
    };
    // One text for the three tables an entry can reach: 0|0|0 means that neither the ledger, the
    // cash book nor the bank account got a row. RDB$DATABASE has a single row, so the counts come
    // back once.
    const char *const guardado = "select (select count(*) from VENDALANCAMENTOS) || '|' || (select count(*) from CAIXA) || '|' || "
                                 "(select count(*) from CONTACORRENTE) from RDB$DATABASE";
    TFrm_IncluiVendaLancamentos &j = abrir();
    enum class Fecho { Janela, Esc };
    const struct
    {
        // Printed by SCOPED_TRACE, so a failure tells which case it came from.
        const char *nome;
        bool pago;
        const char *valor;
        int movimentar;  // chosen before closing: 0 none, 1 the cash book
        bool avancar;    // "AVANÇAR AGORA" pressed (and refused) first
        Fecho fecho;
    } casos[] = {
        {"paid -100,00 closed", true, "-100,00", 0, true, Fecho::Janela},
        {"paid -100,00 by Esc", true, "-100,00", 0, false, Fecho::Esc},
        {"paid 0,00 closed", true, "0,00", 0, true, Fecho::Janela},
        {"received -100,00 closed", false, "-100,00", 0, true, Fecho::Janela},
        {"cash book -100,00 closed", true, "-100,00", 1, true, Fecho::Janela},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case, so that the later comparison with a single text means once in
        // this case.
        dialogos.limpar();
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        if (c.pago)
            marcar(j.RgValor->button(1));
        digitar(j.EdtValor, QString::fromLatin1(c.valor));
        EsperaModal<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro> dialogo([&](Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d) {
            // A complete choice, cash book and agency, does not get a refused amount through
            // either.
            if (c.movimentar) {
                marcar(d.RgMovimentar->button(c.movimentar));
                d.CbAgencia->setCurrentIndex(d.CbAgencia->findData(1000));
            }
            if (c.avancar) {
                // The refusal is spoken inside the dialog here, so its answer is queued here.
                // Closing afterwards says nothing more and still stores nothing.
                dialogos.responder(Dialogos::Ok);
                QTest::mouseClick(d.BtnAvancar, Qt::LeftButton);
                EXPECT_TRUE(d.isVisible());
            }
            if (c.fecho == Fecho::Esc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        // Without the button press the refusal comes only as the dialog closes, so the answer has
        // to be waiting before the save. Either way one answer is queued for one message.
        if (!c.avancar)
            dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        ASSERT_TRUE(dialogo.executou());
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Informe um valor maior que zero.")}) << "said once";
        EXPECT_EQ(noBanco(guardado), QStringLiteral("0|0|0"));
        EXPECT_EQ(j.PageControl->currentWidget(), j.TSCadastro);
        EXPECT_EQ(j.BtnExcluir->text(), QStringLiteral("Cancelar")) << "still being edited";
        EXPECT_EQ(j.EdtValor->text(), QString::fromLatin1(c.valor));
        EXPECT_EQ(j.focusWidget(), j.EdtValor);
        // Cancels the open entry, so the next case can start again from BtnIncluir, which is
        // disabled while editing.
        QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    }

    // A valid amount closed without a choice: stored, posted nowhere.
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    marcar(j.RgValor->button(1));
    digitar(j.EdtValor, QStringLiteral("100,00"));
    // Closing without a choice is no refusal when the amount is valid: the entry is kept with N in
    // its posting column.
    EsperaModal<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro> valido([](Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d) { d.close(); });
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_TRUE(valido.executou());
    EXPECT_EQ(noBanco("select VL_DEBCRED || '|' || VL_VALOR || '|' || VL_LANCARCAIXACONTACORRENTE from VENDALANCAMENTOS"),
              QStringLiteral("D|100.00|N"));
    EXPECT_EQ(j.PageControl->currentWidget(), j.TSConsulta);

    // That realised entry changed to -100,00: refused, the stored row as it was.
    recusarMenos100(j);
    // Joining an empty text turns the number into a string with its two decimals. The outside
    // connection still sees 100.00, so the refused change was not written.
    EXPECT_EQ(noBanco("select VL_VALOR || '' from VENDALANCAMENTOS"), QStringLiteral("100.00"));
    EXPECT_EQ(j.BtnExcluir->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(j.focusWidget(), j.EdtValor);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);

    // 0,00 received with 300,00 for the agency: only the credit and its line.
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    // A zero amount is accepted only because the agency's share gives something to post. No entry
    // is made for the zero itself: the C row in the list below is the earlier payment, and the
    // cash book gets the 300.00 alone.
    digitar(j.EdtValor, QStringLiteral("0,00"));
    QTest::mouseClick(j.CbCreditoImobiliaria, Qt::LeftButton);
    digitar(j.EdtValorImobiliaria, QStringLiteral("300,00"));
    EsperaModal<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro> credito([&](Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d) {
        escolher(d, 1, 1000);
    });
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_TRUE(credito.executou());
    EXPECT_EQ(noBanco("select list(VL_TIPO || '|' || VL_VALOR) from (select * from VENDALANCAMENTOS order by VL_CODDIGO)"),
              QStringLiteral("C|100.00,I|300.00"));
    EXPECT_EQ(noBanco("select list(CX_VALOR) from CAIXA"), QStringLiteral("300.00"));
}

// A forecast payment not above zero is refused as a realised one is, new or
// changed: a broker's pending commission never grows by a negative payment.
TEST_F(IncluiVendaLancamentosTest, AForecastNotAboveZeroIsRefusedAsARealisedOneIs)
{
    // Forecasts never open the posting dialog, so no handler is set and the refusal comes straight
    // from the save. Option 1 of RgLancamentoDe makes the entry a forecast and option 1 of RgValor
    // makes it a payment.
    TFrm_IncluiVendaLancamentos &j = abrir();
    for (const char *valor : {"-100,00", "0,00"}) {
        SCOPED_TRACE(valor);
        dialogos.limpar();
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        marcar(j.RgLancamentoDe->button(1));
        marcar(j.RgValor->button(1));
        QTest::mouseClick(j.CbSemCorretor, Qt::LeftButton);
        j.GridCorretorLancamento->setCurrentCell(0, 0);
        // Confirms that the broker was taken before the amount is tried, so the case really is a
        // payment to Ana.
        EXPECT_EQ(j.LblInformacao->text().contains(QStringLiteral("Ana")), true) << j.LblInformacao->text().toStdString();
        digitar(j.EdtValor, QString::fromLatin1(valor));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Informe um valor maior que zero.")});
        EXPECT_EQ(ler("select count(*) from VENDALANCAMENTOS"), QStringLiteral("0"));
        EXPECT_EQ(j.BtnExcluir->text(), QStringLiteral("Cancelar")) << "still being edited";
        EXPECT_EQ(j.focusWidget(), j.EdtValor);
        // Ends the edit, so that the second amount begins with a new entry.
        QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    }

    // A forecast of 100,00 to Ana, changed to -100,00: refused, stored as it was.
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    marcar(j.RgLancamentoDe->button(1));
    marcar(j.RgValor->button(1));
    QTest::mouseClick(j.CbSemCorretor, Qt::LeftButton);
    j.GridCorretorLancamento->setCurrentCell(0, 0);
    digitar(j.EdtValor, QStringLiteral("100,00"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    // P for forecast, D for payment, then Ana's code 4 and the positive amount: the starting point
    // that the refused change must leave untouched.
    EXPECT_EQ(ler("select VL_LANCAMENTOTIPO || '|' || VL_DEBCRED || '|' || VL_CORRETOR || '|' || VL_VALOR from VENDALANCAMENTOS"),
              QStringLiteral("P|D|4|100.00"));
    recusarMenos100(j);
    EXPECT_EQ(ler("select VL_VALOR || '' from VENDALANCAMENTOS"), QStringLiteral("100.00"));
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
}

TEST_F(IncluiVendaLancamentosTest, AForecastIsSavedWithoutLineAndPostedWhenRealised)
{
    TFrm_IncluiVendaLancamentos &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    marcar(j.RgLancamentoDe->button(1));
    // MovimentarAoGravar turns false as soon as the entry is a forecast, which is why the save
    // below opens no dialog.
    EXPECT_FALSE(j.MovimentarAoGravar());
    EXPECT_EQ(j.EdtPrevisao->text(), QStringLiteral("14/06/2025"));
    EXPECT_EQ(j.LblInformacao->text(), QStringLiteral("PREVISÃO  -  RECEBIDO DO COMPRADOR REFERENTE A COMISSÃO EM 14/06/2025"));
    digitar(j.EdtValor, QStringLiteral("800,00"));
    {
        // This handler should never run. If the dialog did appear it would be rejected, so the
        // test would fail instead of waiting for ever. The block ends it before the handler for
        // the real posting is made.
        EsperaModal<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro> nenhum([](Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d) { d.reject(); });
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        EXPECT_FALSE(nenhum.executou());
    }
    EXPECT_EQ(ler("select count(*) from CAIXA"), QStringLiteral("0"));
    // The key is kept to prove later that realising the forecast changes this row and does not add
    // another.
    const QString chave = ler("select VL_CODDIGO from VENDALANCAMENTOS");
    EXPECT_TRUE(j.PnPrevisaoComissoes->isVisible());
    EXPECT_EQ(j.LblPrevComReceber->text(), QStringLiteral("800,00"));

    QTest::mouseClick(j.BtnAlterar, Qt::LeftButton);
    EXPECT_TRUE(j.GbLancamentoDe->isEnabled());
    marcar(j.RgLancamentoDe->button(0));
    // Setting the entry back to realised turns the posting on again, also for a row that already
    // exists.
    EXPECT_TRUE(j.MovimentarAoGravar());
    // Closed by its window button: the choice shown is taken.
    EsperaModal<Tfrm_incluiVendaLancamentos_MovimentoFinanceiro> caixa([](Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d) {
        marcar(d.RgMovimentar->button(1));
        d.CbAgencia->setCurrentIndex(d.CbAgencia->findData(3));
        d.close();
    });
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_TRUE(caixa.executou());
    // The same key, now M for realised and C for the cash book. The single cash book line shows
    // that the 800.00 was posted once, to agency 3.
    EXPECT_EQ(ler("select VL_CODDIGO || '|' || VL_LANCAMENTOTIPO || '|' || VL_LANCARCAIXACONTACORRENTE from VENDALANCAMENTOS"),
              chave + QStringLiteral("|M|C"));
    EXPECT_EQ(ler("select CX_VALOR || '|' || CX_AGENCIA from CAIXA"), QStringLiteral("800.00|3"));

    // Deleting asks, then takes the line with the entry.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente excluir o lançamento selecionado?"));
    EXPECT_EQ(ler("select count(*) from VENDALANCAMENTOS"), QStringLiteral("1"));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(ler("select count(*) from VENDALANCAMENTOS"), QStringLiteral("0"));
    EXPECT_EQ(ler("select count(*) from CAIXA"), QStringLiteral("0"));
    EXPECT_FALSE(j.PnPrevisaoComissoes->isVisible());
}

namespace incluir_lancamentos_teste {

// The generator's window as the opening hands it the receipts: what each
// placed dataset would give.
class GeradorSubstituto : public QDialog, public relusr::JanelaGerador
{
public:
    // The log is held by reference and belongs to the test, so it must outlive this window; it is
    // how the test sees what was handed over.
    GeradorSubstituto(QWidget *dono, QSqlDatabase db, QStringList &log)
        : QDialog(dono)
        , m_db(std::move(db))
        , m_log(log)
    {
    }
    // Turns the hand-over into text: one line with the group and the catalogue value, then one
    // line per dataset with its name and a value from each row. The order of the datasets is kept,
    // and the tests compare it.
    bool Preparar(const relusr::AberturaRelatorios &a) override
    {
        m_log << a.grupo + u'|' + a.valorCatalogo().toString();
        for (const relusr::ConjuntoColocado &c : a.conjuntos) {
            QStringList linhas;
            if (c.memoria) {
                // A dataset in memory is walked with its own cursor. A row with ValorTotalComissao
                // gives that amount; otherwise the broker's name and the entry's history are
                // joined, which gives Ana,Bruno Mil for the brokers' dataset.
                for (c.memoria->primeiro(); !c.memoria->fim(); c.memoria->proximo()) {
                    const QVariant valor = c.memoria->valor(QStringLiteral("ValorTotalComissao"));
                    linhas << (valor.isNull() ? c.memoria->texto(QStringLiteral("CO_NOME")) + c.memoria->texto(QStringLiteral("VL_HISTORICO"))
                                              : Currency::fromVariant(valor).toBr());
                }
            } else {
                // A dataset given as SQL is run here with its own parameters, so a wrong query or
                // a missing parameter shows in the test. Each row gives its history if the query
                // has that column, and the property's address if not.
                SqlQuery q(m_db);
                q.setSql(c.sql);
                for (const auto &[nome, valor] : c.parametros)
                    q.setParam(nome, valor);
                q.open();
                for (; !q.eof(); q.next())
                    linhas << (q.fieldIndex(QStringLiteral("VL_HISTORICO")) >= 0 ? q.asString(QStringLiteral("VL_HISTORICO"))
                                                                                   : q.asString(QStringLiteral("IM_ENDERECO")));
            }
            m_log << c.nome + u':' + linhas.join(u',');
        }
        // Fires once the window's event loop is running, after this method has returned, and
        // closes the window. Without it the action that opened the window would not return.
        QTimer::singleShot(0, this, &QDialog::reject);
        return true;
    }

private:
    QSqlDatabase m_db;
    QStringList &m_log;
};

} // namespace incluir_lancamentos_teste

TEST_F(IncluiVendaLancamentosTest, ReceiptsGoToTheGeneratorWithTheSalesDatasets)
{
    lancamentosDosRecibos();
    QStringList log;
    // The form finds its generator by this name, so registering the substitute here takes the
    // place of the real window. The function keeps references to the fixture and the log.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_GeradorRelatorios"),
                                                 [this, &log](QWidget *dono) -> QWidget * { return new GeradorSubstituto(dono, m.db(), log); });
    // The registry is shared by the whole program, so the entry has to go even if an assertion
    // ends the test early. The guard is declared after the log and therefore runs before the log
    // is destroyed.
    const auto remove = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios")); });
    TFrm_IncluiVendaLancamentos &j = abrir();
    // The receipts work on the current row of the entries, so it is placed only after the form has
    // opened them.
    ASSERT_TRUE(m.dm.cds_vendalancamentos.locate(QStringLiteral("VL_CODDIGO"), 1));

    // No receipt template yet (the delivered one taken away): said, nothing opened.
    m.executar(QStringLiteral("delete from RELATORIOS where RL_GRUPO = 'VENDAS'"));
    dialogos.responder(Dialogos::Ok);
    // The window stays open while the template is added below, and the next trigger finds it: the
    // check is made at each request, not once at opening.
    j.ReciboComprador->trigger();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não existem recibos de vendas cadastrados."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Gerador de Relatórios"));
    EXPECT_TRUE(log.isEmpty());

    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_NOME, RL_GRUPO) values (101, 'Recibo de venda', 'VENDAS')"));
    j.ReciboComprador->trigger();
    // Entry 1 places its own row only, without the seller's or the broker's. The amount equals the
    // 450 paid less the 1.200 received, hence -750,00.
    EXPECT_EQ(log, (QStringList{QStringLiteral("RECIBOS VENDAS|VENDAS"), QStringLiteral("Vendas - Principal:Rua Nove, 9"),
                                QStringLiteral("Vendas - Todas Parcelas do Corretor na Venda:Do comprador"),
                                QStringLiteral("Temporario - Campos:-750,00"),
                                QStringLiteral("Vendas - Comprador Dados das Parcelas:Ana,Bruno Mil"),
                                QStringLiteral("Vendas - Parcela Selecionada Comissão:Do comprador")}));

    // "Corretor..." needs a broker's entry.
    dialogos.responder(Dialogos::Ok);
    // Entry 1 has no broker, so the request stops at the message.
    j.ReciboCorretor->trigger();
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("[CORRETOR]"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, está movimentação não pertence a nenhum corretor!"));
    // Emptied so that the positions used below count from this request: 0 is the group, 1 the main
    // dataset, 2 to 4 the ones compared.
    log.clear();
    ASSERT_TRUE(m.dm.cds_vendalancamentos.locate(QStringLiteral("VL_CODDIGO"), 3));
    VistasPainel painel(j.pnBuscandoRegistros, j.pnBuscandoRegistrosInterior);
    // Before opening, the action switches the screen to the selected broker and moves to Bruno
    // Mil, the broker of entry 3. The list is filtered again on the way, yet entry 3 must still be
    // the current one, and the panel shows only the text for the receipt.
    j.ReciboCorretor->trigger();
    EXPECT_EQ(painel.textos, QStringList{QStringLiteral("ABRINDO RECIBO...")});
    EXPECT_FALSE(j.pnBuscandoRegistros->isVisible());
    EXPECT_EQ(j.RgLancamentosDe->checkedId(), 1);
    EXPECT_EQ(j.PnComissionado->title(), QStringLiteral("Bruno Mil"));
    EXPECT_EQ(m.dm.cds_vendalancamentos.field(QStringLiteral("VL_CODDIGO")).asInteger(), 3);
    EXPECT_EQ(log.mid(2, 3), (QStringList{QStringLiteral("Vendas - Todas Parcelas do Corretor na Venda:Ao Bruno"),
                                          QStringLiteral("Temporario - Campos:450,00"),
                                          QStringLiteral("Vendas - Corretor Dados das Parcelas:Bruno Mil")}));
}

// The real generator prints a small receipt template of the agency over the
// datasets the buyer's receipt places.
TEST_F(IncluiVendaLancamentosTest, AReceiptTemplatePrintsTheSalesDatasets)
{
    lancamentosDosRecibos();
    // The delivered template is removed, so the group has just the one inserted here.
    m.executar(QStringLiteral("delete from RELATORIOS where RL_GRUPO = 'VENDAS'"));
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_ALTERARLAYOUT, RL_GRUPO) "
                              "values (101, 'RECIBOS', 'Recibo de venda', 'recibovendateste', 'S', 'VENDAS')"));
    // The path is built from the same name as RL_NOMEARQUIVO in the row above; the generator finds
    // the file through it.
    const QString caminho = relusr::CaminhoRelatorio(QStringLiteral("recibovendateste"));
    QDir().mkpath(relusr::PastaRelatorios());
    QFile modelo(caminho);
    ASSERT_TRUE(modelo.open(QIODevice::WriteOnly));
    // The dataset names must match, letter for letter, the ones the form hands over. The title
    // band prints once with the selected entry and the total; the data band repeats for each row
    // of the brokers' dataset. The quotes inside the attribute are written as entities to keep the
    // XML valid.
    modelo.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio titulo="Recibo de venda">
  <conjunto nome="Vendas - Principal"/>
  <conjunto nome="Vendas - Todas Parcelas do Corretor na Venda"/>
  <conjunto nome="Temporario - Campos"/>
  <conjunto nome="Vendas - Comprador Dados das Parcelas"/>
  <conjunto nome="Vendas - Parcela Selecionada Comissão"/>
  <banda tipo="titulo" altura="24">
    <texto x="0" y="0" largura="180" altura="5">Imóvel: ["Vendas - Principal".IM_ENDERECO]</texto>
    <texto x="0" y="6" largura="180" altura="5">Parcelas: ["Vendas - Todas Parcelas do Corretor na Venda".VL_HISTORICO]</texto>
    <texto x="0" y="12" largura="180" altura="5">Selecionada: ["Vendas - Parcela Selecionada Comissão".VL_HISTORICO]</texto>
    <texto x="0" y="18" largura="180" altura="5">Comissão: ["Temporario - Campos".ValorTotalComissao]</texto>
  </banda>
  <banda tipo="dados" altura="6" conjunto="Vendas - Comprador Dados das Parcelas">
    <campo x="0" y="0" largura="100" altura="5" expressao="&quot;Vendas - Comprador Dados das Parcelas&quot;.CO_NOME"/>
  </banda>
</relatorio>
)");
    // Closing writes out what is still buffered before the generator reads the file.
    modelo.close();
    TDMRelatoriosFastReport modulo(m.dm);
    RegistrarJanelasGeradorRelatorios(RegistroJanelas::Principal());
    // The registration, the designer hook and the template file all outlast the fixture, so they
    // are undone here on every way out of the test.
    const auto limpar = qScopeGuard([&caminho] {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios"));
        relusr::DesignerRelatorios() = {};
        QFile::remove(caminho);
    });
    TFrm_IncluiVendaLancamentos &j = abrir();
    ASSERT_TRUE(m.dm.cds_vendalancamentos.locate(QStringLiteral("VL_CODDIGO"), 1));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("recibo.pdf"));
    // The viewer is replaced by one that saves the document as a PDF, so no preview window opens.
    // The Esc closes the generator, whose modal loop would otherwise hold the trigger below.
    EsperaModal<TFrm_GeradorRelatorios> gerador([&pdf](TFrm_GeradorRelatorios &g) {
        g.Visualizador = [&pdf](const rel::Documento &d) { EXPECT_TRUE(rel::SalvarPdf(d, pdf)); };
        QTest::mouseClick(g.PreviewB, Qt::LeftButton);
        QTest::keyClick(&g, Qt::Key_Escape);
    });
    j.ReciboComprador->trigger();
    ASSERT_TRUE(gerador.executou());
    // No message box may have appeared; if one did, its text is printed with the failure.
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.ultimo().texto.toStdString();
    // The title band gives the first four lines, then comes one line per broker. Only the buyer's
    // entry is among them, with the same -750,00 the substitute generator saw.
    EXPECT_EQ(leitura::LinhasPdf(pdf), (QStringList{QStringLiteral("Imóvel: Rua Nove, 9"), QStringLiteral("Parcelas: Do comprador"),
                                                   QStringLiteral("Selecionada: Do comprador"), QStringLiteral("Comissão: -750,00"),
                                                   QStringLiteral("Ana"), QStringLiteral("Bruno Mil")}));
}

// Out of the box: the delivered receipt of the group prints the selected
// entry with the sale it belongs to.
TEST_F(IncluiVendaLancamentosTest, TheDeliveredReceiptPrintsTheSelectedEntry)
{
    // The templates are left as the database brings them, so the delivered receipt is the one
    // used, and no file has to be written or removed.
    lancamentosDosRecibos();
    TDMRelatoriosFastReport modulo(m.dm);
    RegistrarJanelasGeradorRelatorios(RegistroJanelas::Principal());
    const auto limpar = qScopeGuard([] {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios"));
        relusr::DesignerRelatorios() = {};
    });
    TFrm_IncluiVendaLancamentos &j = abrir();
    ASSERT_TRUE(m.dm.cds_vendalancamentos.locate(QStringLiteral("VL_CODDIGO"), 1));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("recibo.pdf"));
    EsperaModal<TFrm_GeradorRelatorios> gerador([&pdf](TFrm_GeradorRelatorios &g) {
        g.Visualizador = [&pdf](const rel::Documento &d) { EXPECT_TRUE(rel::SalvarPdf(d, pdf)); };
        QTest::mouseClick(g.PreviewB, Qt::LeftButton);
        QTest::keyClick(&g, Qt::Key_Escape);
    });
    j.ReciboComprador->trigger();
    ASSERT_TRUE(gerador.executou());
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.ultimo().texto.toStdString();
    // The lines are joined into one text, so a sentence is found even where the page breaks it
    // between words.
    const QString texto = leitura::LinhasPdf(pdf).join(QLatin1Char(' '));
    // The parts come from entry 1 and its sale: the value in figures and in words, the buyer as
    // payer, the history and the property. The date is the entry's own, 10 May, not the test
    // clock's 15 May.
    for (const char *parte : {"RECIBO", "R$ 1.000,00", "Venda nº 1 - Imóvel: Rua Nove, 9", "Recebemos de Comprador",
                              "(um mil reais), referente a Do comprador.", "10 de Maio de 2025"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << parte << " | " << texto.toStdString();
}
