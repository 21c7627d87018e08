// The financial posting dialog by keys and clicks on a real database: the
// book choice, the look-ups, the one line it posts through the ledger, and
// what it refuses.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "finance/books/ULancaCaixaouCC.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace lancacaixaoucc_teste {

// Each test gets a fresh fixture, so sequence numbers and row lists start from empty books. The
// tests drive the dialog that abrir() shows, queue answers in the dialog recorder before the
// action that asks, and read the stored rows back through linhas().
class LancaCaixaouCCTest : public ::testing::Test
{
protected:
    LancaCaixaouCCTest()
    {
        // Both accounts carry the default flag and differ in CC_GERARCOBRANCA. Picking account 7
        // therefore proves that the look-up passes over account 1, which has the lower code but is
        // used for collection.
        for (const char *sql : {"insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (2, 'ALUGUÉIS')",
                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (1, 'S', 'S')",
                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_COBRANCACODIGOBANCO, "
                                "CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, "
                                "CC_RAZAOIMOB) values (7, 'N', 'S', '341', '0101', '5', '88', '9', 'IMOB')"})
            m.executar(QString::fromUtf8(sql));
    }

    // A receivable's settlement as its screen hands it over.
    static PedidoLancamento recebimento()
    {
        // The date lies four days before the fixture's clock, so a test can tell the caller's day
        // (10/03) from today (14/03). The value is in cents: 123456 shows as 1.234,56.
        PedidoLancamento p;
        p.tipo = QStringLiteral("ENTRADA");
        p.valor = Currency::fromCents(123456);
        p.data = QDate(2025, 3, 10);
        p.documento = QStringLiteral("CR 15-Parc 2");
        p.historico = QStringLiteral("Recebimento de conta MARIA");
        p.centroDeCustos = 2;
        p.origem = QStringLiteral("R");
        p.codigoOrigem = 15;
        return p;
    }

    // Replaces the dialog of an earlier call, so a reference returned before is dead afterwards.
    // The request is filled in before the window is shown.
    TFrm_LancaCaixaouCC &abrir(const PedidoLancamento &p = recebimento())
    {
        dialogo = std::make_unique<TFrm_LancaCaixaouCC>(nullptr, m.db());
        dialogo->Preencher(p);
        dialogo->show();
        // Focus and key events need an active window; without this wait digitar() could type into
        // nothing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
        return *dialogo;
    }

    // Selecting everything first makes the typed text replace the old one. The closing Tab moves
    // the focus away, so whatever the field does on being left, such as the account look-up, has
    // run on return.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // Joins one expression per row with semicolons, in the order of that expression. An empty
    // table gives a null list and so an empty string. A single null column makes the whole
    // concatenation null and list() skips it, so columns that may be null need a coalesce.
    QString linhas(const char *tabela, const char *colunas) const
    {
        return m.ler(QStringLiteral("select list(T, ';') from (select %1 as T from %2 order by 1)").arg(QLatin1String(colunas), QLatin1String(tabela))).toString();
    }

    // Declaration order matters: the search module is built on this one, and the dialog, declared
    // last, is destroyed first, while the database it uses is still there.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 14)};
    GravadorDialogos dialogos;
    std::unique_ptr<TFrm_LancaCaixaouCC> dialogo;
};

} // namespace lancacaixaoucc_teste
using namespace lancacaixaoucc_teste;

