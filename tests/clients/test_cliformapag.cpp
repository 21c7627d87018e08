// The payout split dialog on a real database, driven by keys and clicks.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "clients/ProgramacaoPagamento.h"
#include "clients/UCliFormaPag.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace cliformapag_teste {

// Drives the payout split dialog with real key and mouse events over a test database, then checks
// the widgets, the data sets and the stored rows. The fixture seeds two banks and client 12, whose
// own payment data become the defaults of the first account. A test writes any rows it needs
// straight to the tables, calls abrir() to load the programmes and show the dialog, then acts
// through digitar(), clicar() and tecla(). Message boxes go to a GravadorDialogos, and a test that
// expects one queues its answer before the action that raises it.
class CliFormaPagTest : public ::testing::Test
{
protected:
    CliFormaPagTest()
    {
        // Client 12 points at bank 104, so the dialog has a name, "Caixa", to show beside the
        // code. Bank 1 is there for the look-up test to choose instead.
        for (const char *sql : {
                 "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'Banco do Brasil')",
                 "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (104, 'Caixa')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO, CL_TIPOPGTO, CL_CONTATIPO, CL_BANCO, "
                 "CL_AGENCIA, CL_CONTA, CL_TITULARCONTA) values (12, 'MARIA DONA', 'S', 'N', 'B', 'P', 104, '0001', '12345-6', 'MARIA')",
             })
            m.executar(QString::fromLatin1(sql));
        // Opened only after the inserts so that the set reads client 12, and left positioned on
        // that row, from which the first test expects the owner's account.
        m.dm.cds_clientes.open();
        EXPECT_TRUE(m.dm.cds_clientes.locate(QStringLiteral("CL_CODIGO"), 12));
    }

    // The dialog over client 12, shown and active.
    std::unique_ptr<TFrm_CliFormaPag> abrir()
    {
        // The dialog takes the data module and no client number, so the programmes of client 12
        // must be loaded before it is built.
        ProgramacaoPagamento::AbrirProgramacoes(m.dm, 12);
        auto d = std::make_unique<TFrm_CliFormaPag>(nullptr, m.dm);
        d->show();
        // Qt gives keyboard focus only inside an active window. Without this wait the setFocus()
        // in digitar() and the check on focusWidget() would depend on timing.
        QApplication::setActiveWindow(d.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }

    // Selecting the old text first makes the typed text replace it. Keys are used rather than
    // setText() so that the field's own key handling and edit signals run as they do for a user.
    void digitar(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }
    // Clicks 6 pixels from the left edge because a radio button reacts only over its indicator and
    // label; the centre of a wide one can fall on empty space.
    void clicar(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // Sends the key to the dialog itself and not to the focused field, so F2, F5, F9 and Escape
    // are tested as keys of the whole form.
    void tecla(TFrm_CliFormaPag &d, Qt::Key k) { QTest::keyClick(&d, k); }

    // Asks the database and not the dialog's data set, so a match proves that the row was really
    // written.
    int contar(const char *sql) const { return m.ler(QString::fromLatin1(sql)).toInt(); }

    // Members are built in this order: the clock is fixed before the data module exists, and the
    // search module needs m.dm. The date, 20 November 2024, is what makes a new programme propose
    // "11/24".
    RelogioTeste hoje{QDate(2024, 11, 20)};
    DataModuloTeste m;
    TDMSearch busca{m.dm};
};

} // namespace cliformapag_teste
using namespace cliformapag_teste;

// Follows a percentage programme from 60 + 30 = 90, shown in red and refused on closing, to 60 +
// 40 = 100, shown in blue and allowed to close.
TEST_F(CliFormaPagTest, PercentuaisPeloTecladoTotalEmVermelhoAteFazerCem)
{
    auto d = abrir();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("PAGAMENTO COM RATEIO ENTRE CONTAS BANCÁRIAS"));
    EXPECT_FALSE(d->BtnIncluir->isEnabled()) << "accounts need a programme";
    clicar(d->BtnIncluirProgr);
    EXPECT_TRUE(d->RbTemporaria->isChecked());
    EXPECT_EQ(d->EdtMesIni->text(), QStringLiteral("11/24"));
    EXPECT_EQ(d->LblTotal->text(), QStringLiteral("0%"));
    clicar(d->RbPermanente);
    EXPECT_FALSE(d->EdtMesIni->isEnabled());
    clicar(d->BtnGravarProgr);
    // The start month must be null although "11/24" was proposed: choosing RbPermanente drops the
    // months from what is saved.
    EXPECT_EQ(contar("select count(*) from CLIFORMAPAG where CF_CLIENTE = 12 and CF_FIXO = 'P' and CF_MESINI is null"), 1);

