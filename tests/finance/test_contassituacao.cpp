// The settlement screens by keys and clicks on a real database: the client
// (supplier) code, the views and the agency, the settlement tab following
// the current row, settling whole, partially and in a batch with the posting
// dialog's interface recorded (and once the real dialog), the consult-only
// user, and the ways in: the menu, the registries, the reminders.
#include "../shell/JanelaAcoesTeste.h"
#include "DataModuloTeste.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "documents/UPreencheDocumentos.h"
#include "common/forms/LancamentoFinanceiro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "finance/books/JanelasLivros.h"
#include "finance/books/ULancaCaixaouCC.h"
#include "finance/receivables/JanelasContas.h"
#include "finance/receivables/UCad_Contas.h"
#include "finance/receivables/UContasSituacao.h"
#include "platform/ui/DbGrid.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace contassituacao_teste {

// Every test works on one settlement window over a freshly filled database. abrir creates it and
// replaces its posting dialog with a recorder, ver lists a client's or supplier's instalments, and
// the results are read from the window, from the recorded requests and dialogs, or straight from
// the tables.
class ContasSituacaoTest : public ::testing::Test
{
protected:
    ContasSituacaoTest()
    {
        // Questions are answered by each test; notices are read back.
        dialogos.aceitarTodos();
        // Rights are looked up in direitos at each call, so a test can change one while the window
        // is open. A right that is not in the map reads as 'S', except the agency, which is not a
        // yes or no.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return direitos.value(coluna, coluna == u"US_AGENCIA" ? QString() : QStringLiteral("S"));
        });
        // Client 1 has three accounts. Account 1 (agency 7) holds an open instalment, one with a
        // slip and one already settled; account 2 (agency 3) holds a single open one; account 3 is
        // interrupted. Supplier 1 has one open and one settled instalment of 90. The due dates fix
        // the list order the tests expect.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (7, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'NORTE')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (1, 'JOÃO', 'F', '12345678901')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'SEM CONTAS')",
                 "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'PINTOR')",
                 "insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (5, 'OBRAS')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DATA, CR_DOCUMENTO, CR_VALORTOTAL, CR_CENTROCUSTO, CR_SITUACAO, "
                 "CR_AGENCIA) values (1, 1, '2025-02-01', 'LOTE 7', 300, 5, 'ABERTA', 7)",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_VALORTOTAL, CR_SITUACAO, CR_AGENCIA) "
                 "values (2, 1, 'OUTRA', 50, 'ABERTA', 3)",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DOCUMENTO, CR_VALORTOTAL, CR_SITUACAO) "
                 "values (3, 1, 'PARADA', 70, 'INTERROMPIDA')",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 1, '2025-03-10', 100)",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) "
                 "values (1, 2, '2025-04-10', 100, 'S')",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_DATAQUITACAO, CP_VALORQUITADO) "
                 "values (1, 3, '2025-05-10', 100, '2025-03-05', 100)",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (2, 1, '2025-03-15', 50)",
                 "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_CONTAINTERROMPIDA) "
                 "values (3, 1, '2025-03-20', 70, 'S')",
                 "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DOCUMENTO, CG_VALORTOTAL) values (1, 1, 'PINTURA', 180)",
                 "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (1, 1, '2025-03-10', 90)",
                 "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR, CGP_DATAQUITACAO, CGP_VALORQUITADO) "
                 "values (1, 2, '2025-04-10', 90, '2025-03-01', 90)",
             })
            m.executar(QString::fromUtf8(sql));
    }
    // The window goes first, while the module it works on is still alive; the pointer is null if a
    // test already closed it, and deleting null does nothing. The rights source is then emptied
    // because its lambda holds this fixture.
    ~ContasSituacaoTest() override
    {
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
    }

    // The window has no parent and janela keeps only the latest one, so an earlier window must be
    // deleted or closed before calling this again. The reference returned is good only while that
    // window lives.
    TFrm_ContasSituacao &abrir(LadoConta::Tipo tipo)
    {
        if (tipo == LadoConta::Receber)
            janela = new TFrm_ContasSituacaoCliente(nullptr, m.dm);
        else
            janela = new TFrm_ContasSituacaoFornecedor(nullptr, m.dm);
        // Each posting request is kept for the test to read and answered with no movement, so a
        // settlement runs to its end without a dialog.
        janela->Lancar = [this](const PedidoLancamento &p) {
            lancamentos << p;
            return EscolhaLancamento::SemMovimento();
        };
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // The focus stays in the field afterwards. A test that needs the field to be left has to send
    // Tab or Enter itself, as ver does.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

    // Types the code, leaves it, picks the view and presses "&Ver".
    void ver(const char *codigo, int visao)
    {
        TFrm_ContasSituacao &j = *janela;
        digitar(j.EdtCodCliente, QString::fromLatin1(codigo));
        QTest::keyClick(j.EdtCodCliente, Qt::Key_Tab);
        QTest::mouseClick(j.GrupoMostrar->button(visao), Qt::LeftButton);
        QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    }

    // The listed instalments as "account/instalment", in the list's order.
    QString listadas() const
    {
        Cadeia &l = janela->lista();
        QStringList linhas;
        const ds::Bookmark aqui = l.bookmark();
        for (l.first(); !l.eof(); l.next())
            linhas << l.field(janela->lado().conta()).asString() + u'/' + l.field(janela->lado().campoParcela("PARCELA")).asString();
        l.gotoBookmark(aqui);
        return linhas.join(u' ');
    }

    // The list is left on the row found, which is then the one the single settlement acts on. FAIL
    // leaves only this helper: the test is marked as failed but goes on.
    void irPara(int conta, int parcela)
    {
        Cadeia &l = janela->lista();
        for (l.first(); !l.eof(); l.next())
            if (l.field(janela->lado().conta()).asInteger() == conta && l.field(janela->lado().campoParcela("PARCELA")).asInteger() == parcela)
                return;
        FAIL() << "parcela " << conta << '/' << parcela << " fora da lista";
    }

    // Reads the receivables table itself, not the window, to show what was really written. The
    // result is value, settled value and settlement day, with "-" for a null: "100,00 - -" is
    // untouched and "60,00 60,00 13/03" is settled.
    QString parcela(int conta, int numero) const
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select CP_VALOR, CP_VALORQUITADO, CP_DATAQUITACAO from CONTASRECEBERPARC where CP_CONTA = :C and CP_PARCELA = :P"));
        q.setParam(QStringLiteral("C"), conta);
        q.setParam(QStringLiteral("P"), numero);
        q.open();
        if (q.eof())
            return QStringLiteral("nenhuma");
        return QStringLiteral("%1 %2 %3")
            .arg(q.asCurrency(QStringLiteral("CP_VALOR")).toBr(),
                 q.value(1).isNull() ? QStringLiteral("-") : q.asCurrency(QStringLiteral("CP_VALORQUITADO")).toBr(),
                 q.value(2).isNull() ? QStringLiteral("-") : q.asDate(QStringLiteral("CP_DATAQUITACAO")).toString(QStringLiteral("dd/MM")));
    }

    // Declared first, so it is built before the members that use it and destroyed after them.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    // Days late and the default settlement date are counted from this day: an instalment due on
    // 10/03 is 3 days late.
    RelogioTeste relogio{QDate(2025, 3, 13)};
    GravadorDialogos dialogos;
    QHash<QString, QString> direitos;
    // Becomes null by itself when the window is destroyed, which is how the closing test sees that
    // it is gone.
    QPointer<TFrm_ContasSituacao> janela;
    QList<PedidoLancamento> lancamentos;
};

} // namespace contassituacao_teste
using namespace contassituacao_teste;