TEST_F(LancaCaixaouCCTest, ACashPostingStoresOneLineWithTheCallersCostCentreAndCloses)
{
    TFrm_LancaCaixaouCC &d = abrir();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("LANÇAMENTO FINANCEIRO"));
    EXPECT_TRUE(d.RbCaixa->isChecked());
    EXPECT_EQ(d.EdtData->text(), QStringLiteral("10/03/2025")) << "the caller's date: Caixa was already chosen";
    EXPECT_EQ(d.EdtValor->text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(d.EdtCodCentro->text(), QStringLiteral("2"));
    EXPECT_EQ(d.EdtCentro->text(), QStringLiteral("ALUGUÉIS"));
    EXPECT_FALSE(d.edtContaBancaria->isEnabled());

    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    // Only a close without a posting asks for confirmation, so a recorded dialog here would mean
    // the result was not yet marked as posted.
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "closed as posted, without the question";
    EXPECT_TRUE(d.Resultado().lancado);
    EXPECT_EQ(d.Resultado().data, QDate(2025, 3, 10));
    EXPECT_EQ(d.Resultado().sequencia, 1);
    // ENTRADA is stored as E, and origin R with code 15 reads as R15. The dash stands for a null
    // CX_AGENCIA.
    EXPECT_EQ(linhas("CAIXA", "CX_DATA || ' ' || CX_SEQ || ' ' || CX_TIPO || ' ' || CX_VALOR || ' ' || CX_DOCUMENTO || ' ' || CX_HISTORICO || ' ' "
                              "|| CX_RECLOCPRO || CX_CODIGO || ' ' || CX_CENTRODECUSTOS || ' ' || coalesce(CX_AGENCIA, '-')"),
              QStringLiteral("2025-03-10 1 E 1234.56 CR 15-Parc 2 Recebimento de conta MARIA R15 2 -"));
}

TEST_F(LancaCaixaouCCTest, TheBookChoiceMovesDateCostCentreAndAccount)
{
    TFrm_LancaCaixaouCC &d = abrir();
    QTest::keyClick(d.RbContaCorrente, Qt::Key_Space);
    EXPECT_EQ(d.EdtData->text(), QStringLiteral("10/03/2025")) << "kept";
    // The cost centre belongs to the cash book only: it is emptied here and comes back as 2 when
    // Caixa is chosen again.
    EXPECT_TRUE(d.EdtCodCentro->text().isEmpty());
    EXPECT_FALSE(d.EdtCentro->isVisible());
    EXPECT_TRUE(d.edtContaBancaria->isEnabled());
    EXPECT_EQ(d.edtContaBancaria->text(), QStringLiteral("7")) << "the default bank account, not the collection one";
    EXPECT_EQ(d.edtConta->text(), QStringLiteral("341 0101-5 88-9  IMOB"));

    QTest::keyClick(d.RbCaixa, Qt::Key_Space);
    EXPECT_EQ(d.EdtData->text(), QStringLiteral("14/03/2025")) << "today";
    EXPECT_EQ(d.EdtCodCentro->text(), QStringLiteral("2"));
    EXPECT_FALSE(d.edtContaBancaria->isEnabled());
    // A date that is neither the caller's nor today's, so a reset by the second choice of Caixa
    // would show.
    digitar(d.EdtData, QStringLiteral("01032025"));
    QTest::keyClick(d.RbCaixa, Qt::Key_Space);
    EXPECT_EQ(d.EdtData->text(), QStringLiteral("01/03/2025")) << "Caixa chosen again moves nothing";

    // An unknown code, or a collection account's: the message, the code cleared.
    QTest::keyClick(d.RbContaCorrente, Qt::Key_Space);
    // Code 99 does not exist, while 1 exists but is the collection account; both must end in the
    // same message.
    for (const char *codigo : {"99", "1"}) {
        SCOPED_TRACE(codigo);
        dialogos.responder(Dialogos::Ok);
        digitar(d.edtContaBancaria, QString::fromLatin1(codigo));
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não existe nenhuma conta bancária informada com este código!"));
        EXPECT_TRUE(d.edtContaBancaria->text().isEmpty());
        EXPECT_TRUE(d.edtConta->text().isEmpty());
    }
    digitar(d.edtContaBancaria, QStringLiteral("7"));
    EXPECT_EQ(d.edtConta->text(), QStringLiteral("341 0101-5 88-9  IMOB"));
    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    // The date typed under Caixa survived the change of book, and the line went to the bank book
    // alone.
    EXPECT_EQ(linhas("CONTACORRENTE", "CC_DATA || ' ' || CC_COBRANCA || ' ' || CC_RECLOCPRO || CC_CODIGO"), QStringLiteral("2025-03-01 7 R15"));
    EXPECT_EQ(linhas("CAIXA", "CX_SEQ"), QString());
}

