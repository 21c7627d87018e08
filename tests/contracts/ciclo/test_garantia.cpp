/*
 * Exercises the rent guarantee dialog: its tick box, its period in months and the two ways out of
 * it. Saving writes to the database, while leaving the dialog without saving may keep a change
 * pending in the dataset, so the tests read both places. What leaving does depends on whether the
 * period field has focus.
 */
#include "contracts/ciclo/UCad_LocacoesGarantia.h"

#include "LocacaoCicloTeste.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace garantia_teste {

struct Garantia : ::testing::Test, LocacaoCicloTeste
{
    // As the registry opens it: the box ticked through its property.
    std::unique_ptr<TFrm_Cad_LocacoesGarantia> abrir()
    {
        auto f = std::make_unique<TFrm_Cad_LocacoesGarantia>(nullptr, dm);
        f->setProperty("comGarantia", true);
        f->show();
        QApplication::processEvents();
        return f;
    }
};

} // namespace garantia_teste
using namespace garantia_teste;

TEST_F(Garantia, AbreMarcadaEDesmarcarGravaSemPeriodo)
{
    // The stored flag is N, yet the box opens ticked because the property set in abrir wins.
    inserirLocacao(QStringLiteral("LO_GARANTIA, LO_GARANTIA_PERIODO"), QStringLiteral("'N', 4"));
    auto f = abrir();
    EXPECT_TRUE(f->CBGarantia->isChecked());
    EXPECT_TRUE(f->EdtPeriodo->isEnabled());
    marcar(f->CBGarantia);
    EXPECT_FALSE(f->EdtPeriodo->isEnabled());
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(coluna("LO_GARANTIA").toString(), QStringLiteral("N"));
    // Saving without the guarantee also clears the 4 months stored before.
    EXPECT_TRUE(coluna("LO_GARANTIA_PERIODO").isNull());
}

TEST_F(Garantia, EnterComOFocoNoPeriodoGravaOsMeses)
{
    inserirLocacao(QStringLiteral("LO_GARANTIA"), QStringLiteral("'N'"));
    auto f = abrir();
    digitar(f->EdtPeriodo, QStringLiteral("3"));
    // The caption follows the focus: Cancelar while the period is being edited, Voltar elsewhere.
    EXPECT_EQ(f->BtnCancelar->text(), QStringLiteral("Cancelar"));
    QTest::keyClick(f->EdtPeriodo, Qt::Key_Return);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(coluna("LO_GARANTIA").toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna("LO_GARANTIA_PERIODO").toInt(), 3);
}

TEST_F(Garantia, VoltarComOFocoNoPeriodoDescartaOsMeses)
{
    inserirLocacao(QStringLiteral("LO_GARANTIA, LO_GARANTIA_PERIODO"), QStringLiteral("'S', 2"));
    auto f = abrir();
    digitar(f->EdtPeriodo, QStringLiteral("5"));
    QTest::keyClick(f->EdtPeriodo, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    // Cancelling empties the period instead of restoring the stored 2.
    EXPECT_TRUE(dm.cds_locacoes.field(QStringLiteral("LO_GARANTIA_PERIODO")).isNull());

    // Leaving the edit first keeps the months for the registry's save.
    dm.cds_locacoes.cancel();
    f = abrir();
    digitar(f->EdtPeriodo, QStringLiteral("6"));
    f->CBGarantia->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->BtnCancelar->text(), QStringLiteral("Voltar"));
    QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_GARANTIA_PERIODO")).asInteger(), 6);
    // The 6 months are pending in the dataset; the database still has the old value.
    EXPECT_EQ(coluna("LO_GARANTIA_PERIODO").toInt(), 2);
}