TEST_F(ContasSituacaoTest, TheCodeTheViewsAndTheAgency)
{
    TFrm_ContasSituacao &j = abrir(LadoConta::Receber);
    EXPECT_EQ(j.windowTitle(), QStringLiteral("QUITAÇÃO DE CONTAS - Situação do Cliente"));
    EXPECT_FALSE(j.pnQuitacao->isVisible());

    // "&Ver" without a client.
    QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por favor, informe o cliente corretamente!")});
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Cliente)"));
    EXPECT_TRUE(j.EdtCodCliente->hasFocus());

    // An unknown code: the message, the focus kept, nothing listed.
    dialogos.limpar();
    digitar(j.EdtCodCliente, QStringLiteral("99"));
    QTest::keyClick(j.EdtCodCliente, Qt::Key_Tab);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Código do cliente inválido. Por favor, informe um código válido.")});
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Código do Cliente)"));
    // The code is padded to five digits even when it is refused.
    EXPECT_EQ(j.EdtCodCliente->text(), QStringLiteral("00099"));
    EXPECT_TRUE(j.EdtCodCliente->hasFocus());

    // A known one is padded and named; Enter then moves on.
    dialogos.limpar();
    digitar(j.EdtCodCliente, QStringLiteral("1"));
    QTest::keyClick(j.EdtCodCliente, Qt::Key_Return);
    // The move to the next field is checked only after the pending events have run.
    QApplication::processEvents();
    EXPECT_EQ(j.EdtCodCliente->text(), QStringLiteral("00001"));
    EXPECT_EQ(j.EdtCliente->text(), QStringLiteral("JOÃO"));
    EXPECT_FALSE(j.EdtCodCliente->hasFocus());

    // The totals add up the listed rows: the open view gives 100 + 50 + 100 = 250,00, and "Todas"
    // adds the settled 100 for 350,00. Agency 7 loses the 50 of account 2 and keeps 300,00. Rows
    // come by due date, so 2/1 of 15/03 falls between 1/1 and 1/2.
    const struct
    {
        int visao;
        const char *agencia;
        const char *linhas;
        const char *valor, *quitado;
    } casos[] = {
        // Open views never list an interrupted instalment, nor does "Todas".
        {0, "", "1/1 2/1 1/2", "250,00", "0,00"},
        {1, "", "1/3", "100,00", "100,00"},
        {2, "", "3/1", "70,00", "0,00"},
        {3, "", "1/1 2/1 1/2 1/3", "350,00", "100,00"},
        // A user of agency 7 sees its accounts only.
        {3, "7", "1/1 1/2 1/3", "300,00", "100,00"},
        // …even when the agency is not one of the list's.
        {3, "9", "", "0,00", "0,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhas);
        // The window stays open from case to case, so the agency has to be read again each time a
        // view is run.
        direitos[QStringLiteral("US_AGENCIA")] = QString::fromLatin1(c.agencia);
        dialogos.limpar();
        ver("1", c.visao);
        // A case with no expected rows takes the other branch, where the notice must appear and
        // both totals fall to zero.
        if (*c.linhas) {
            EXPECT_EQ(listadas(), QString::fromLatin1(c.linhas));
            EXPECT_TRUE(dialogos.pedidos().isEmpty());
        } else {
            // The client's row without an account.
            EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Nenhum registro a exibir com estes critérios.")});
            EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Situação Cliente)"));
            EXPECT_FALSE(j.BtnManutencao->isEnabled());
        }
        EXPECT_EQ(j.LblTotalValor->text(), QString::fromLatin1(c.valor));
        EXPECT_EQ(j.LblTotalQuitado->text(), QString::fromLatin1(c.quitado));
    }
    direitos.remove(QStringLiteral("US_AGENCIA"));

    // Payables: "Todas" lists every instalment of the supplier.
    delete janela.data();
    // The agency was put back to its default above, and the receivables window deleted, since
    // abrir would otherwise lose track of it.
    TFrm_ContasSituacao &p = abrir(LadoConta::Pagar);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("QUITAÇÃO DE CONTAS - Situação do Fornecedor"));
    // Payables offer one view fewer, so here "Todas" is button 2 and not 3.
    EXPECT_EQ(p.GrupoMostrar->buttons().size(), 3);
    ver("1", 2);
    EXPECT_EQ(listadas(), QStringLiteral("1/1 1/2"));
    ver("1", 0);
    EXPECT_EQ(listadas(), QStringLiteral("1/1"));

    // As the supplier registry hands its code: put in, the name focused, "&Ver" pressed.
    delete janela.data();
    TFrm_ContasSituacao &q = abrir(LadoConta::Pagar);
    // The code is set without any typing and no view is picked. Only the open 1/1 is listed, which
    // shows that a new window starts on the open view.
    q.EdtCodCliente->setText(QStringLiteral("1"));
    q.EdtCliente->setFocus();
    q.BtnGerar->click();
    EXPECT_EQ(q.EdtCliente->text(), QStringLiteral("PINTOR"));
    EXPECT_EQ(listadas(), QStringLiteral("1/1"));
}

