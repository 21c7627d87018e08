/*
 * Runs the termination settlement form from the proposed amounts to the stored entries. The form
 * works out proportional rent and fine, splits the tenant's total and the owner's share into
 * instalments held in cds_LancLoc and cds_lancpro, and writes them to LANCLOC and LANCPRO only
 * when the agreement is applied. Tests insert the contract before opening the form and queue each
 * dialog answer before the click that needs it. One table of cases checks which rent counts when
 * the contract was adjusted around the closing month.
 */
#include "contracts/ciclo/uRescisaoLocacao.h"

#include "LocacaoCicloTeste.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/DbGrid.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace rescisaolocacao_teste {

const QString Geradas = QStringLiteral("Parcelas Geradas com sucesso. Para editá-las:\r\r1 - Duplo clique sobre a parcela desejada.\r2 - "
                                       "Pressione a tecla enter no campo que deseja alterar.");
const QString Lancada =
    QStringLiteral("Multa rescisória lançada com sucesso.\rPara visualizar parcelas abra o cadastro de lançamentos ou gere os recibos.");

// Contract 1 ended on 20/07/2016: rent 900 from day 1 → 600 for 20 days;
// fine 3000 over 30 months, minimum 12 → 2600; fee 10 %.
struct RescisaoLocacao : ::testing::Test, LocacaoCicloTeste
{
    // The argument is the tail of the SQL value list: fine flag, fine amount and minimum months,
    // in that order. The default charges the fine; a test passes 'N' to get a contract that does
    // not.
    std::unique_ptr<TFrm_RescisaoLocacao> abrir(const QString &multa = QStringLiteral("'S', 3000, 12"))
    {
        inserirLocacao(QStringLiteral("LO_DATAFIMLOCACAO, LO_CONTRATORESCINDIDO, LO_RESCISAO_MULTA, LO_RESCISAOVALOR, "
                                      "LO_RESCISAOQTDEMESESMINIMO"),
                       QStringLiteral("'2016-07-20', 'S', ") + multa);
        auto f = std::make_unique<TFrm_RescisaoLocacao>(nullptr, dm);
        f->show();
        QApplication::processEvents();
        return f;
    }
};

} // namespace rescisaolocacao_teste
using namespace rescisaolocacao_teste;