    // F2 starts a new account and F5 saves it. The first one is filled from CL_BANCO, CL_AGENCIA,
    // CL_TIPOPGTO and CL_CONTATIPO of client 12.
    tecla(*d, Qt::Key_F2);
    EXPECT_EQ(d->EdtCodBanco->text(), QStringLiteral("104")) << "the first account is the owner's";
    EXPECT_EQ(d->EdtBanco->text(), QStringLiteral("Caixa"));
    EXPECT_EQ(d->EdtAgencia->text(), QStringLiteral("0001"));
    EXPECT_TRUE(d->RbBancario->isChecked()) << "the owner's payment type";
    EXPECT_EQ(m.dm.cds_cliformapagconta.field(QStringLiteral("CFC_TIPOCONTA")).asString(), QStringLiteral("P"));
    digitar(d->EdtValor, QStringLiteral("60"));
    tecla(*d, Qt::Key_F5);
    tecla(*d, Qt::Key_F2);
    clicar(d->RbCarteira);
    // An account paid this way has no bank, so the bank code must not accept input.
    EXPECT_FALSE(d->EdtCodBanco->isEnabled());
    digitar(d->EdtValor, QStringLiteral("30"));
    tecla(*d, Qt::Key_F5);
    EXPECT_EQ(d->LblTotal->text(), QStringLiteral("90,00%"));
    EXPECT_TRUE(d->LblTotal->styleSheet().contains(QColor(Qt::red).name()));

    GravadorDialogos dialogos;
    // The answer is queued first because the message box opens, and has to be answered, inside the
    // key press that follows.
    dialogos.responder(Dialogos::Ok);
    tecla(*d, Qt::Key_Escape);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Percentuais informados incorretamente. Verifique os percentuais ou exclua a programação!"));
    EXPECT_TRUE(d->isVisible());

    // The refused close leaves the second account current, so 40 replaces its 30 and no third
    // account is added.
    digitar(d->EdtValor, QStringLiteral("40"));
    tecla(*d, Qt::Key_F5);
    EXPECT_EQ(d->LblTotal->text(), QStringLiteral("100,00%"));
    EXPECT_TRUE(d->LblTotal->styleSheet().contains(QColor(Qt::blue).name()));
    tecla(*d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
}

// Runs the closing check over rows written directly to the tables. Type 'P' needs percentages that
// add up to 100; type 'V' needs exactly one account of value zero, the one that takes the
// remainder.
TEST_F(CliFormaPagTest, FecharConfereCadaProgramacaoGravada)
{
    const struct
    {
        const char *nome;
        const char *tipo;
        // Kept as text because each value goes into the SQL as it stands. The thirds are 33.33 +
        // 33.33 + 33.34 = 100.00, so the sum has to be exact to the cent.
        QList<const char *> valores;
        const char *mensagem;  // empty: closes
    } casos[] = {
        {"60/40", "P", {"60", "40"}, ""},
        {"terços", "P", {"33.33", "33.33", "33.34"}, ""},
        {"60/30", "P", {"60", "30"}, "Percentuais informados incorretamente. Verifique os percentuais ou exclua a programação!"},
        {"sem contas", "P", {}, "Percentuais informados incorretamente. Verifique os percentuais ou exclua a programação!"},
        {"500, 0, 300", "V", {"500", "0", "300"}, ""},
        {"sem conta zerada", "V", {"500", "300"},
         "Valores informados incorretamente.\r\rVocê deve informar uma das contas com valor zerado indicando que esta conta receberá o "
         "saldo que restar!\r\rVerifique os valores ou exclua a programação!"},
        {"duas zeradas", "V", {"0", "300", "0"},
         "Valores informados incorretamente.\r\rVocê deve informar apenas uma conta com valor zerado indicando que esta conta receberá o "
         "saldo que restar!\r\rVerifique os valores ou exclua a programação!"},
    };
    for (const auto &c : casos) {
        // Each case starts from empty tables, accounts before the programme they belong to, so
        // that the dialog finds just one programme to check.
        m.executar(QStringLiteral("delete from CLIFORMAPAGCONTA"));
        m.executar(QStringLiteral("delete from CLIFORMAPAG"));
        m.executar(QStringLiteral("insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO) values (12, 1, 'P', '%1')").arg(c.tipo));
        // Incremented before use, so the accounts are numbered from 1. With no values the
        // programme stays without accounts, which must also be refused.
        int sequencial = 0;
        for (const char *v : c.valores)
            m.executar(QStringLiteral("insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_TIPOPAG, "
                                      "CFC_PERCENTUAL) values (12, 1, %1, 'C', %2)")
                           .arg(++sequencial)
                           .arg(QString::fromLatin1(v)));
        auto d = abrir();
        GravadorDialogos dialogos;
        // Accepts whatever is asked, because some cases expect no message. The comparison of
        // textos() below then fails on a missing message as well as on an extra one.
        dialogos.aceitarTodos();
        tecla(*d, Qt::Key_Escape);
        const QString mensagem = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(d->isVisible(), !mensagem.isEmpty()) << c.nome;
        EXPECT_EQ(dialogos.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem}) << c.nome;
        // For type 'V' the total is blue even in the refused cases: there is no fixed sum to
        // reach, so the colour says nothing about the check.
        if (QString::fromLatin1(c.tipo) == QLatin1String("V")) {
            EXPECT_EQ(d->LblTotal->styleSheet(), QStringLiteral("color: %1").arg(QColor(Qt::blue).name())) << c.nome;
        }
    }
}

