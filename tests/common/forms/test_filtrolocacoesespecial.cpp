// The special contract filter dialog, used through keys and clicks.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/forms/UCon_Pai.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace filtrolocacoesespecial_teste {

using C = CriteriosLocacoes;

// Puts two agencies in the test database and shows the filter dialog, active and ready for keys.
// The members are built in the order m, busca, filtro and destroyed in reverse, so the dialog goes
// away while the look-up datasets and the database are still there.
class FiltroLocacoesEspecialTest : public ::testing::Test
{
protected:
    FiltroLocacoesEspecialTest()
    {
        m.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'AGÊNCIA CENTRO')"));
        // The doubled quote is SQL's way of writing one, so the stored name is O'BRIEN IMÓVEIS. It
        // is there to show that a quote typed by the user does not break a search.
        m.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME) values (2, 'O''BRIEN IMÓVEIS')"));
        filtro.show();
        QApplication::setActiveWindow(&filtro);
        // An EXPECT and not an ASSERT, because a constructor cannot use the fatal form, which
        // returns from the function.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&filtro));
    }

    // Types over what the edit holds: the old text is selected first, so the first key replaces
    // it. An edit already filled, such as EdtCodigoFim, ends up with the new text alone.
    void digitar(QLineEdit *edit, const QString &texto)
    {
        QApplication::setActiveWindow(&filtro);  // again after a look-up closed
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }
    // Leaves the edit as the user does, with Tab.
    void sair(QLineEdit *edit) { QTest::keyClick(edit, Qt::Key_Tab); }
    // Clicks near the left edge, where the check mark is drawn. The centre of a wide box can fall
    // beyond its label, where a click has no effect.
    void clicar(QAbstractButton *botao) { QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(6, botao->height() / 2)); }

    // Runs `passos` on the look-up dialog once it is up, and reports its title.
    void naConsulta(const std::function<void(TFrm_Con_Pai &)> &passos)
    {
        // Must be called before the key or click that opens the look-up. That call blocks in the
        // look-up's own event loop, and the zero timer fires inside it. The steps have to close
        // the look-up, or the blocked call never returns. A failed ASSERT here leaves only the
        // lambda.
        QTimer::singleShot(0, [this, passos] {
            auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
            ASSERT_NE(consulta, nullptr);
            tituloConsulta = consulta->windowTitle();
            passos(*consulta);
        });
    }

    DataModuloTeste m;
    // Works on m's data module, so it has to come after m.
    TDMSearch busca{m.dm};
    TFrm_FiltroLocacoesEspecial filtro{nullptr};
    QString tituloConsulta;
};

} // namespace filtrolocacoesespecial_teste
using namespace filtrolocacoesespecial_teste;

// Without a criterion Aplicar only gives a message and leaves the dialog open; Esc then closes it
// as cancelled with an empty SQL text.
TEST_F(FiltroLocacoesEspecialTest, SemCriterioAvisaECancelarDevolveCancelado)
{
    EXPECT_EQ(filtro.windowTitle(), QStringLiteral("Filtro de Locações"));
    EXPECT_EQ(filtro.PageControl1->currentIndex(), 0);
    QStringList abas;
    // The order matters to the other tests, which switch pages by number: 1 is Datas and 2 is
    // Cobrança.
    for (int i = 0; i < filtro.PageControl1->count(); ++i)
        abas << filtro.PageControl1->tabText(i);
    EXPECT_EQ(abas, (QStringList{"Locação", "Datas", "Cobrança"}));
    EXPECT_TRUE(filtro.RbTodas->isChecked());

    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(filtro.BtnAplicar, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, ResultadoFiltro::MensagemVazio());
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Campos do Filtro)"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Informacao);
    EXPECT_TRUE(filtro.isVisible());

    QTest::keyClick(&filtro, Qt::Key_Escape);
    EXPECT_FALSE(filtro.isVisible());
    EXPECT_TRUE(filtro.GetCancelado());
    EXPECT_TRUE(filtro.GetFiltroSQL().isEmpty());
}

