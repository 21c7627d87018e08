// The special client filter dialog, used through keys and clicks.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "clients/UFiltroClientesEspecial.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace filtroclientesespecial_teste {

// Shows the dialog over a test database that holds two client groups, then works it the way a user
// would, with typed text, keys and mouse clicks. Each test changes widgets first, applies or
// closes the dialog, and then reads back the outcome: the recorded messages, the cancel flag, or
// the SQL and its description in words. The members build on one another, since the search module
// takes its data module from m, so their declaration order matters.
class FiltroClientesEspecialTest : public ::testing::Test
{
protected:
    FiltroClientesEspecialTest()
    {
        m.executar(QStringLiteral("insert into GRUPCLI (GC_CODIGO, GC_DESCRICAO) values (3, 'INVESTIDORES')"));
        m.executar(QStringLiteral("insert into GRUPCLI (GC_CODIGO, GC_DESCRICAO) values (12, 'VIP DO CENTRO')"));
        filtro.show();
        QApplication::setActiveWindow(&filtro);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&filtro));
    }

    void digitar(QLineEdit *edit, const QString &texto)
    {
        QApplication::setActiveWindow(&filtro);
        edit->setFocus();
        // Selecting the old content makes the typed keys replace it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }
    // The click lands 6 pixels from the left edge, at mid height. A check box or radio button can
    // be wider than its clickable part, so a click at its centre could miss it.
    void clicar(QAbstractButton *botao) { QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(6, botao->height() / 2)); }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    TFrm_FiltroClientesEspecial filtro{nullptr};
};

} // namespace filtroclientesespecial_teste
using namespace filtroclientesespecial_teste;

TEST_F(FiltroClientesEspecialTest, VazioAvisaEEscCancela)
{
    EXPECT_EQ(filtro.windowTitle(), QStringLiteral("Filtro de Clientes"));
    EXPECT_EQ(filtro.PageControl1->tabText(0), QStringLiteral("Cadastro"));
    EXPECT_TRUE(filtro.RGTipo[CriteriosClientes::Todos]->isChecked());
    GravadorDialogos dialogos;
    // The answer is set before the key press, because the message comes up while that key is being
    // handled.
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(filtro.EdtCodClienteI, Qt::Key_Return);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, informe algum campo antes de aplicar o filtro."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Campos do Filtro)"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Informacao);
    EXPECT_TRUE(filtro.isVisible());
    EXPECT_FALSE(filtro.GetCancelado());

    dialogos.responder(Dialogos::Nao);
    clicar(filtro.BtnInstrucao);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja abrir a tela de instruções de uso do Filtrar Vermelho?"));

    QTest::keyClick(&filtro, Qt::Key_Escape);
    EXPECT_FALSE(filtro.isVisible());
    EXPECT_TRUE(filtro.GetCancelado());
}

TEST_F(FiltroClientesEspecialTest, PrimeiroCodigoPreencheOUltimoEGrupoMostraONome)
{
    clicar(filtro.RGTipo[CriteriosClientes::Locatario]);
    digitar(filtro.EdtCodClienteI, QStringLiteral("15"));
    // Tab moves the focus away, and leaving the first code fills the last one, so a single code
    // becomes the range 15 to 15.
    QTest::keyClick(filtro.EdtCodClienteI, Qt::Key_Tab);
    EXPECT_EQ(filtro.EdtCodClienteF->text(), QStringLiteral("15"));
    digitar(filtro.EdtCodGrupo, QStringLiteral("12"));
    // Leaving the group code looks up its description: 12 finds the row the fixture inserted.
    QTest::keyClick(filtro.EdtCodGrupo, Qt::Key_Tab);
    EXPECT_EQ(filtro.EdtGrupo->text(), QStringLiteral("VIP DO CENTRO"));
    clicar(filtro.CBJuridica);

    QTest::keyClick(filtro.CBCarteira, Qt::Key_Return);
    EXPECT_EQ(filtro.result(), QDialog::Accepted);
    EXPECT_FALSE(filtro.GetCancelado());
    // The criteria are joined in a fixed order: type, code range, group, payment type. After the
    // click on CBJuridica, only 'C' and 'B' remain in the last one. The comparison is exact, down
    // to the trailing space.
    EXPECT_EQ(filtro.GetFiltroSQL(), QStringLiteral("CL_LOCATARIO = 'S' AND (CL_CODIGO >= 15 AND CL_CODIGO <= 15) AND CG_GRUPO = 12 "
                                                     "AND (CL_TIPOPGTO = 'C' OR CL_TIPOPGTO = 'B' ) "));
    EXPECT_EQ(filtro.GetDescricaoFiltro(), QStringLiteral("Cliente Locatário e Código Cliente maior que 15 e Código Cliente menor que 15 "
                                                          "e Grupo igual a 12 e Tipo Cobrança Carteira ou Tipo Cobrança Bancária"));
}

TEST_F(FiltroClientesEspecialTest, DataInvalidaRecusadaComMensagem)
{
    // Only digits are typed and the field supplies the slashes, so 30022024 reads 30/02/2024. That
    // day does not exist even in a leap year, while the end date is valid, so one message is
    // expected.
    digitar(filtro.EdtDataCadastroI, QStringLiteral("30022024"));
    digitar(filtro.EdtDataCadastroF, QStringLiteral("01032024"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    clicar(filtro.BtnAplicar);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Data inválida, proceda a correção.\r\nData Cadastro: 30/02/2024"));
    EXPECT_TRUE(filtro.isVisible());
    // A refused date must leave no SQL behind.
    EXPECT_TRUE(filtro.GetFiltroSQL().isEmpty());
}

TEST_F(FiltroClientesEspecialTest, ConsultaDeGruposPelaTeclaEPeloEnterNaDescricao)
{
    QString titulo;
    // The search window is modal and blocks inside the key press below, so its handling is
    // scheduled beforehand. The timer has to fire in that window's own event loop: any earlier,
    // there would be no modal widget to find.
    QTimer::singleShot(0, [&titulo] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        ASSERT_NE(consulta, nullptr);
        titulo = consulta->windowTitle();
        consulta->BtnSelecionar->click();
    });
    digitar(filtro.EdtGrupo, QStringLiteral("vip"));
    QTest::keyClick(filtro.EdtGrupo, Qt::Key_Return);
    EXPECT_EQ(titulo, QStringLiteral("GRUPOS DE CLIENTES - Consulta"));
    EXPECT_EQ(filtro.EdtCodGrupo->text(), QStringLiteral("12")) << "the typed description was searched at once";
    EXPECT_EQ(filtro.EdtGrupo->text(), QStringLiteral("VIP DO CENTRO"));
    EXPECT_TRUE(filtro.isVisible()) << "Enter in the description does not apply";
    EXPECT_FALSE(DMSearch->cds_gruposclientes->isActive());

    // Cleared so that the title from the first search cannot satisfy the second check.
    titulo.clear();
    QTimer::singleShot(0, [&titulo] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        ASSERT_NE(consulta, nullptr);
        titulo = consulta->windowTitle();
        // Closing the search without choosing must keep the group already in the field.
        consulta->reject();
    });
    QTest::keyClick(filtro.EdtCodGrupo, Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("GRUPOS DE CLIENTES - Consulta"));
    EXPECT_EQ(filtro.EdtCodGrupo->text(), QStringLiteral("12"));
}
