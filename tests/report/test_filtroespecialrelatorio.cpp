// The report filter's special contract filter over a contract list.
#include "ContratosTeste.h"
#include "GravadorDialogos.h"
#include "common/data/Cadeia.h"
#include "common/reports/UFiltro_Pai.h"
#include "common/forms/UFiltroLocacoesEspecial.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace filtroespecialrelatorio_teste {

using C = CriteriosLocacoes;

// The smallest filter that offers the special contract filter: it works directly on the query of
// the list it is given, so a test can follow each step in that list's SQL. The list must outlive
// it.
class FiltroContratos : public TFrm_FiltroPai
{
public:
    explicit FiltroContratos(Cadeia &lista)
        : TFrm_FiltroPai(nullptr, QStringLiteral("QUERY"), &lista.dst(), &lista)
    {
        LBOrdem = {QStringLiteral("LO_CODIGO"), QStringLiteral("LO_CODIGO")};
        UsarFiltroEspecial();
    }
};

class FiltroEspecialRelatorioTest : public ::testing::Test
{
protected:
    // The contracts are in place and the list has its database before a test creates its filter.
    FiltroEspecialRelatorioTest()
    {
        ContratosTeste::Inserir(m);
        lista.dst().setDatabase(m.db());
    }

    // Fills the special filter when it comes up, the way the user does.
    void noFiltroEspecial(const std::function<void(TFrm_FiltroLocacoesEspecial &)> &passos)
    {
        // Call this before the click that opens the filter: the click does not return while the
        // modal dialog is up, and the timer fires inside the dialog's event loop. passos is
        // captured by value because this function has returned by then.
        QTimer::singleShot(0, [passos] {
            auto *especial = qobject_cast<TFrm_FiltroLocacoesEspecial *>(QApplication::activeModalWidget());
            // Leaves only the lambda, so the steps are skipped if another window or none is on
            // top.
            ASSERT_NE(especial, nullptr);
            passos(*especial);
        });
    }

    static void proprietario(TFrm_FiltroLocacoesEspecial &f, const QString &codigo)
    {
        QTest::keyClicks(f.EdtCodigo[C::Proprietario], codigo);
        QTest::mouseClick(f.BtnAplicar, Qt::LeftButton);
    }

    // Declared before the list, so the database is still there when the list is destroyed.
    DataModuloTeste m;
    Cadeia lista{nullptr, QStringLiteral("cds_locacoes"), QStringLiteral("LOCACOES"), QString::fromUtf8(ContratosTeste::Frame)};
};

} // namespace filtroespecialrelatorio_teste
using namespace filtroespecialrelatorio_teste;

TEST_F(FiltroEspecialRelatorioTest, FiltroEspecialEstreitaOsDadosDoRelatorio)
{
    FiltroContratos filtro(lista);
    filtro.show();
    // Kept to compare with the text after closing.
    const QString original = lista.dst().sql();
    EXPECT_TRUE(filtro.BtnFiltrarEspecial->isVisible());
    EXPECT_EQ(filtro.BtnFiltrarEspecial->text(), QStringLiteral("Fil&trar"));
    EXPECT_EQ(filtro.BtnFiltrarEspecial->toolTip(), QStringLiteral("Aplica filtro especial"));

    noFiltroEspecial([](TFrm_FiltroLocacoesEspecial &f) { proprietario(f, QStringLiteral("10")); });
    QTest::mouseClick(filtro.BtnFiltrarEspecial, Qt::LeftButton);
    EXPECT_TRUE(filtro.pnFiltro->isVisible());
    EXPECT_EQ(filtro.lblFiltro->text(), QStringLiteral("Proprietário ou Participante igual a 10"));
    EXPECT_FALSE(lista.isActive());  // read again by the report preparation

    // Preparing the report opens the list again with the narrowed query and puts the order in
    // front of the criterion in the label.
    filtro.BtnImprimirClick();
    EXPECT_FALSE(filtro.RelatorioCancelado);
    EXPECT_EQ(filtro.lblFiltro->text(), QStringLiteral("Ordenado por Nome | Proprietário ou Participante igual a 10"));
    QList<int> codigos;
    for (lista.first(); !lista.eof(); lista.next())
        codigos << lista.field(QStringLiteral("LO_CODIGO")).asInteger();
    // Of the contracts inserted, only 1 and 2 pass the criterion for code 10.
    EXPECT_EQ(codigos, (QList<int>{1, 2}));

    // Cancelled: nothing changes.
    const QString filtrado = lista.dst().sql();
    // Escape leaves the dialog without applying. The SQL must stay as already filtered, not fall
    // back to the original.
    noFiltroEspecial([](TFrm_FiltroLocacoesEspecial &f) { QTest::keyClick(&f, Qt::Key_Escape); });
    QTest::mouseClick(filtro.BtnFiltrarEspecial, Qt::LeftButton);
    EXPECT_EQ(lista.dst().sql(), filtrado);

    // Closing is what takes the criterion out again and gives the list its first text back.
    filtro.close();
    EXPECT_EQ(lista.dst().sql(), original);
}

TEST_F(FiltroEspecialRelatorioTest, CondicaoQueAListaNaoAceitaMostraOErroEVoltaAoSqlOriginal)
{
    // A list without the guarantors' join cannot take the guarantor criterion.
    Cadeia semFiadores{nullptr, QStringLiteral("cds_locacoes"), QStringLiteral("LOCACOES"),
                       QStringLiteral("select LO.LO_CODIGO from LOCACOES LO where LO.LO_EXCLUIDA <> 'S'")};
    semFiadores.dst().setDatabase(m.db());
    FiltroContratos filtro(semFiadores);
    filtro.show();
    const QString original = semFiadores.dst().sql();

    GravadorDialogos dialogos;
    // Set before the click, since the error message comes up while the click is still being
    // handled.
    dialogos.responder(Dialogos::Ok);
    noFiltroEspecial([](TFrm_FiltroLocacoesEspecial &f) {
        QTest::keyClicks(f.EdtCodigo[C::Fiador], QStringLiteral("5"));
        QTest::mouseClick(f.BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(filtro.BtnFiltrarEspecial, Qt::LeftButton);
    // Must stop on failure, because ultimo() is read next.
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Erro ao tentar aplicar o filtro! ")));
    // The missing column is named in the message, so the reason for the refusal reaches the user.
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("FL_FIADOR")));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    // After the failure the list has its old text, stays closed and shows no filter panel.
    EXPECT_EQ(semFiadores.dst().sql(), original);
    EXPECT_FALSE(semFiadores.dst().isOpen());
    EXPECT_FALSE(filtro.pnFiltro->isVisible());
}
