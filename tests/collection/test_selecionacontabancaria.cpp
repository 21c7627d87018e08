// The collection-account dialog of the receivables' titles on a real
// database: the main account's bank text as stored, the instruction lines
// refilled from the chosen account, the refusals, and what "Gerar &Títulos"
// hands on.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "collection/USelecionaContaBancaria.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace selecionacontabancaria_teste {

// Drives the account dialog against a real database whose settings rows each test writes first,
// because the dialog is given the connection and shows what is stored there. principal() fills the
// main account and secundarias() adds the further ones, so a dialog meant to see them must be
// built afterwards. Clicks then switch between the main account and the grid, and linhas() reads
// back the three instruction lines that follow the choice. Messages are answered and recorded by
// dialogos, while the static GerarTitulos handler catches what the dialog hands on.
class SelecionaContaBancariaTest : public ::testing::Test
{
protected:
    // The handler is static and so outlives the dialog. It is emptied after each test because the
    // one set below captures a list local to its test body, which would dangle in the next test.
    ~SelecionaContaBancariaTest() override { TFrm_SelecionaContaBancaria::GerarTitulos() = {}; }

    // A null pointer is stored as SQL NULL, which differs from an empty text. Agency 3344 and
    // account 55667 are fixed, so only the bank text and the three lines vary. The update has no
    // where clause and reaches every row of CONFIGURACOES.
    void principal(const char *banco, const char *m1, const char *m2, const char *m3)
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = :B, CF_COBRANCACODIGOAGENCIA = '3344', "
                                "CF_COBRANCABANCONUMEROCONTA = '55667', CF_COBRANCAMENSAGEM = :M1, CF_COBRANCAMENSAGEM2 = :M2, "
                                "CF_COBRANCAMENSAGEM3 = :M3"));
        q.setParam(QStringLiteral("B"), banco ? QVariant(QString::fromUtf8(banco)) : QVariant());
        q.setParam(QStringLiteral("M1"), m1 ? QVariant(QString::fromUtf8(m1)) : QVariant());
        q.setParam(QStringLiteral("M2"), m2 ? QVariant(QString::fromUtf8(m2)) : QVariant());
        q.setParam(QStringLiteral("M3"), m3 ? QVariant(QString::fromUtf8(m3)) : QVariant());
        q.execSql();
    }
    // Adds accounts 4 and 6 with CC_GERARCOBRANCA 'S' and account 9 with 'N', so the grid should
    // list two rows, not three. Account 6 has no bank text on purpose, for the refusal when titles
    // are asked of it.
    void secundarias()
    {
        for (const char *sql : {
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                 "CC_COBRANCABANCONUMEROCONTA, CC_COBRANCAMENSAGEM, CC_COBRANCAMENSAGEM2, CC_COBRANCAMENSAGEM3) "
                 "values (4, 'S', '341 - Itau', '0101', '22', 'NAO RECEBER APOS 30 DIAS', 'JUROS DE 1% AO MES', NULL)",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCAMENSAGEM) "
                 "values (6, 'S', NULL, 'SEM BANCO')",
                 // A bank account of the books, not a collection account.
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO) values (9, 'N', '001 - Banco do Brasil')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    QStringList linhas(TFrm_SelecionaContaBancaria &d) const { return {d.Edit1->text(), d.Edit2->text(), d.Edit3->text()}; }

    DataModuloTeste m;
    GravadorDialogos dialogos;
};

} // namespace selecionacontabancaria_teste
using namespace selecionacontabancaria_teste;