// Fills in criteria on two pages and checks how they are joined: the code range, the property and
// the billing group, with AND between them.
TEST_F(FiltroLocacoesEspecialTest, CodigosEUmGrupoDeTresPeloTeclado)
{
    digitar(filtro.EdtCodigo[C::Locatario], QStringLiteral("O'Brien"));
    EXPECT_TRUE(filtro.EdtCodigo[C::Locatario]->text().isEmpty());  // a code edit takes digits only
    digitar(filtro.EdtCodigo[C::Imovel], QStringLiteral("7"));
    digitar(filtro.EdtCodigoIni, QStringLiteral("10"));
    // Leaving the first code copies it to the second, so one code alone makes a range of 10 to 10.
    // Typing 20 afterwards turns it into 10 to 20.
    sair(filtro.EdtCodigoIni);
    EXPECT_EQ(filtro.EdtCodigoFim->text(), QStringLiteral("10"));
    digitar(filtro.EdtCodigoFim, QStringLiteral("20"));
    filtro.PageControl1->setCurrentIndex(2);
    // The boxes start checked, so a click takes one out. With the first and third gone only the
    // middle one is left, which gives LO_TIPOCOBRANCA = 'B' and the words Cobrança Bancária.
    clicar(filtro.CbGrupos[C::CobrancaLocatario].at(0));
    clicar(filtro.CbGrupos[C::CobrancaLocatario].at(2));
    clicar(filtro.CbGrupos[C::Garantia].at(0));
    clicar(filtro.CbGrupos[C::Garantia].at(1));  // both unchecked: adds nothing

    QTest::keyClick(filtro.EdtDiaDe[C::DiaBase], Qt::Key_Return);  // Enter anywhere applies
    EXPECT_EQ(filtro.result(), QDialog::Accepted);
    EXPECT_FALSE(filtro.GetCancelado());
    // The whole text is compared, spaces included. Neither the cleared Garantia group nor the
    // letters refused by the tenant's code edit leave a trace in it.
    EXPECT_EQ(filtro.GetFiltroSQL(), QStringLiteral("(LO_CODIGO >= 10 AND LO_CODIGO <= 20) AND LO_IMOVEL = 7 AND (LO_TIPOCOBRANCA = 'B' ) "));
    EXPECT_EQ(filtro.GetDescricaoFiltro(),
              QStringLiteral("Código Locação maior que 10 e Código Locação menor que 20 e Imóvel igual a 7 e Cobrança Bancária"));
}