// Covers month entry, the conversion of months to dates and the overlap check, including that a
// refused save leaves the typed row open for correction.
TEST_F(CliFormaPagTest, MesesTemporariosNormalizadosERecusaDaCadeiaMantemAEdicao)
{
    auto d = abrir();
    clicar(d->BtnIncluirProgr);
    digitar(d->EdtMesIni, QStringLiteral("1224"));
    // The text is normalised when the field loses focus, hence the Tab: "1224" becomes "12/24",
    // and "1/25" below becomes "01/25".
    QTest::keyClick(d->EdtMesIni, Qt::Key_Tab);
    EXPECT_EQ(d->EdtMesIni->text(), QStringLiteral("12/24"));
    digitar(d->EdtMesFim, QStringLiteral("1/25"));
    QTest::keyClick(d->EdtMesFim, Qt::Key_Tab);
    EXPECT_EQ(d->EdtMesFim->text(), QStringLiteral("01/25"));
    clicar(d->RbValor);
    EXPECT_EQ(d->LblValor->text(), QStringLiteral("Valor"));
    EXPECT_EQ(d->LblTotalTitulo->text(), QStringLiteral("Valor Total"));
    clicar(d->BtnGravarProgr);
    // The start month is stored as its first day and the end month as its last, so 12/24 to 01/25
    // gives 2024-12-01 to 2025-01-31.
    EXPECT_EQ(contar("select count(*) from CLIFORMAPAG where CF_DATAINI = '2024-12-01' and CF_DATAFIM = '2025-01-31'"), 1)
        << "a programme across the turn of the year is accepted";

    // Edited and saved against itself.
    digitar(d->EdtMesFim, QStringLiteral("02/25"));
    // The new range, 12/24 to 02/25, overlaps the stored version of this same row, so the check
    // has to leave out the row being edited. February 2025 ends on the 28th.
    clicar(d->BtnGravarProgr);
    EXPECT_EQ(contar("select count(*) from CLIFORMAPAG where CF_DATAFIM = '2025-02-28'"), 1);

    clicar(d->BtnIncluirProgr);
    // January to March 2025 shares January and February with the saved programme, which runs to
    // 02/25.
    digitar(d->EdtMesIni, QStringLiteral("01/25"));
    digitar(d->EdtMesFim, QStringLiteral("03/25"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    clicar(d->BtnGravarProgr);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Desculpe, este intervalo de meses já esta cadastrado em outra programação.\rInforme outro \"Mês Inicial\""));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(m.dm.cds_cliformapag.state(), ds::DataSetState::Insert) << "the row stays as typed";
    EXPECT_EQ(d->EdtMesFim->text(), QStringLiteral("03/25"));
    EXPECT_TRUE(d->BtnGravarProgr->isEnabled());

    clicar(d->BtnExcluirProgr);  // cancels the insert
    EXPECT_EQ(m.dm.cds_cliformapag.state(), ds::DataSetState::Browse);
    clicar(d->BtnExcluirProgr);  // deletes the saved one
    EXPECT_EQ(contar("select count(*) from CLIFORMAPAG"), 0);
    // With the last programme gone there is nothing to cancel or delete, so the button goes off.
    EXPECT_FALSE(d->BtnExcluirProgr->isEnabled());
}