TEST_F(ContasSituacaoTest, F3FindsTheClientByTheTypedName)
{
    TFrm_ContasSituacao &j = abrir(LadoConta::Receber);
    digitar(j.EdtCliente, QStringLiteral("JO"));
    QString titulo;
    // Prepared before F3, because the search is modal and must find its answer waiting. Its title
    // is written to titulo.
    EscolherNaConsulta(&titulo);
    QTest::keyClick(j.EdtCliente, Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("CLIENTES - Consulta"));
    // Compared as a number, so the zeros in front do not matter here.
    EXPECT_EQ(j.EdtCodCliente->text().toInt(), 1);
    EXPECT_EQ(j.EdtCliente->text(), QStringLiteral("JOÃO"));
    QApplication::processEvents();
    // Asks the window which child holds its focus, which does not need the window to be the active
    // one.
    EXPECT_EQ(j.focusWidget(), j.BtnGerar);
}

TEST_F(ContasSituacaoTest, TheSettlementTabFollowsTheRowAndTheTypedValues)
{
    TFrm_ContasSituacao &j = abrir(LadoConta::Receber);
    ver("1", 0);
    ASSERT_TRUE(j.pnQuitacao->isVisible());
    EXPECT_EQ(j.LblConta->text(), QStringLiteral("1"));
    EXPECT_EQ(j.LblCentro->text(), QStringLiteral("5 - OBRAS"));
    EXPECT_EQ(j.EdtValorOriginal->text(), QStringLiteral("100,00"));
    EXPECT_EQ(j.LblDias->text(), QStringLiteral("Atrasado 3 dia(s)"));
    EXPECT_FALSE(j.pnBoleto->isVisible());
    // The batch tab starts with the total of all listed rows, the slip instalment included, though
    // the batch itself passes over it.
    EXPECT_EQ(j.EdtValorQuitarLote->text(), QStringLiteral("250,00"));

    // The settlement date typed earlier than the due date.
    digitar(j.EdtDataQuitacao, QStringLiteral("08032025"));
    // The cursor is still in the date field, so the label follows the typing and does not wait for
    // the field to be left. From 08/03 to the due date of 10/03 is 2 days.
    EXPECT_EQ(j.LblDias->text(), QStringLiteral("Adiantado 2 dia(s)"));

    // The steps build on each other. A surcharge of 10 brings the value to 110 and resets the
    // amount to pay to all of it. Paying 55 of 110 is half, so original and surcharge are both
    // split in half, 50 + 5 on each side. Typing 120 against 110 adds the missing 10 to the
    // surcharge, making it 20.
    const struct
    {
        QLineEdit *campo;
        const char *texto;
        const char *atualizado, *quitar, *acrescimo;
        bool parcial;
        const char *aQuitar, *saldo;  // "original acr/desc atual"
    } passos[] = {
        {j.EdtValorQuitar, "6000", "100,00", "60,00", "0,00", true, "60,00 0,00 60,00", "40,00 0,00 40,00"},
        {j.EdtAcrescimo, "1000", "110,00", "110,00", "10,00", false, "", ""},
        {j.EdtValorQuitar, "5500", "110,00", "55,00", "10,00", true, "50,00 5,00 55,00", "50,00 5,00 55,00"},
        // More than the updated value raises the surcharge.
        {j.EdtValorQuitar, "12000", "120,00", "120,00", "20,00", false, "", ""},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.texto);
        p.campo->clear();
        // Puts the comma before the last two digits: "6000" is typed as 60,00 and "12000" as
        // 120,00.
        digitar(p.campo, QString::fromLatin1(p.texto).insert(qsizetype(strlen(p.texto) - 2), u','));
        EXPECT_EQ(j.EdtValorAtualizado->text(), QString::fromLatin1(p.atualizado));
        EXPECT_EQ(j.EdtValorQuitar->text(), QString::fromLatin1(p.quitar));
        EXPECT_EQ(j.EdtAcrescimo->text(), QString::fromLatin1(p.acrescimo));
        // The box with the two parts shows only while the amount to pay is below the updated
        // value.
        EXPECT_EQ(j.GBParcial->isVisible(), p.parcial);
        if (p.parcial) {
            EXPECT_EQ(QStringList({j.LblParcOriginal->text(), j.LblParcAcrDesc->text(), j.LblParcAtual->text()}).join(u' '),
                      QString::fromLatin1(p.aQuitar));
            EXPECT_EQ(QStringList({j.LblSaldoOriginal->text(), j.LblSaldoAcrDesc->text(), j.LblSaldoAtual->text()}).join(u' '),
                      QString::fromLatin1(p.saldo));
        }
    }

    // The slip instalment shows its panel.
    irPara(1, 2);
    // The panel is read once the events that follow the change of row have been handled.
    QApplication::processEvents();
    EXPECT_TRUE(j.pnBoleto->isVisible());
    // A settled instalment has no single tab.
    ver("1", 1);
    EXPECT_FALSE(j.pnQuitacao->isVisible());

    // A column that orders the list, and the batch walks that order.
    ver("1", 0);
    ds::Field *valor = j.lista().findField(QStringLiteral("CP_VALOR"));
    // The grid's signal is sent directly, with the same field a click on that title would carry.
    // Ordered by value, the 50 of 2/1 comes ahead of the two of 100.
    emit j.Grid->titleClicked(valor);
    EXPECT_EQ(listadas(), QStringLiteral("2/1 1/1 1/2"));
}

