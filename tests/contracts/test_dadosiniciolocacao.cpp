// The start data a cloned contract takes, typed in its dialog.
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/forms/RegistroJanelas.h"
#include "contracts/JanelasLocacoes.h"
#include "contracts/UDadosInicioLocacao.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Checks the start data offered for a cloned contract, first as plain defaults computed from a
// date, then in the dialog that shows them. The dialog case fixes the clock, registers the windows
// and has the registry build the form, so these steps must come in that order. Keys and clicks
// then edit the fields, and the result is read from the form's dynamic properties.
TEST(DadosInicioLocacaoTest, DefaultsFollowToday)
{
    struct Caso
    {
        QDate hoje;
        const char *fim;
        const char *mes;
    };
    // The end date is the start plus 364 days, not a calendar year less a day: from 01/01/2024
    // that gives 30/12/2024, because the leap year has 366 days, and from 01/03/2023 it gives
    // 28/02/2024, not the 29th.
    for (const Caso &c : {Caso{{2017, 3, 15}, "14/03/2018", "03/17"}, Caso{{2024, 1, 1}, "30/12/2024", "01/24"},
                          Caso{{2023, 3, 1}, "28/02/2024", "03/23"}}) {
        const DadosInicioLocacao d = DadosInicioPadrao(c.hoje);
        const QString hoje = c.hoje.toString(QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(d.inicioLocacao, hoje);
        EXPECT_EQ(d.inicioContrato, hoje);
        EXPECT_EQ(d.fimContrato, c.fim);
        EXPECT_EQ(d.mesInicioCobranca, c.mes);
        EXPECT_EQ(d.diaBase, "01");
    }
}

TEST(DadosInicioLocacaoTest, TypingAndLeavingAsTheWizardReadsIt)
{
    // Must exist before the form is built, since the expected defaults are those of this date.
    RelogioTeste relogio(QDate(2017, 3, 15));
    RegistrarJanelasLocacoes(RegistroJanelas::Principal(), {});
    std::unique_ptr<QWidget> criada(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_DadosLocacao"))(nullptr));
    auto &j = dynamic_cast<TFrm_DadosLocacao &>(*criada);
    j.show();
    // Typing, Tab and the focus check below depend on the window being active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    EXPECT_EQ(j.EdtDataInicioLocacao->text(), "15/03/2017");
    EXPECT_EQ(j.EdtDataInicioContrato->text(), "15/03/2017");
    EXPECT_EQ(j.EdtDataFimContrato->text(), "14/03/2018");
    EXPECT_FALSE(j.EdtDataFimLocacao->isEnabled());
    EXPECT_TRUE(j.EdtDataFimLocacao->text().isEmpty());

    GravadorDialogos dialogos;
    j.EdtMesInicioCobranca->setFocus();
    j.EdtMesInicioCobranca->selectAll();
    // The selected default is replaced, so a lone month digit is left in the field; leaving it
    // pads the month and adds the year.
    QTest::keyClicks(j.EdtMesInicioCobranca, QStringLiteral("5"));
    QTest::keyClick(j.EdtMesInicioCobranca, Qt::Key_Tab);
    EXPECT_EQ(j.EdtMesInicioCobranca->text(), "05/17");

    j.EdtDiaBase->setFocus();
    j.EdtDiaBase->selectAll();
    QTest::keyClicks(j.EdtDiaBase, QStringLiteral("29"));
    // The answer is set up before Tab, because leaving the field raises the message within that
    // key press.
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(j.EdtDiaBase, Qt::Key_Tab);
    // Comparing the whole list also proves that completing the month above raised no message.
    ASSERT_EQ(dialogos.textos(), QStringList{"Dia Base informado inválido! Por favor informe um dia entre 01 e 28."});
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(QApplication::focusWidget(), j.EdtDiaBase);

    // Only valid texts reach the clone.
    j.EdtDiaBase->setText(QStringLiteral("10"));
    // February has no 31st, so the end date is missing from the map below while the four other
    // values are passed on.
    j.EdtDataFimContrato->setText(QStringLiteral("31/02/2018"));
    QTest::mouseClick(j.BtnContinuar, Qt::LeftButton);
    EXPECT_FALSE(j.property("sair").toBool());
    EXPECT_EQ(j.property("valoresClone").toMap(),
              (QVariantMap{{"LO_DATAINICIOLOCACAO", "15/03/2017"}, {"LO_DATAINICIOCONTR", "15/03/2017"}, {"LO_INICIOCOBRANCA", "05/17"},
                           {"LO_DIABASE", "10"}}));

    // The same window now takes the other way out: BtnContinuar left "sair" false, BtnSair makes
    // Sair() true.
    j.show();
    QTest::mouseClick(j.BtnSair, Qt::LeftButton);
    EXPECT_TRUE(j.Sair());
    EXPECT_EQ(j.BtnContinuar->property("tag").toInt(), 1);
}
