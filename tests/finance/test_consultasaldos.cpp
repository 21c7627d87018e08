// The balance look-ups by keys, and their two actions on the main window.
#include "../shell/JanelaAcoesTeste.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "finance/books/JanelasLivros.h"
#include "finance/books/UConsultaSaldos.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace consultasaldos_teste {

// Every test starts from the same few cash and bank lines and drives the windows from the
// keyboard. The constructor writes the rows, verificar types a period and asks for the balances,
// and saldos joins both results into one string to compare.
class ConsultaSaldosTest : public ::testing::Test
{
protected:
    ConsultaSaldosTest()
    {
        // An 'E' line adds and an 'S' line subtracts, so cash stands at 1.000,00 on the 9th,
        // 999,99 on the 10th and 2.501.000,49 on the 12th. The bank line of 7,00 names no account,
        // so it tells the total of all accounts from that of account 1.
        for (const char *sql : {"insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                                "values (1, 'N', '341', 'IMOB')",
                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                                "values (3, 'S', '001', 'COBRANÇA')",
                                "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-03-09', 1, 'E', 1000.00)",
                                "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-03-10', 1, 'S', 0.01)",
                                "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-03-12', 1, 'E', 2500000.50)",
                                "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-03-09', 1, 'E', 100.00, 1)",
                                "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR) values ('2025-03-10', 1, 'E', 7.00)",
                                "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-03-11', 1, 'S', 20.00, 1)"})
            m.executar(QString::fromUtf8(sql));
    }

    // Selecting the old text first makes the keys replace it, and the closing Tab leaves the
    // field, so whatever runs on leaving it has run before the caller goes on.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // Dates are typed as bare digits, day, month and year. The button gets a Space key, so no step
    // here depends on the mouse.
    static void verificar(TFrm_ConsultaSaldo &j, const char *inicio, const char *fim)
    {
        digitar(j.EdtDataInicial, QString::fromLatin1(inicio));
        digitar(j.EdtDataFinal, QString::fromLatin1(fim));
        QTest::keyClick(j.BtnVerificar, Qt::Key_Space);
    }

    // The opening balance comes first, then the final one, both as the labels format them:
    // "100,00/87,00".
    static QString saldos(const TFrm_ConsultaSaldo &j) { return j.LblSaldoInicial->text() + u'/' + j.LblSaldoFinal->text(); }

    DataModuloTeste m;
    // The fixed day is what both date fields show when a window opens, so the tests do not depend
    // on the real date.
    RelogioTeste relogio{QDate(2025, 3, 14)};
    GravadorDialogos dialogos;
};

} // namespace consultasaldos_teste
using namespace consultasaldos_teste;