TEST_F(ContasSituacaoTest, SettlingWholePartlyAndInABatchByClicks)
{
    TFrm_ContasSituacao &j = abrir(LadoConta::Receber);
    ver("1", 0);

    // "Não" writes nothing.
    dialogos.responder(Dialogos::Nao);
    // The answer is queued before the click, because the question opens and closes inside it.
    QTest::mouseClick(j.BtnQuitar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Deseja realmente quitar esta parcela?")});
    EXPECT_EQ(parcela(1, 1), QStringLiteral("100,00 - -"));

    // A partial one: the question, the posting request, the rest, the message.
    dialogos.limpar();
    digitar(j.EdtValorQuitar, QStringLiteral("60,00"));
    digitar(j.EdtObservacao, QStringLiteral("BALCÃO"));
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    // Two dialogs open inside this click, so two answers are queued in the order they appear: Sim
    // to the question, Ok to the message.
    QTest::mouseClick(j.BtnQuitar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(),
              (QStringList{QStringLiteral("Deseja quitar parcialmente esta parcela?"), QStringLiteral("Quitação parcial feita com sucesso!")}));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Parcelas)"));
    // The instalment itself is cut down to the 60,00 paid and closed. The missing 40,00 goes into
    // a new one numbered 4, the first number free after the existing three.
    EXPECT_EQ(parcela(1, 1), QStringLiteral("60,00 60,00 13/03"));
    EXPECT_EQ(parcela(1, 4), QStringLiteral("40,00 - -"));
    // Stops the test here if nothing was recorded, since the lines below index the first request.
    ASSERT_EQ(lancamentos.size(), 1);
    EXPECT_EQ(lancamentos[0].documento, QStringLiteral("CR 1-Parc 1"));
    EXPECT_EQ(lancamentos[0].historico, QStringLiteral("Recebimento de conta JOÃO (PARCIAL)"));
    EXPECT_EQ(lancamentos[0].valor.toBr(), QStringLiteral("60,00"));
    // No date was typed, so the request carries the fixed day of the clock; the cost centre comes
    // from account 1.
    EXPECT_EQ(lancamentos[0].data, QDate(2025, 3, 13));
    EXPECT_EQ(lancamentos[0].centroDeCustos, std::optional<int>(5));
    // The rest takes the place 1/1 had, ahead of 2/1 due on 15/03.
    EXPECT_EQ(listadas(), QStringLiteral("1/4 2/1 1/2"));

    // The slip instalment is refused after the question.
    dialogos.limpar();
    irPara(1, 2);
    QApplication::processEvents();
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnQuitar, Qt::LeftButton);
    // value(1) gives an empty text when there was no second dialog, so a missing refusal fails the
    // comparison without reading past the list.
    EXPECT_EQ(dialogos.textos().value(1), QuitacaoParcelas::MensagemBoleto());
    EXPECT_EQ(parcela(1, 2), QStringLiteral("100,00 - -"));

    // The batch: no value, then 100 over 2/1 (50) and 1/4 (40), the slip
    // passed over and 10 left unplaced.
    dialogos.limpar();
    j.PCQuitacao->setCurrentWidget(j.TSLote);
    EXPECT_TRUE(j.EdtValorQuitarLote->hasFocus());
    digitar(j.EdtValorQuitarLote, QStringLiteral("0,00"));
    QTest::mouseClick(j.BtnQuitarLote, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por favor, informe o valor a quitar!")});
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Quitação em Lote)"));
    EXPECT_TRUE(j.EdtValorQuitarLote->hasFocus());

    dialogos.limpar();
    // Empties the record of the partial settlement, so the count below is the batch's alone.
    lancamentos.clear();
    digitar(j.EdtValorQuitarLote, QStringLiteral("100,00"));
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnQuitarLote, Qt::LeftButton);
    ASSERT_EQ(dialogos.textos().size(), 2);
    EXPECT_EQ(dialogos.textos()[0],
              QStringLiteral("As parcelas com boletos gerados não serão quitadas.\r\rDeseja realmente realizar a quitação em lote?"));
    // The list gives 1/4 first and then 2/1: 100 - 40 - 50 leaves 10,00.
    EXPECT_TRUE(dialogos.textos()[1].endsWith(QStringLiteral("Valor não quitado: 10,00")));
    EXPECT_EQ(parcela(2, 1), QStringLiteral("50,00 50,00 13/03"));
    EXPECT_EQ(parcela(1, 4), QStringLiteral("40,00 40,00 13/03"));
    // One request for each instalment settled, not one for the whole batch.
    EXPECT_EQ(lancamentos.size(), 2);

    // A consult-only user is refused where the settlement runs.
    m.executar(QStringLiteral("update CONTASRECEBERPARC set CP_BOLETOGERADO = null"));
    ver("1", 0);
    // Changed after the list was shown, so the refusal depends on the right being read when the
    // button is pressed.
    direitos[QStringLiteral("US_CADCONTASRECEBER")] = QStringLiteral("C");
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    j.PCQuitacao->setCurrentWidget(j.TSQuitacao);
    QTest::mouseClick(j.BtnQuitar, Qt::LeftButton);
    // The refusal is the only dialog: unlike the slip's, it comes before any question.
    EXPECT_EQ(dialogos.textos(), QStringList{QuitacaoParcelas::MensagemSomenteConsulta()});
    EXPECT_EQ(parcela(1, 2), QStringLiteral("100,00 - -"));
}