TEST_F(SelecionaContaBancariaTest, MainAccountShownAsStoredWithItsLinesAndPlaceholdersNeverText)
{
    // The second case also has a null first message, which must arrive as an empty line rather
    // than as the placeholder wording.
    const struct
    {
        const char *banco;
        const char *m1;
        QStringList esperadas;
    } casos[] = {
        {"756 - Sicoob", "PAGAVEL EM QUALQUER BANCO", {QStringLiteral("PAGAVEL EM QUALQUER BANCO"), QString(), QString()}},
        // A text the bank list no longer holds is still shown, never blanked.
        {"756 - Bancoob", nullptr, {QString(), QString(), QString()}},
    };
    for (const auto &c : casos) {
        // Each case rewrites the settings before a new dialog is built, so no text from the case
        // before can satisfy the checks.
        principal(c.banco, c.m1, nullptr, nullptr);
        TFrm_SelecionaContaBancaria d(nullptr, m.db(), m.dm.cds_contasreceberparc);
        EXPECT_EQ(d.CbBanco->currentText(), QString::fromUtf8(c.banco));
        EXPECT_FALSE(d.CbBanco->isEnabled());
        EXPECT_EQ(d.EdtAgencia->text(), QStringLiteral("3344"));
        EXPECT_EQ(d.EdtConta->text(), QStringLiteral("55667"));
        EXPECT_EQ(linhas(d), c.esperadas);
        EXPECT_EQ(d.Edit2->placeholderText(), QStringLiteral("Segunda Instrução..."));
        EXPECT_EQ(d.Edit1->maxLength(), 100);
        EXPECT_FALSE(d.BtnEmail->isEnabled());
        EXPECT_FALSE(d.BtnGerarTitulos->isEnabled());
        d.show();
        // The dialog is shown first because the visibility check after the click would otherwise
        // hold without Cancel doing anything.
        QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(SelecionaContaBancariaTest, SecondaryAccountsRefillTheLinesAndAnEmptyListIsRefused)
{
    // The inner block uses its own dialog while no secondary account exists. It ends before
    // secundarias() runs, and a second dialog is built to see the new rows.
    principal("001 - Banco do Brasil", "PRINCIPAL 1", "PRINCIPAL 2", "PRINCIPAL 3");
    {
        TFrm_SelecionaContaBancaria d(nullptr, m.db(), m.dm.cds_contasreceberparc);
        // The answer is queued before the click because the message appears while click() is still
        // running.
        dialogos.responder(Dialogos::Ok);
        d.RgContaBancaria->button(1)->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não existe nenhuma conta bancária secundária cadastrada para geração de boletos."));
        // After the refusal the choice is back on the main account, so the checked button and the
        // account returned, 0, agree.
        EXPECT_TRUE(d.RgContaBancaria->button(0)->isChecked());
        EXPECT_EQ(d.ContaEscolhida().conta, 0);
    }
    secundarias();
    TFrm_SelecionaContaBancaria d(nullptr, m.db(), m.dm.cds_contasreceberparc);
    d.show();
    EXPECT_EQ(d.DBGCobrancaBancaria->rowCount(), 2);
    d.RgContaBancaria->button(1)->click();
    EXPECT_TRUE(d.DBGCobrancaBancaria->isVisible());
    EXPECT_FALSE(d.GbContaPrincipal->isVisible());
    EXPECT_EQ(linhas(d), (QStringList{QStringLiteral("NAO RECEBER APOS 30 DIAS"), QStringLiteral("JUROS DE 1% AO MES"), QString()}));
    capturar(d, "seleciona_conta_secundaria");

    // What was typed goes when another account is clicked.
    d.Edit1->setText(QStringLiteral("DIGITADA"));
    // The click goes to the viewport because visualItemRect gives viewport coordinates. Row 1 is
    // account 6, whose only message is 'SEM BANCO', so the typed text goes and the other two lines
    // become empty.
    QTest::mouseClick(d.DBGCobrancaBancaria->viewport(), Qt::LeftButton, {},
                      d.DBGCobrancaBancaria->visualItemRect(d.DBGCobrancaBancaria->item(1, 0)).center());
    EXPECT_EQ(d.ContaEscolhida().conta, 6);
    EXPECT_EQ(linhas(d), (QStringList{QStringLiteral("SEM BANCO"), QString(), QString()}));

    // Going back to the main account refills all three lines from its own messages, leaving
    // nothing of account 6.
    d.RgContaBancaria->button(0)->click();
    EXPECT_TRUE(d.GbContaPrincipal->isVisible());
    EXPECT_EQ(linhas(d), (QStringList{QStringLiteral("PRINCIPAL 1"), QStringLiteral("PRINCIPAL 2"), QStringLiteral("PRINCIPAL 3")}));
    capturar(d, "seleciona_conta_principal");
}

TEST_F(SelecionaContaBancariaTest, GerarTitulosHandsTheChosenAccountAndUntrimmedLinesOn)
{
    principal("001 - Banco do Brasil", nullptr, nullptr, nullptr);
    secundarias();
    QList<ContaTitulos> pedidos;
    TFrm_SelecionaContaBancaria::GerarTitulos() = [&pedidos](QWidget *, const ContaTitulos &c, Cadeia &) { pedidos << c; };
    TFrm_SelecionaContaBancaria d(nullptr, m.db(), m.dm.cds_contasreceberparc);
    d.show();
    d.Edit2->setText(QStringLiteral("  NAO RECEBER  "));
    QTest::mouseClick(d.BtnGerarTitulos, Qt::LeftButton);
    // No grid row is clicked here. Switching to the secondary accounts already selects the first
    // row, which is why the second request carries account 4.
    d.RgContaBancaria->button(1)->click();
    QTest::mouseClick(d.BtnGerarTitulos, Qt::LeftButton);
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].conta, 0);
    EXPECT_EQ(pedidos[0].banco, QStringLiteral("001 - Banco do Brasil"));
    // The spaces at both ends are part of the expected value: the line is handed on exactly as
    // typed.
    EXPECT_EQ(pedidos[0].linhas[1], QStringLiteral("  NAO RECEBER  "));
    EXPECT_EQ(pedidos[1].conta, 4);
    EXPECT_EQ(pedidos[1].banco, QStringLiteral("341 - Itau"));

    // An account without a bank text makes nothing.
    QTest::mouseClick(d.DBGCobrancaBancaria->viewport(), Qt::LeftButton, {},
                      d.DBGCobrancaBancaria->visualItemRect(d.DBGCobrancaBancaria->item(1, 0)).center());
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(d.BtnGerarTitulos, Qt::LeftButton);
    // The count still stands at 2 from the earlier clicks, which shows that the handler was not
    // called for account 6.
    EXPECT_EQ(pedidos.size(), 2);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("A conta bancária selecionada não possui banco informado.")));

    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}
