/*
 * Drives the contract termination fine form through its widgets against a test database and checks
 * both the screen and the stored row. Each test inserts a contract first and only then opens the
 * form, which works on the shared dm. Edits put the dataset in edit state; applying writes them
 * and closes the form, while cancelling or Escape drops them.
 */
#include "contracts/ciclo/uMultaRescisoria.h"

#include "LocacaoCicloTeste.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace multarescisoria_teste {

struct MultaRescisoria : ::testing::Test, LocacaoCicloTeste
{
    // Needs a contract already inserted. Events are processed after show() so that the tests can
    // read widget states at once.
    std::unique_ptr<TFrm_MultaRescisoria> abrir()
    {
        auto f = std::make_unique<TFrm_MultaRescisoria>(nullptr, dm);
        f->show();
        QApplication::processEvents();
        return f;
    }
};

} // namespace multarescisoria_teste
using namespace multarescisoria_teste;

TEST_F(MultaRescisoria, AplicarSoDepoisDeUmaAlteracaoEGrava)
{
    inserirLocacao(QStringLiteral("LO_RESCISAO_MULTA, LO_RESCISAOVALOR, LO_RESCISAOQTDEMESESMINIMO"), QStringLiteral("'S', 2700, 15"));
    auto f = abrir();
    EXPECT_FALSE(f->BtnGravar->isEnabled());
    EXPECT_EQ(f->BtnCancelar->text(), QStringLiteral("Voltar"));
    EXPECT_TRUE(f->Painel->isEnabled());

    // The first edit enables BtnGravar and turns the other button from Voltar into Cancelar.
    digitar(f->EdtValor, QStringLiteral("3.000,00"));
    EXPECT_TRUE(f->BtnGravar->isEnabled());
    EXPECT_EQ(f->BtnCancelar->text(), QStringLiteral("Cancelar"));
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(coluna("LO_RESCISAOVALOR").toString(), QStringLiteral("3000"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(MultaRescisoria, DesmarcarApagaOPainelECancelarDesfaz)
{
    inserirLocacao(QStringLiteral("LO_RESCISAO_MULTA, LO_RESCISAOVALOR"), QStringLiteral("'S', 2700"));
    auto f = abrir();
    // The box starts ticked because the row holds 'S', so this click clears it.
    marcar(f->DBCheckBox1);
    EXPECT_FALSE(f->Painel->isEnabled());
    EXPECT_EQ(f->Painel->palette().color(QPalette::Window), QColor(248, 244, 192));
    EXPECT_EQ(f->BtnCancelar->text(), QStringLiteral("Cancelar"));
    QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(dm.cds_locacoes.state(), ds::DataSetState::Browse);
    EXPECT_EQ(coluna("LO_RESCISAO_MULTA").toString(), QStringLiteral("S"));

    // The new form is built and shown before the assignment destroys the old one; both use the
    // same dm.
    f = abrir();
    marcar(f->DBCheckBox1);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_RESCISAO_MULTA")).asString(), QStringLiteral("S"));
}

TEST_F(MultaRescisoria, MinimoNaoNumericoTomaMetadeDoPrazo)
{
    struct Caso
    {
        const char *prazo;
        const char *esperado;
    };
    int codigo = 1;
    // Half the term is cut to a whole number: 30 gives 15 and 25 gives 12. Without a term the form
    // falls back to 3. The string null goes unquoted into the update, so it becomes an SQL null.
    for (const Caso &c : {Caso{"30", "15"}, Caso{"25", "12"}, Caso{"null", "3"}}) {
        inserirLocacao(QStringLiteral("LO_RESCISAO_MULTA"), QStringLiteral("'S'"), codigo);
        executar(QStringLiteral("update LOCACOES set LO_QTDMESESCONTRATO = %1 where LO_CODIGO = %2").arg(QString::fromLatin1(c.prazo)).arg(codigo));
        posicionar(codigo);
        auto f = abrir();
        // The minimum was never filled in, and entering and then leaving the field triggers the
        // replacement.
        f->DBEdit1->setFocus();
        QApplication::processEvents();
        f->EdtValor->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->DBEdit1->text(), QString::fromLatin1(c.esperado)) << c.prazo;
        QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
        EXPECT_EQ(coluna("LO_RESCISAOQTDEMESESMINIMO", codigo).toString(), QString::fromLatin1(c.esperado));
        ++codigo;
    }
}

TEST_F(MultaRescisoria, GravacaoRecusadaMostraOErroEFicaAberta)
{
    inserirLocacao(QStringLiteral("LO_RESCISAO_MULTA"), QStringLiteral("'S'"));
    executar(QStringLiteral("create exception E_TESTE 'recusada pelo teste'"));
    // The trigger refuses every update of LOCACOES, so the write fails in the database and not in
    // the form's own checks.
    executar(QStringLiteral("create trigger T_RECUSA for LOCACOES before update as begin exception E_TESTE; end"));
    auto f = abrir();
    digitar(f->EdtValor, QStringLiteral("100,00"));
    // The answer is set up before the click, because the error dialog opens while the click is
    // still running.
    dialogos.aceitarTodos();
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    // The dataset stays in edit state, so the typed value is not lost and the user can try again
    // or cancel.
    EXPECT_EQ(dm.cds_locacoes.state(), ds::DataSetState::Edit);
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("recusada pelo teste"))) << dialogos.ultimo().texto.toStdString();
}