TEST_F(ContasSituacaoTest, TheRealPostingDialogShowsTheRequestAndClosingItKeepsTheSettlement)
{
    RegistroJanelas registro;
    // Registering the book windows also gives LancamentoFinanceiro the real posting dialog, which
    // is used below.
    RegistrarJanelasLivros(registro, [this] { return &m.dm; });
    // The registration outlives this test while its lambda points into the fixture, so it is
    // emptied on every way out, a failed ASSERT included.
    const auto semDialogo = qScopeGuard([] { LancamentoFinanceiro::Registrar({}); });
    TFrm_ContasSituacao &j = abrir(LadoConta::Pagar);
    // Replaces the recorder that abrir installed, so this settlement opens the real dialog over
    // the window.
    j.Lancar = [&j](const PedidoLancamento &p) { return LancamentoFinanceiro::Escolher(&j, p); };
    ver("1", 0);
    digitar(j.EdtDataQuitacao, QStringLiteral("11032025"));
    QStringList visto;
    EsperaModal<TFrm_LancaCaixaouCC> dialogo([&visto](TFrm_LancaCaixaouCC &d) {
        visto << d.EdtTipo->text() << d.EdtValor->text() << d.EdtData->text() << d.EdtDocumento->text() << d.EdtHistorico->text();
        QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    });
    // The order matters: the settlement question, then the one raised by cancelling the posting
    // dialog, then the final notice.
    dialogos.responder(Dialogos::Sim);  // quitar
    dialogos.responder(Dialogos::Sim);  // close without posting
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnQuitar, Qt::LeftButton);
    // The date is the 11/03 typed on the settlement tab, not the clock's 13/03. The list stays
    // empty if the dialog never opened.
    EXPECT_EQ(visto, (QStringList{QStringLiteral("SAÍDA"), QStringLiteral("90,00"), QStringLiteral("11/03/2025"), QStringLiteral("CP 1-Parc 1"),
                                  QStringLiteral("Pagamento de conta PINTOR")}));
    // Cancelling the posting does not undo the settlement: the 90 stays written, and neither book
    // gets a line.
    EXPECT_EQ(m.ler(QStringLiteral("select CGP_VALORQUITADO from CONTASPAGARPARC where CGP_PARCELA = 1")).toString(), QStringLiteral("90"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CAIXA")).toInt() + m.ler(QStringLiteral("select count(*) from CONTACORRENTE")).toInt(),
              0);
}