TEST_F(RescisaoLocacao, GeraEditaEAplicaOAcordo)
{
    auto f = abrir();
    EXPECT_FALSE(f->gbCritica->isVisible());
    EXPECT_EQ(f->EdtProporcional->text(), QStringLiteral("600,00"));
    EXPECT_EQ(f->EdtMulta->text(), QStringLiteral("2.600,00"));
    // The owner gets 600 + 2.600 = 3.200 less the 10 % fee of 320, which is 2.880.
    EXPECT_EQ(f->EdtTotalPro->text(), QStringLiteral("2.880,00"));
    EXPECT_EQ(f->EdtMesRef->text(), QStringLiteral("07/16"));

    digitar(f->EdtParcelasLoc, QStringLiteral("3"));
    // The instalment value is recalculated when the focus leaves the count: 3.200 / 3 = 1.066,67.
    f->EdtParcelasPro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->EdtValorParcelaLoc->text(), QStringLiteral("1.066,67"));

    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnGerar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, Geradas);
    ASSERT_EQ(f->cds_LancLoc->recordCount(), 3);
    // The owner's instalment count was left alone, so the whole 2.880 sits in one row.
    ASSERT_EQ(f->cds_lancpro->recordCount(), 1);

    // 2.345,67 + 1.066,66 + 1.066,67 = 4.479 is off by 1.000: refused.
    editarCelula(f->GridLocatario, 0, 5, QStringLiteral("2.345,67"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Valor total dos lançamentos locatários diferente do total esperado.")));
    EXPECT_TRUE(f->isVisible());
    // A refused agreement must leave nothing behind, not even the rows that were right.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from LANCLOC")).toInt(), 0);

    // 1.067,67 puts the sum 1,00 above 3.200: accepted.
    editarCelula(f->GridLocatario, 0, 5, QStringLiteral("1.067,67"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, Lancada);
    EXPECT_FALSE(f->isVisible());
    // The stored sum is 3201 and not the calculated 3200, so the edited cell is what gets written.
    EXPECT_EQ(ler(QStringLiteral("select sum(LL_VALOR) from LANCLOC")).toString(), QStringLiteral("3201"));
    // The owner's entry keeps its own value; the extra 1,00 on the tenant's side does not change
    // it.
    EXPECT_EQ(ler(QStringLiteral("select LP_VALOR from LANCPRO")).toString(), QStringLiteral("2880"));
    // The registry's reactivation finds them, by a match that ignores case.
    const QString multas = QStringLiteral("select count(*) from %1 where %2_LOCACAO = 1 and upper(%2_DESCRICAO) like upper('%Multa rescisória%')");
    EXPECT_EQ(ler(multas.arg(QStringLiteral("LANCLOC"), QStringLiteral("LL"))).toInt(), 3);
    EXPECT_EQ(ler(multas.arg(QStringLiteral("LANCPRO"), QStringLiteral("LP"))).toInt(), 1);
}

// The rent of the closing month (07/16), as the adjustment history tells
// it, gives the proportional rent and, with the minimum of 3 months served,
// the fine; an adjustment after that month has not happened yet for it.
TEST(RescisaoLocacaoReajustada, AluguelEMultaComOAluguelVigenteNoMesDoEncerramento)
{
    struct Reajuste
    {
        // The date decides whether the adjustment counts for the closing month; anterior is the
        // rent before it and novo the rent after it.
        const char *data;
        int anterior, novo;
    };
    const struct
    {
        const char *caso;
        QList<Reajuste> reajustes;
        const char *proporcional;
        const char *multa;
    } casos[] = {
        {"sem reajuste", {}, "600,00", "900,00"},
        {"reajuste depois do mês", {{"2016-08-10", 900, 990}}, "600,00", "900,00"},
        {"dois depois do mês", {{"2016-08-10", 900, 990}, {"2017-08-10", 990, 1100}}, "600,00", "900,00"},
        {"reajuste no mês", {{"2016-07-10", 900, 990}}, "660,00", "990,00"},
        {"antes e depois do mês", {{"2015-08-10", 800, 900}, {"2016-08-10", 900, 990}}, "600,00", "900,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets its own fixture object, so adjustments of one case cannot reach the next;
        // that is why this is a plain TEST.
        LocacaoCicloTeste t;
        int codigo = 0;
        // Ends as the rent after the last adjustment, or 900 when there is none.
        int ultimo = 900;
        for (const Reajuste &r : c.reajustes) {
            t.executar(QStringLiteral("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
                                      "values (%1, 1, '%2', %3, %4)")
                           .arg(++codigo).arg(QLatin1String(r.data)).arg(r.anterior).arg(r.novo));
            ultimo = r.novo;
        }
        t.inserirLocacao(QStringLiteral("LO_DATAFIMLOCACAO, LO_CONTRATORESCINDIDO, LO_RESCISAO_MULTA, LO_RESCISAOVALOR, "
                                        "LO_RESCISAOQTDEMESESMINIMO"),
                         QStringLiteral("'2016-07-20', 'S', 'S', 3000, 3"));
        // The contract carries today's rent, which may be later than the closing month: 1100 in
        // the third case. The form has to go back through REAJUSTE to find 900.
        t.executar(QStringLiteral("update LOCACOES set LO_VALOR = %1").arg(ultimo));
        t.posicionar(1);
        // The form is never shown, so the constructor alone must have filled in the amounts.
        TFrm_RescisaoLocacao f(nullptr, t.dm);
        EXPECT_EQ(f.EdtProporcional->text(), QString::fromLatin1(c.proporcional));
        EXPECT_EQ(f.EdtMulta->text(), QString::fromLatin1(c.multa));
    }
}

TEST_F(RescisaoLocacao, SemParcelasRecusaECancelarPergunta)
{
    // The fine amount is present and only the flag is 'N', so the flag alone is enough to raise
    // the critique.
    auto f = abrir(QStringLiteral("'N', 3000, 12"));
    EXPECT_TRUE(f->gbCritica->isVisible());
    EXPECT_EQ(f->ListaCriticas->item(0)->text(),
              QStringLiteral("Locação não esta selecionada para cobrar multa rescisória ou o valor da multa encontra-se em branco!"));
    const int altura = f->ListaCriticas->maximumHeight();
    // Focus events need an active window; without this the list might not notice that it was
    // entered or left.
    QApplication::setActiveWindow(f.get());
    // A list widget receives its mouse events on the viewport, not on the widget itself.
    QTest::mouseClick(f->ListaCriticas->viewport(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_GT(f->ListaCriticas->maximumHeight(), altura) << "entering the critiques enlarges them";
    QTest::mouseClick(f->EdtMulta, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(f->ListaCriticas->maximumHeight(), altura);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Nenhuma parcela foi gerada. Gere as parcelas antes de aplicar o acordo."));
    EXPECT_TRUE(f->isVisible());

    dialogos.responder(Dialogos::Ok);
    // The critique does not block generation. The instalments created here are what make the next
    // steps ask before closing or generating again.
    QTest::mouseClick(f->BtnGerar, Qt::LeftButton);
    // Cancelar refuses the closing, so the form must still be open for the steps that follow.
    dialogos.responder(Dialogos::Cancelar);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Realmente deseja fechar a tela atual?\r\rOs dados gerados serão perdidos."));
    EXPECT_TRUE(f->isVisible());
    dialogos.responder(Dialogos::Cancelar);
    QTest::mouseClick(f->BtnGerar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Parcelas já geradas. Deseja excluír as parcelas listadas e gerá-las novamente?"));
    // This time the question about losing the generated data is accepted, and the form closes.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(RescisaoLocacao, DiaDeVencimentoForaDaFaixaVolta)
{
    auto f = abrir();
    dialogos.responder(Dialogos::Ok);
    digitar(f->EdtDiaLoc, QStringLiteral("30"));
    // The day is checked when the field loses the focus, so the test moves on to the description.
    f->EdtDescricaoLoc->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, informe um dia entre 1 e 28 para geração das parcelas."));
    // A refused day is replaced by the earlier one, 5, and not left blank.
    EXPECT_EQ(f->EdtDiaLoc->text(), QStringLiteral("5"));
    digitar(f->EdtDiaPro, QStringLiteral("x"));
    f->EdtDescricaoPro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->EdtDiaPro->text(), QStringLiteral("10"));
    // Still only the one message for day 30: the letter in the owner's field is put back to 10
    // silently.
    EXPECT_EQ(dialogos.pedidos().size(), 1);
}