TEST_F(ConsultaSaldosTest, TheCashWindowShowsTheBalancesOfTheTypedPeriod)
{
    TFrm_ConsultaSaldoCaixa j(nullptr, m.db());
    j.show();
    // Typing through setFocus needs an active window, so the test stops here if it never becomes
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Consulta de Saldos de Caixa"));
    EXPECT_EQ(j.EdtDataInicial->text(), QStringLiteral("14/03/2025"));
    EXPECT_EQ(j.EdtDataFinal->text(), QStringLiteral("14/03/2025"));
    EXPECT_EQ(saldos(j), QStringLiteral("0,00/0,00"));
    const struct
    {
        const char *caso, *inicio, *fim, *saldos;
    } casos[] = {
        {"the start's lines are out of the opening, the end's in the final", "10032025", "12032025", "1.000,00/2.501.000,49"},
        {"a start after the end", "12032025", "10032025", "999,99/999,99"},
        {"before the first line", "01012025", "31012025", "0,00/0,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // With the period reversed, the opening takes what comes before the 12th (1000,00 - 0,01)
        // and the final what comes up to the 10th, so both give 999,99.
        verificar(j, c.inicio, c.fim);
        EXPECT_EQ(saldos(j), QString::fromLatin1(c.saldos));
    }
    // A date that is no date: the message, the results kept.
    dialogos.responder(Dialogos::Ok);
    // The answer is queued beforehand because the message opens while these keys are still being
    // handled.
    verificar(j, "31022025", "12032025");
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Data inválida, proceda a correção."));
    // These are the zeros of the last case in the table, not fresh results.
    EXPECT_EQ(saldos(j), QStringLiteral("0,00/0,00"));
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
}

TEST_F(ConsultaSaldosTest, TheBankWindowCountsOneAccountOrAll)
{
    TFrm_ConsultaSaldoContaCorrente j(nullptr, m.db());
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Consulta de Saldos da Conta Corrente"));
    EXPECT_TRUE(j.ChkTodas->isChecked());
    verificar(j, "10032025", "14032025");
    // The opening is the 100,00 of the 9th; adding 7,00 and taking off 20,00 gives 87,00.
    EXPECT_EQ(saldos(j), QStringLiteral("100,00/87,00")) << "every account, and the line without one";

    QTest::keyClick(j.ChkTodas, Qt::Key_Space);
    digitar(j.edtContaBancaria, QStringLiteral("1"));
    EXPECT_EQ(j.edtConta->text(), QStringLiteral("341 - -  IMOB"));
    // Only the button is pressed, so the period typed earlier still holds. Without the 7,00 the
    // final is 100,00 - 20,00 = 80,00.
    QTest::keyClick(j.BtnVerificar, Qt::Key_Space);
    EXPECT_EQ(saldos(j), QStringLiteral("100,00/80,00"));

    // A typed code is read by code alone: a collection account's shows its label.
    digitar(j.edtContaBancaria, QStringLiteral("3"));
    EXPECT_EQ(j.edtConta->text(), QStringLiteral("001 - -  COBRANÇA"));

    // No account, or one that names none: the message, the label cleared, the results kept.
    for (const char *codigo : {"", "55"}) {
        SCOPED_TRACE(codigo);
        // A planted label gives the check below something to see cleared in both rounds; after the
        // first round the field would otherwise already be empty.
        j.edtConta->setText(QStringLiteral("rótulo antigo"));
        // setText is used because digitar sends no key for an empty text and would leave the old
        // code in place.
        j.edtContaBancaria->setText(QString::fromLatin1(codigo));
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(j.BtnVerificar, Qt::Key_Space);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Informe a conta bancária ou marque \"Todas as Contas\"."));
        EXPECT_TRUE(j.edtConta->text().isEmpty());
        EXPECT_EQ(saldos(j), QStringLiteral("100,00/80,00"));
    }
}

TEST_F(ConsultaSaldosTest, BothActionsOpenTheirWindows)
{
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    RegistrarJanelasLivros(principal.registro(), [this] { return &m.dm; });
    const struct
    {
        const char *acao;
        const char *titulo;
    } acoes[] = {{"ConsultaSaldoCaixa", "Consulta de Saldos de Caixa"},
                 {"FContaCorrenteConsulta", "Consulta de Saldos da Conta Corrente"}};
    for (const auto &a : acoes) {
        SCOPED_TRACE(a.acao);
        QAction *acao = principal.acao(QString::fromLatin1(a.acao));
        ASSERT_TRUE(acao);
        EXPECT_TRUE(acao->isEnabled());
        QString titulo;
        // The handler must be in place before the trigger, which returns only after the modal
        // window closes. It reads the title while the window exists and then sends Esc; a title
        // left empty would mean that no window came up.
        EsperaModal<TFrm_ConsultaSaldo> janela([&titulo](TFrm_ConsultaSaldo &j) {
            titulo = j.windowTitle();
            QTest::keyClick(&j, Qt::Key_Escape);
        });
        acao->trigger();
        EXPECT_EQ(titulo, QString::fromLatin1(a.titulo));
    }
}