TEST_F(ContasSituacaoTest, OpenedFromTheMenuTheRegistriesAndTheReminders)
{
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    const auto modulo = [this] { return &m.dm; };
    RegistrarJanelasContas(principal.registro(), modulo);
    // AbrirSituacaoConta takes no registry, so the windows are also registered in the shared one.
    RegistrarJanelasContas(RegistroJanelas::Principal(), modulo);
    // Takes the windows out of the shared registry again, whichever way the test ends, because
    // modulo points into this fixture.
    const auto remover = qScopeGuard([] {
        for (const char *classe : {"TFrm_Cad_ContasReceber", "TFrm_Cad_ContasPagar", "TFrm_ContasSituacaoCliente", "TFrm_ContasSituacaoFornecedor",
                                   "TFrm_FiltroContasReceber", "TFrm_FiltroContasPagar"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    });
    // Finds an open child window by its class name and gives null when there is none, so each
    // caller checks the pointer before using it.
    const auto aberta = [&principal](const char *classe) -> QWidget * {
        for (QMdiSubWindow *s : principal.area()->subWindowList())
            if (s->widget() && s->widget()->inherits(classe))
                return s->widget();
        return nullptr;
    };
    TDMReport relatorios{m.dm};
    for (const char *acao : {"FiSituacaoReceber", "FiSituacaoPagar", "Rel_ContasaReceber", "Rel_ContasaPagar"})
        EXPECT_TRUE(principal.acao(QString::fromLatin1(acao))->isEnabled()) << acao;
    for (const char *acao : {"Rel_ContasaReceber", "Rel_ContasaPagar"}) {
        QString titulo;
        // A new handler for each round, set before the trigger because the filter window holds the
        // call until it closes.
        ModalEsperado filtro([&titulo](QWidget *w) { titulo = w->windowTitle(); });
        principal.acao(QString::fromLatin1(acao))->trigger();
        EXPECT_EQ(titulo, QString::fromLatin1(acao) == u"Rel_ContasaReceber" ? QStringLiteral("CONTAS A RECEBER - Relatório")
                                                                              : QStringLiteral("CONTAS A PAGAR - Relatório"));
    }

    // The menu.
    principal.acao(QStringLiteral("FiSituacaoReceber"))->trigger();
    auto *cliente = qobject_cast<TFrm_ContasSituacao *>(aberta("TFrm_ContasSituacaoCliente"));
    ASSERT_TRUE(cliente);
    EXPECT_TRUE(cliente->EdtCodCliente->text().isEmpty());

    // The reminders' way: the code filled and "&Ver" pressed on the open screen.
    AbrirSituacaoConta(LadoConta::Receber, QStringLiteral("1"));
    // Read through the pointer taken from the menu's window: the same screen was filled, not a
    // second one.
    EXPECT_EQ(cliente->EdtCodCliente->text(), QStringLiteral("00001"));
    EXPECT_EQ(cliente->EdtCliente->text(), QStringLiteral("JOÃO"));
    // The three open instalments 1/1, 2/1 and 1/2; the settled and the interrupted ones stay out.
    EXPECT_EQ(cliente->lista().recordCount(), 3);

    // "&Manutenção": the registry on the current row's account, its record tab.
    QTest::mouseClick(cliente->BtnManutencao, Qt::LeftButton);
    auto *registro = qobject_cast<TFrm_Cad_Contas *>(aberta("TFrm_Cad_ContasReceber"));
    ASSERT_TRUE(registro);
    QApplication::processEvents();
    EXPECT_EQ(registro->PageControl1->currentWidget(), registro->TSCadastro);
    EXPECT_EQ(registro->DBTConta->text().toInt(), 1);
    // Its "&Recibo" on the settled instalment: the settled value and date.
    ds::DataSet &parcelas = *registro->dsParcelas.dataSet();
    // Moves the registry to the settled instalment, since the receipt is made for its current row.
    ASSERT_TRUE(parcelas.locate(QStringLiteral("CP_PARCELA"), 3));
    QString recibo;
    EsperaModal<TFrm_PreencheDocumentos> documentos([&recibo](TFrm_PreencheDocumentos &d) {
        recibo = d.EdtPagante->text() + u'|' + d.EdtValor->text() + u'|' + d.EdtData->text() + u'|' + d.EdtReferente->text();
        d.reject();
    });
    QTest::mouseClick(registro->BtnReciboParcela, Qt::LeftButton);
    // The date is the settlement day, 05/03, and neither the due date of 10/05 nor the clock's
    // day.
    EXPECT_EQ(recibo, QStringLiteral("JOÃO|100,00|05/03/2025|Recebimento conta 1 - Parc 3 Doc LOTE 7"));
    // Its "&Relação" runs the receivables report.
    {
        ModalEsperado filtro;
        QTest::mouseClick(registro->BtnRelacao, Qt::LeftButton);
    }

    // The payables registry's "&Consulta - Quitação": a new supplier screen, filled.
    principal.acao(QStringLiteral("FiContasPagar"))->trigger();
    auto *pagar = qobject_cast<TFrm_Cad_Contas *>(aberta("TFrm_Cad_ContasPagar"));
    ASSERT_TRUE(pagar);
    // The registry is put on account 1 first, as its supplier is the one the new screen receives.
    pagar->MostrarConta(1);
    QApplication::processEvents();
    ASSERT_TRUE(pagar->BtnConsultaQuitacao->isEnabled());
    QTest::mouseClick(pagar->BtnConsultaQuitacao, Qt::LeftButton);
    auto *fornecedor = qobject_cast<TFrm_ContasSituacao *>(aberta("TFrm_ContasSituacaoFornecedor"));
    ASSERT_TRUE(fornecedor);
    EXPECT_EQ(fornecedor->EdtCliente->text(), QStringLiteral("PINTOR"));
    // Only instalment 1; the second was settled on 01/03.
    EXPECT_EQ(fornecedor->lista().recordCount(), 1);
    // subWindowList returns a copy, so closing windows during the loop does not disturb it. The
    // module is still alive at this point.
    for (QMdiSubWindow *s : principal.area()->subWindowList())
        s->close();
}

TEST_F(ContasSituacaoTest, TheLookUpButtonTheBatchReceiptAndClosing)
{
    TFrm_ContasSituacao &j = abrir(LadoConta::Receber);
    // Taken before anything is listed, to compare with the select left behind once the window is
    // gone.
    const QString base = j.lista().dst().sql();
    QString titulo;
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnCliente, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("CLIENTES - Consulta"));
    EXPECT_EQ(j.EdtCliente->text(), QStringLiteral("JOÃO"));
    QTest::mouseClick(j.BtnGerar, Qt::LeftButton);
    ASSERT_EQ(j.lista().recordCount(), 3);

    // The batch tab's receipt: the accumulated value and the tab's date.
    j.PCQuitacao->setCurrentWidget(j.TSLote);
    QString visto;
    EsperaModal<TFrm_PreencheDocumentos> documentos([&visto](TFrm_PreencheDocumentos &d) {
        visto = d.EdtPagante->text() + u'|' + d.EdtValor->text() + u'|' + d.EdtData->text() + u'|' + d.EdtReferente->text();
        d.reject();
    });
    QTest::mouseClick(j.BtnReciboLote, Qt::LeftButton);
    // The value is the batch tab's total, 100 + 50 + 100, and the date is the clock's, as none was
    // typed.
    EXPECT_EQ(visto, QStringLiteral("JOÃO|250,00|13/03/2025|Recebimento contas (acumulado) 1 Doc LOTE 7"));

    // Esc closes through "&Fechar": the list closed, its select as it was.
    QTest::keyClick(&j, Qt::Key_Escape);
    QApplication::processEvents();
    // The window has destroyed itself, so j must not be used from here on; the list is reached
    // through the module.
    EXPECT_TRUE(janela.isNull());
    EXPECT_FALSE(m.dm.cds_contasconsulta.isActive());
    EXPECT_EQ(m.dm.cds_contasconsulta.dst().sql(), base);

    // Allowed without a delete, since the first window is already gone. This one is closed by the
    // button itself and must disappear in the same way.
    TFrm_ContasSituacao &p = abrir(LadoConta::Pagar);
    QTest::mouseClick(p.BtnFechar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(janela.isNull());
}