TEST_F(LancaCaixaouCCTest, ARefusedPostingSaysWhyWritesNothingAndStaysOpen)
{
    const struct
    {
        const char *caso;
        // Brings about the refusal through the dialog's fields or through the database itself.
        std::function<void(TFrm_LancaCaixaouCC &, DataModuloTeste &)> preparar;
        const char *mensagem;
    } casos[] = {
        {"an empty date", [](TFrm_LancaCaixaouCC &d, DataModuloTeste &) { d.EdtData->clear(); }, "Data inválida, proceda a correção."},
        {"a day the month lacks", [](TFrm_LancaCaixaouCC &d, DataModuloTeste &) { d.EdtData->setText(QStringLiteral("31/02/2025")); },
         "Data inválida, proceda a correção."},
        {"a bank posting without account",
         [](TFrm_LancaCaixaouCC &d, DataModuloTeste &) {
             // Choosing the bank book fills in default account 7, so the fields must be cleared
             // after the click, not before.
             d.RbContaCorrente->click();
             d.edtContaBancaria->clear();
             d.edtConta->clear();
         },
         "Informe a conta bancária do lançamento."},
        {"a line the database refuses",
         [](TFrm_LancaCaixaouCC &, DataModuloTeste &m) {
             // The trigger stays in the database for the rest of the test, so this case has to
             // come last: any later cash posting would fail on it too.
             m.executar(QStringLiteral("create exception E_CAIXA_FECHADO 'caixa fechado'"));
             m.executar(QStringLiteral("create trigger T_CAIXA_FECHADO for CAIXA before insert as begin exception E_CAIXA_FECHADO; end"));
         },
         "caixa fechado"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TFrm_LancaCaixaouCC &d = abrir();
        c.preparar(d, m);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        ASSERT_FALSE(dialogos.pedidos().isEmpty());
        // Compared by containment, since a database error may carry more text around the
        // exception's own.
        EXPECT_TRUE(dialogos.ultimo().texto.contains(QString::fromUtf8(c.mensagem))) << dialogos.ultimo().texto.toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Resultado().lancado);
        EXPECT_EQ(linhas("CAIXA", "CX_SEQ") + linhas("CONTACORRENTE", "CC_SEQ"), QString());
        // Without this, the check for a recorded dialog could pass on the previous case's message.
        dialogos.limpar();
    }
}

TEST_F(LancaCaixaouCCTest, ClosingUnpostedAsksFirst)
{
    TFrm_LancaCaixaouCC &d = abrir();
    // Answering no must leave the window open; the same question then comes from the cancel button
    // and is answered yes.
    dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção, ao fechar esta tela sem movimentação no caixa e na conta corrente, não constará "
                                                      "nenhuma movimentação financeira.\r\nDeseja realmente prosseguir?"));
    EXPECT_TRUE(d.isVisible());
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.Resultado().lancado);
    EXPECT_EQ(linhas("CAIXA", "CX_SEQ"), QString());
}

TEST_F(LancaCaixaouCCTest, TheSilentPathPostsOneLineOrReturnsItsRefusal)
{
    // Takes sequence 1 of the clock's day, so the undated posting below must land on the same day
    // as number 2.
    m.executar(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-03-14', 1, 'E', 5)"));
    PedidoLancamento estorno = recebimento();
    estorno.tipo = QStringLiteral("SAÍDA");
    estorno.data = QDate();
    estorno.centroDeCustos.reset();
    const ResultadoLancamento r = TFrm_LancaCaixaouCC::Executar(nullptr, m.db(), estorno, false);
    EXPECT_TRUE(r.lancado);
    EXPECT_EQ(r.data, QDate(2025, 3, 14)) << "no date: today";
    EXPECT_EQ(r.sequencia, 2);
    // SAÍDA is stored as S, and both rows have a null cost centre: the first never set one, and
    // the request's was reset.
    EXPECT_EQ(linhas("CAIXA", "CX_SEQ || CX_TIPO || coalesce(CX_CENTRODECUSTOS, '-')"), QStringLiteral("1E-;2S-"));

    estorno.contaCorrente = true;
    // With no default account left, the bank posting has nothing to fall back on. The refusal
    // comes back in the result instead of a message box.
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_CONTAPADRAO = 'N'"));
    const ResultadoLancamento recusado = TFrm_LancaCaixaouCC::Executar(nullptr, m.db(), estorno, false);
    EXPECT_FALSE(recusado.lancado);
    EXPECT_EQ(recusado.recusa, QStringLiteral("Informe a conta bancária do lançamento."));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(linhas("CONTACORRENTE", "CC_SEQ"), QString());
}