TEST_F(CliFormaPagTest, ConsultaDeBancosF9ExcluiSemPerguntarESimulacaoSemLocacoes)
{
    m.executar(QStringLiteral("insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO) values (12, 1, 'P', 'V')"));
    auto d = abrir();
    tecla(*d, Qt::Key_F2);
    digitar(d->EdtValor, QStringLiteral("0"));
    // The look-up is modal and holds up the F3 key press below until it closes. The zero timer
    // fires inside its event loop and works it from there, so it must be set before the key is
    // sent.
    QTimer::singleShot(0, [] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        ASSERT_NE(consulta, nullptr);
        EXPECT_EQ(consulta->windowTitle(), QStringLiteral("BANCOS - Consulta"));
        consulta->EdtPesquisa->setText(QStringLiteral("brasil"));
        consulta->BtnExecutaPesquisaClick();
        consulta->BtnSelecionar->click();
    });
    QTest::keyClick(d->EdtCodBanco, Qt::Key_F3);
    EXPECT_EQ(d->EdtBanco->text(), QStringLiteral("Banco do Brasil"));
    // After a bank is chosen the focus moves on to the next field to fill in.
    EXPECT_EQ(d->focusWidget(), d->EdtAgencia);
    tecla(*d, Qt::Key_F5);
    // Here contar() returns the bank code itself, not a number of rows: 1 is Banco do Brasil.
    EXPECT_EQ(contar("select CFC_BANCO from CLIFORMAPAGCONTA"), 1);
    // A value programme shows its total without the percent sign.
    EXPECT_EQ(d->LblTotal->text(), QStringLiteral("0,00"));

    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    clicar(d->BtnSimular);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não existem locações ativas para efetuar a simulação."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Locações)"));

    tecla(*d, Qt::Key_F9);
    // The one request is still the simulation message above, so F9 deleted the account without
    // asking.
    EXPECT_EQ(dialogos.pedidos().size(), 1) << "no question";
    EXPECT_EQ(contar("select count(*) from CLIFORMAPAGCONTA"), 0);
    EXPECT_FALSE(d->BtnExcluir->isEnabled());

    // Reached only while the bank data are disabled; the handler refuses all the same.
    m.dm.cds_cliformapagconta.close();
    dialogos.responder(Dialogos::Ok);
    d->BtnBAncoClick();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Abra um registro antes de alterar os dados!"));
}

// Goes through the ways Abrir() can refuse: the user declines to save, the save does not take
// place, or no client is open. It ends with a normal opening.
TEST_F(CliFormaPagTest, AbrirGravaOClienteNovoAntesOuDesiste)
{
    GravadorDialogos dialogos;
    // The appended row leaves the client set in insert state, which is what makes Abrir() ask
    // whether to save first.
    m.dm.cds_clientes.append();
    dialogos.responder(Dialogos::Nao);
    int gravacoes = 0;
    EXPECT_FALSE(TFrm_CliFormaPag::Abrir(nullptr, m.dm, [&] { ++gravacoes; }));
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Para entrar na programação é necessário gravar o cliente.\r\rDeseja gravar este registro e entrar na programação?"));
    EXPECT_EQ(gravacoes, 0);
    dialogos.responder(Dialogos::Sim);
    // The callback only counts and saves nothing, so the client is still being inserted
    // afterwards. Abrir() has to look at the outcome and not take the call for a save.
    EXPECT_FALSE(TFrm_CliFormaPag::Abrir(nullptr, m.dm, [&] { ++gravacoes; })) << "a save that did not happen stops";
    EXPECT_EQ(gravacoes, 1);
    m.dm.cds_clientes.cancel();

    m.dm.cds_clientes.close();
    dialogos.responder(Dialogos::Ok);
    EXPECT_FALSE(TFrm_CliFormaPag::Abrir(nullptr, m.dm, [] {}));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Selecione ou salve o cliente antes de efetuar a programação!"));

    m.dm.cds_clientes.open();
    m.dm.cds_clientes.locate(QStringLiteral("CL_CODIGO"), 12);
    QString dono;
    // Abrir() returns only once the dialog closes, so the timer reads the owner's name and presses
    // the close button from inside the modal loop.
    QTimer::singleShot(0, [&dono] {
        auto *d = qobject_cast<TFrm_CliFormaPag *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        dono = d->LblProprietario->text();
        d->BtnFechar->click();
    });
    EXPECT_TRUE(TFrm_CliFormaPag::Abrir(nullptr, m.dm, [] {}));
    EXPECT_EQ(dono, QStringLiteral("MARIA DONA"));
}
