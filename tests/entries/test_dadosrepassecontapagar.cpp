// The payables dialog used by clicks and keys.
#include "DataModuloTeste.h"
#include "EdicaoGrade.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "entries/ULancRepasseContasPagar.h"
#include "platform/ui/DbGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ContaPagarRepasse;

namespace dadosrepassecontapagar_teste {

// Gives each test a supplier, one entry waiting with LL_CONTAPAGAR at -1 and a credit of 270,
// which splits evenly into two instalments of 135. Dialogs opened by a test are its own locals and
// go before the database and the recorder held here.
class DadosContaPagarTest : public ::testing::Test
{
protected:
    DadosContaPagarTest()
    {
        for (const char *sql : {"insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'ENCANADOR')",
                                "insert into LANCLOC (LL_CODIGO, LL_DESCRICAO, LL_REPASSARPARA, LL_FORNECEDOR, LL_CONTAPAGAR) "
                                "values (1, 'Cano', 'FORNECEDOR', 3, -1)"})
            m.executar(QString::fromLatin1(sql));
        dados.fornecedor = 3;
        dados.nomeFornecedor = QStringLiteral("ENCANADOR");
        dados.descricao = QStringLiteral("Cano");
        dados.totalCredito = Currency::fromInt(270);
        dados.lancamentos = {1};
    }

    // Opens the dialog on the current dados, so a test that changes them must do so before calling
    // this. The instalments are added before the window shows; with 0 the grid stays empty. The
    // wait uses EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<Tfrm_DadosRepasseContaPagar> abrir(int parcelas)
    {
        auto f = std::make_unique<Tfrm_DadosRepasseContaPagar>(nullptr, m.db(), dados);
        for (const Parcela &p : ParcelasDoCredito(dados.totalCredito, parcelas, QDate(2025, 6, 5)))
            f->AdicionarParcela(p);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }

    // Column 2 is the instalment value, the column these tests edit.
    static void editarValor(ds::DbGrid *grade, int linha, const QString &texto) { EditarCelula(grade, linha, 2, texto); }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 5, 20)};
    GravadorDialogos dialogos;
    Dados dados;
};

} // namespace dadosrepassecontapagar_teste
using namespace dadosrepassecontapagar_teste;

TEST_F(DadosContaPagarTest, ConfirmWithMatchingTotalsWritesAndCloses)
{
    auto f = abrir(2);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Velq - Dados Conta a Pagar"));
    // The dialog has to end in a confirm or a cancel, as the entry is already saved and still
    // waits at -1. Hence no close button, and Escape is ignored.
    EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f->LblCodigoFornecedor->text(), QStringLiteral("Código Fornecedor: 3"));
    EXPECT_EQ(f->CbConta->currentText(), QStringLiteral("CAIXA DA IMOBILIÁRIA"));
    EXPECT_EQ(f->LblTotalParcelas->text(), QStringLiteral("270,00"));
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible()) << "no way out but the two buttons";

    // 135 + 135 equals the credit of 270, so no question about the totals comes up and the success
    // message is the only box. The count of one request checks that.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->Panel2, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Salvar)"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Conta a Pagar incluída com sucesso para o fornecedor ENCANADOR!\r\rConta Pagar\r\n"
                                                      "Código: 1\r\nFornecedor: ENCANADOR\r\nQtde Parcelas: 2\r\nValor Total: R$270,00\r\r"
                                                      "Lançamento(s) anterior(es) vinculado(s) com a conta a pagar."));
    EXPECT_FALSE(f->isVisible());
    // The code of the new payable can still be read from the dialog after it has closed.
    EXPECT_EQ(f->ContaPagar(), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select list(CGP_VALOR, ';') from (select CGP_VALOR from CONTASPAGARPARC order by CGP_CONTA, CGP_PARCELA)")).toString(), QStringLiteral("135.00;135.00"));
    EXPECT_EQ(m.ler(QStringLiteral("select LL_CONTAPAGAR from LANCLOC")).toInt(), 1);
}

TEST_F(DadosContaPagarTest, AChangedInstalmentAsksAndNoKeepsTheDialog)
{
    auto f = abrir(2);
    // Raises the first instalment from 135 to 140, so the sum becomes 140 + 135 = 275 against a
    // credit of 270.
    editarValor(f->DBGrid1, 0, QStringLiteral("140,00"));
    editarValor(f->DBGrid1, 0, QStringLiteral("abc"));
    // A text that is no number leaves 140,00: the question shows 275,00.

    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(f->Panel2, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção, valor total das parcelas não confere com o valor total do crédito ao "
                                                      "fornecedor ENCANADOR.\r\rValor Parcelas: R$275,00\rValor a ser lançado: R$270,00\r\r"
                                                      "Deseja prosseguir com o lançamento da conta a pagar mesmo assim?"));
    // Answering no comes before any write: the dialog stays open with the edited values and no
    // payable exists.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CONTASPAGAR")).toInt(), 0);
}

TEST_F(DadosContaPagarTest, RefusalsKeepTheDialogAndCancelUnlinks)
{
    auto vazio = abrir(0);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(vazio->Panel2, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Informe ao menos uma parcela para a conta a pagar."));
    EXPECT_TRUE(vazio->isVisible());
    // Puts the first dialog out of the way, so that the clicks below meet a single open window.
    vazio->hide();

    // Must precede abrir, which hands dados to the dialog.
    dados.fornecedor = 99;  // a supplier the database does not have
    auto f = abrir(1);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->Panel2, Qt::LeftButton);
    // Only the beginning is compared, because the rest is the database's own message. The dialog
    // stays open, so the user can still cancel.
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Não foi possível inserir a conta a pagar.\r\rMensagem nativa: ")));
    EXPECT_TRUE(f->isVisible());

    // Cancelling asks first. No leaves everything as it was; yes unlinks the entry and closes.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(f->Panel3, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(f->Panel3, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção, lançamento efetuado anteriormente perderá o vinculo com o fornecedor ENCANADOR."
                                                      "\r\rDeseja realmente fechar o lançamento da conta a pagar ao fornecedor informado no "
                                                      "lançamento efetuado anteriormente?"));
    EXPECT_FALSE(f->isVisible());
    // The entry started as -1 with FORNECEDOR. After the cancel its payable is null, read here as
    // 0, and it passes to IMOBILIARIA.
    EXPECT_EQ(m.ler(QStringLiteral("select coalesce(LL_CONTAPAGAR, 0) || LL_REPASSARPARA from LANCLOC")).toString(), "0IMOBILIARIA");
}
