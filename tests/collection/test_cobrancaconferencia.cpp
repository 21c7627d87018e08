// The title conference on a real database: which titles are pending by
// either document form, receivables never, and settling all of them.
#include "Captura.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "QuitacaoTitulosTeste.h"
#include "RelogioTeste.h"
#include "collection/AcoesCobranca.h"
#include "collection/UCobrancaConferencia.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace cobrancaconferencia_teste {

// Seeds a test database with five titles and drives the conference window over them, from its
// first list until it is closed. The constructor writes one finished receipt and then the titles;
// the test opens the window modally, and its checks run in a callback while that window is open.
// linhas turns the window's titles into one text each, so that a whole list is compared at once.
// The clock and the dialog recorder are members, so both exist before the constructor body writes
// anything.
class CobrancaConferenciaTest : public ::testing::Test
{
protected:
    CobrancaConferenciaTest()
    {
        PrepararContasQuitacao(m);
        // The rent of rental 2 for 07/25 settled at the counter in receipt 7.
        m.executar(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (7, 2, '07/25')"));
        m.executar(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO, DRL_MESREF, DRL_VALOR) values (7, 1, 2, 'A', '07/25', 1000)"));
        // Receipt 7 was inserted by hand, without the sequence. Moving the sequence to 7 lets the
        // two settlements below take 8 and 9.
        m.executar(QStringLiteral("alter sequence SEQ_RECIBLOC restart with 7"));
        InserirTituloPago(m, 0, "1", "00001.0725", {{}});
        InserirTituloPago(m, 0, "2", "00002.0725", {{.locacao = 2}});
        // The older document form has no point: 00030725 is rental 3 with 07/25, where rental 1
        // has 00001.0725.
        InserirTituloPago(m, 0, "3", "00030725", {{.locacao = 3}});
        InserirTituloPago(m, 0, "4", "", {{.tipo = "C"}}, "LIQUIDADO", "250.00", "CONTA REC");
        // Still ATIVO, so it stays out of the pending list and appears when all titles are shown.
        InserirTituloPago(m, 0, "5", "00001.0825", {{.mes = "08/25"}}, "ATIVO");
    }
    static QStringList linhas(const TFrm_CobrancaConferencia &j)
    {
        QStringList l;
        for (const TituloConferencia &t : j.Titulos())
            l << QStringLiteral("%1 %2 %3/%4").arg(t.chave.nossoNumero, t.situacao).arg(t.recibo).arg(t.codigoRecibo);
        return l;
    }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 7, 12)};
    GravadorDialogos dialogos;
};

TEST_F(CobrancaConferenciaTest, PendingRentTitlesAreListedAndSettledAll)
{
    InstalarAcoesTitulos([this] { return m.db(); });
    // The callback sets this flag. Without the check at the end, a window that never opened would
    // skip the expectations and still pass.
    bool executou = false;
    EsperaModal<TFrm_CobrancaConferencia> espera([&](TFrm_CobrancaConferencia &j) {
        executou = true;
        capturar(j, "conferencia_pendentes");
        // Paid today, liquidated, without receipt: the five-digit and the older form; not the receivable.
        EXPECT_EQ(linhas(j), (QStringList{QStringLiteral("1 LIQUIDADO 0/0"), QStringLiteral("3 LIQUIDADO 0/0")}));
        EXPECT_EQ(j.LblReg->text(), QStringLiteral("2 registros listados"));
        EXPECT_TRUE(j.BtnQuitar->isEnabled());
        EXPECT_EQ(j.PnlNaoQuitado->text(), QStringLiteral("Título Liquidado, porém o recibo não foi quitado, proceda a quitação do recibo."));

        // The reply is set before the click, because the message is shown while the click is being
        // handled.
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnQuitarTodos, Qt::LeftButton);
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Quitação processada com sucesso.")});
        EXPECT_EQ(j.LblReg->text(), QStringLiteral("Nenhum registro listado"));
        EXPECT_FALSE(j.BtnQuitar->isEnabled());
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnQuitarTodos, Qt::LeftButton);
        EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Não foi encontrado nenhum título com pendência de quitação."));

        // Every title: the receipts each one has now; the receivable has none and is never pending.
        j.CBExibir->setCurrentIndex(0);
        QTest::mouseClick(j.BtnPesquisa, Qt::LeftButton);
        // The receipt found comes before the slash and codigoRecibo after it. Titles settled here
        // have both (8/8, 9/9); title 2 shows 7/0, since its receipt was made outside this window.
        EXPECT_EQ(linhas(j), (QStringList{QStringLiteral("1 LIQUIDADO 8/8"), QStringLiteral("2 LIQUIDADO 7/0"), QStringLiteral("3 LIQUIDADO 9/9"),
                                          QStringLiteral("4 LIQUIDADO 0/0"), QStringLiteral("5 ATIVO 0/0")}));
        // Rows count from zero: row 3 is title 4, the receivable, and row 1 is title 2.
        j.GridLista->setCurrentCell(3, 0);
        EXPECT_FALSE(j.BtnQuitar->isEnabled());
        j.GridLista->setCurrentCell(1, 0);
        EXPECT_TRUE(j.PnlNaoQuitado->isHidden());
        EXPECT_TRUE(j.LblRecibo->text().startsWith(QStringLiteral("Recibo: 7 ")));
        capturar(j, "conferencia_recibo");

        // A date that is no date keeps the list.
        dialogos.responder(Dialogos::Ok);
        j.EdtDataFim->clear();
        QTest::keyClick(j.EdtDataFim, Qt::Key_Return);
        EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Data Inválida, por favor, verifique os campos e informe-os corretamente."));
        EXPECT_EQ(j.Titulos().size(), 5);
        QTest::mouseClick(j.BtnFechar, Qt::LeftButton);
    });
    AcoesDosTitulos().conferencia(nullptr);
    EXPECT_TRUE(executou);
    // Receipt 7 plus the new 8 and 9; the second click on the settle-all button added none.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), 3);
}

} // namespace cobrancaconferencia_teste