// 31 February does not exist, so Aplicar must refuse it and leave both texts empty. The
// condominium code and the start date are valid and are filled in first to show that not even they
// get through.
TEST_F(FiltroLocacoesEspecialTest, DataImpossivelFicaAbertaSemTextoParcial)
{
    digitar(filtro.EdtCodigo[C::Condominio], QStringLiteral("3"));
    filtro.PageControl1->setCurrentIndex(1);
    // Only the digits are typed; the message below shows the same kind of entry as 31/02/2024,
    // with its slashes.
    digitar(filtro.EdtDataDe[C::FimLocacao], QStringLiteral("01032024"));
    digitar(filtro.EdtDataAte[C::FimLocacao], QStringLiteral("31022024"));
    clicar(filtro.CbFimNaoPreenchida);
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(filtro.BtnAplicar, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Data inválida, proceda a correção.\r\nFim Locação: 31/02/2024"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_TRUE(filtro.isVisible());
    EXPECT_TRUE(filtro.GetFiltroSQL().isEmpty());
    EXPECT_TRUE(filtro.GetDescricaoFiltro().isEmpty());

    // Only the wrong date is typed again; the code, the start date and the box for empty dates are
    // still as the user left them.
    digitar(filtro.EdtDataAte[C::FimLocacao], QStringLiteral("31032024"));
    QTest::mouseClick(filtro.RbNormal, Qt::LeftButton);
    QTest::mouseClick(filtro.BtnAplicar, Qt::LeftButton);
    EXPECT_EQ(filtro.result(), QDialog::Accepted);
    // The typed 01032024 turns into '01-Mar-2024'. The test for null sits in the same outer
    // brackets as the date range, so its OR cannot undo the condominium criterion. RbNormal adds
    // the last condition.
    EXPECT_EQ(filtro.GetFiltroSQL(), QStringLiteral("CD_CODIGO = 3 AND ((LO_DATAFIMLOCACAO >= '01-Mar-2024' and LO_DATAFIMLOCACAO <= "
                                                    "'31-Mar-2024') OR LO_DATAFIMLOCACAO is null) AND LO.LO_DATAFIMLOCACAO IS NULL"));
    EXPECT_EQ(filtro.GetDescricaoFiltro(), QStringLiteral("Condomínio igual a 3 e Data Fim maior que 01/03/2024 e Data Fim menor que "
                                                          "31/03/2024 ou não preenchida e Situação NORMAL"));
}

// Follows the agency's code and name through the look-up and through typing. The code is what
// filters; the name beside it is for show.
TEST_F(FiltroLocacoesEspecialTest, ConsultaEnomePeloCodigo)
{
    // Enter in the name edit searches the typed name (bound, quote and all)
    // and only opens the look-up.
    digitar(filtro.EdtNome[C::Agencia], QStringLiteral("o'brien"));
    // Starts at a value no count can have, so a look-up that never opened is not mistaken for one
    // with no rows.
    int linhas = -1;
    naConsulta([&linhas](TFrm_Con_Pai &consulta) {
        linhas = consulta.DtSrc->dataSet()->recordCount();
        QTest::mouseClick(consulta.BtnSelecionar, Qt::LeftButton);
    });
    // This call returns only after the steps above have closed the look-up, so the results can be
    // checked right below.
    QTest::keyClick(filtro.EdtNome[C::Agencia], Qt::Key_Return);
    EXPECT_EQ(tituloConsulta, QStringLiteral("AGÊNCIAS - Consulta"));
    // "o'brien" in small letters finds O'BRIEN IMÓVEIS and leaves out the other agency.
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(filtro.EdtCodigo[C::Agencia]->text(), QStringLiteral("2"));
    EXPECT_EQ(filtro.EdtNome[C::Agencia]->text(), QStringLiteral("O'BRIEN IMÓVEIS"));
    // Elsewhere in the dialog Enter applies the filter and closes it; in a name edit it must not.
    EXPECT_TRUE(filtro.isVisible());
    // The look-up dataset is closed again once the choice has been copied into the edits.
    EXPECT_FALSE(busca.cds_procura_agencias->isActive());

    // F3 and Cancelar change nothing.
    naConsulta([](TFrm_Con_Pai &consulta) { QTest::mouseClick(consulta.BtnCancelar, Qt::LeftButton); });
    QTest::keyClick(filtro.EdtCodigo[C::Agencia], Qt::Key_F3);
    EXPECT_EQ(tituloConsulta, QStringLiteral("AGÊNCIAS - Consulta"));
    EXPECT_EQ(filtro.EdtCodigo[C::Agencia]->text(), QStringLiteral("2"));

    // Leaving a typed code shows its name; an unknown code leaves the name.
    digitar(filtro.EdtCodigo[C::Agencia], QStringLiteral("1"));
    sair(filtro.EdtCodigo[C::Agencia]);
    EXPECT_EQ(filtro.EdtNome[C::Agencia]->text(), QStringLiteral("AGÊNCIA CENTRO"));
    // No agency has code 9, so the name of agency 1 stays on view while the code edit keeps the 9.
    digitar(filtro.EdtCodigo[C::Agencia], QStringLiteral("9"));
    sair(filtro.EdtCodigo[C::Agencia]);
    EXPECT_EQ(filtro.EdtNome[C::Agencia]->text(), QStringLiteral("AGÊNCIA CENTRO"));

    QTest::mouseClick(filtro.BtnAplicar, Qt::LeftButton);
    // The filter follows the code edit even though the name shown belongs to another agency, and
    // the unknown code is not refused.
    EXPECT_EQ(filtro.GetFiltroSQL(), QStringLiteral("IM_AGENCIA = 9"));
    EXPECT_EQ(filtro.GetDescricaoFiltro(), QStringLiteral("Agência igual a 9"));
}

// The index differs from the agency in how its look-up starts: the text typed in the name edit is
// ignored, and the search is made inside the look-up.
TEST_F(FiltroLocacoesEspecialTest, IndiceEscolhidoNaConsultaFiltraOIndiceDoContrato)
{
    m.executar(QStringLiteral("insert into INDICES (ID_CODIGO, ID_INDICE) values (4, 'IGP-M')"));
    m.executar(QStringLiteral("insert into INDICES (ID_CODIGO, ID_INDICE) values (6, 'IPCA')"));
    // The name typed beside the index is not searched: the look-up starts
    // from an empty search text.
    digitar(filtro.EdtNome[C::Indice], QStringLiteral("IPCA"));
    QString pesquisaInicial;
    // The opening text is read before any key is typed. Enter then searches "igp", which finds
    // IGP-M whatever the case, and the choice is made with the button.
    naConsulta([&pesquisaInicial](TFrm_Con_Pai &consulta) {
        pesquisaInicial = consulta.EdtPesquisa->text();
        QTest::keyClicks(consulta.EdtPesquisa, QStringLiteral("igp"));
        QTest::keyClick(consulta.EdtPesquisa, Qt::Key_Return);
        QTest::mouseClick(consulta.BtnSelecionar, Qt::LeftButton);
    });
    QTest::mouseClick(filtro.BtnConsulta[C::Indice], Qt::LeftButton);
    EXPECT_EQ(tituloConsulta, QStringLiteral("ÍNDICES - Consulta"));
    EXPECT_TRUE(pesquisaInicial.isEmpty());
    EXPECT_EQ(filtro.EdtCodigo[C::Indice]->text(), QStringLiteral("4"));
    EXPECT_EQ(filtro.EdtNome[C::Indice]->text(), QStringLiteral("IGP-M"));

    QTest::mouseClick(filtro.BtnAplicar, Qt::LeftButton);
    // The criterion uses the code 4 brought back by the look-up. The IPCA typed at the start has
    // code 6 and must not show up here.
    EXPECT_EQ(filtro.GetFiltroSQL(), QStringLiteral("LO_INDICE = 4"));
    EXPECT_EQ(filtro.GetDescricaoFiltro(), QStringLiteral("Índice igual a 4"));
}
