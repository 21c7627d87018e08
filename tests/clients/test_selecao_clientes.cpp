// The client registry's selection basket and special filter, used as a
// user does: the mark column, "a" and "Fi&ltrar".
#include "TelaClientesTeste.h"
#include "clients/UFiltroClientesEspecial.h"
#include "common/data/Selecao.h"
#include "common/forms/USelecao.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace selecao_clientes_teste {

// Drives the client registry's mark column, selection dialog and special filter through real
// clicks. Client 15 is added to the data of the base fixture before a test opens the screen. The
// dialogs are modal and hold up the click that opens them, so what happens inside is queued on a
// timer first and runs in the dialog's own event loop. The checks come after that click returns.
class SelecaoClientesTest : public TelaClientesTeste
{
protected:
    SelecaoClientesTest()
    {
        // An active tenant. The filter test relies on this being the only tenant listed.
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO, CL_ENDERECORES, CL_CIDADERES) "
                                  "values (15, 'Bruno Lima', 'S', 'N', 'Rua C, 3', 1)"));
    }

    // A click on the mark cell of a client's row.
    void clicarMarca(int codigo)
    {
        // Finds the column by its field and not by a fixed position, so reordered columns don't
        // break the click. Hidden columns are passed over, since they have no cell to click.
        ds::DbGrid *grade = tela->DBGridLista;
        int coluna = -1;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->fieldAt(c) && grade->fieldAt(c)->name() == QLatin1String("MARCADO") && !grade->isColumnHidden(c))
                coluna = c;
        // A failed assert leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test too.
        ASSERT_GE(coluna, 0) << "the mark column shows";
        ASSERT_TRUE(clientes().locate(QStringLiteral("CL_CODIGO"), codigo));
        // recNo() counts from 1 and the model's rows from 0. The locate above also makes the
        // client the current record, which is the one the test reads afterwards.
        const QRect celula = grade->visualRect(grade->model()->index(clientes().recNo() - 1, coluna));
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // grid.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    }

    // Clicks the button on the selection dialog once it is up.
    void naSelecao(QPushButton *TFrm_Selecao::*botao)
    {
        // Call this before the click that opens the dialog: a zero timer fires only once an event
        // loop runs, here the dialog's. The button is captured by value because this function has
        // returned by then.
        QTimer::singleShot(0, [botao] {
            auto *d = qobject_cast<TFrm_Selecao *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Velquora - Clientes Selecionados"));
            (d->*botao)->click();
        });
    }
};

} // namespace selecao_clientes_teste
using namespace selecao_clientes_teste;

// Follows one selection through the screen: mark a row, apply the marks as a filter, add all the
// listed clients, and empty it from the dialog.
TEST_F(SelecaoClientesTest, MarcaAplicaEAdicionaTodos)
{
    ASSERT_NO_FATAL_FAILURE(abrir());
    EXPECT_TRUE(QFile::exists(ArquivoSelecao(TipoSelecao::Clientes))) << "bound at creation, created empty";
    ASSERT_NO_FATAL_FAILURE(clicarMarca(15));
    EXPECT_EQ(CodigosSelecionados(TipoSelecao::Clientes), QList<int>{15});
    EXPECT_EQ(valor("MARCADO"), QStringLiteral("a"));

    // An archived client in the file stays out of the list.
    {
        // Written to the file without going through the screen. The block ends the object before
        // the dialog opens on the same selection.
        Selecao s(TipoSelecao::Clientes);
        s.Abrir();
        s.Adicionar(20, QStringLiteral("Arquivado"));
    }
    naSelecao(&TFrm_Selecao::BtnOK);
    QTest::mouseClick(tela->BtnMarcados, Qt::LeftButton);
    // The caption names both codes of the selection, while the list shows one row because 20 is
    // archived.
    EXPECT_EQ(tela->lblFiltro->text(), QStringLiteral("Código igual a 15 e 20"));
    EXPECT_EQ(clientes().recordCount(), 1);
    EXPECT_EQ(valor("CL_CODIGO"), QStringLiteral("15"));

    // Lifts the filter first, so that "mark all" works on the full list and not only on client 15.
    tela->btnRemover->click();
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    naSelecao(&TFrm_Selecao::BtnMarcarTodos);
    QTest::mouseClick(tela->BtnMarcados, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Seleção de Clientes)"));
    // The new client 12 goes after those already there, and 15, marked before, is not added twice.
    EXPECT_EQ(CodigosSelecionados(TipoSelecao::Clientes), (QList<int>{15, 20, 12}));

    // Emptied in the dialog: the list is read again, no row stays marked.
    dialogos.responder(Dialogos::Sim);
    // Both clicks happen in one visit: the emptying is confirmed with the answer set above, and
    // leaving by Cancel doesn't undo it.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TFrm_Selecao *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->BtnExcluirTodas->click();
        d->BtnCancelar->click();
    });
    QTest::mouseClick(tela->BtnMarcados, Qt::LeftButton);
    EXPECT_TRUE(CodigosSelecionados(TipoSelecao::Clientes).isEmpty());
    ASSERT_TRUE(clientes().locate(QStringLiteral("CL_CODIGO"), 15));
    EXPECT_TRUE(valor("MARCADO").isEmpty());
}

// Applies the tenant criterion, then opens the same filter again and cancels it.
TEST_F(SelecaoClientesTest, FiltrarEspecialRestringeALista)
{
    ASSERT_NO_FATAL_FAILURE(abrir());
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TFrm_FiltroClientesEspecial *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->RGTipo[CriteriosClientes::Locatario]->click();
        f->BtnAplicar->click();
    });
    EXPECT_EQ(tela->BtnFiltrarEspecial->palette().color(QPalette::ButtonText), QColor(Qt::red)) << "the red Filtrar";
    QTest::mouseClick(tela->BtnFiltrarEspecial, Qt::LeftButton);
    EXPECT_EQ(tela->lblFiltro->text(), QStringLiteral("Cliente Locatário"));
    EXPECT_EQ(clientes().recordCount(), 1);
    EXPECT_EQ(valor("CL_CODIGO"), QStringLiteral("15"));

    // Cancel must leave the earlier criterion and its caption in force rather than clear them.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TFrm_FiltroClientesEspecial *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        f->BtnCancelar->click();
    });
    QTest::mouseClick(tela->BtnFiltrarEspecial, Qt::LeftButton);
    EXPECT_EQ(tela->lblFiltro->text(), QStringLiteral("Cliente Locatário")) << "a cancelled filter changes nothing";
}

// Client 12 is in both groups and 15 only in the second, so a query that joined the groups
// carelessly could list a client more than once.
TEST_F(SelecaoClientesTest, TheGroupCriterionListsEachClientOfTheGroupOnce)
{
    for (const char *sql : {"insert into GRUPCLI (GC_CODIGO, GC_DESCRICAO) values (1, 'VIP')",
                            "insert into GRUPCLI (GC_CODIGO, GC_DESCRICAO) values (2, 'Comercial')",
                            "insert into CLIENTESGRUPOS (CG_CLIENTE, CG_GRUPO) values (12, 1)",
                            "insert into CLIENTESGRUPOS (CG_CLIENTE, CG_GRUPO) values (12, 2)",
                            "insert into CLIENTESGRUPOS (CG_CLIENTE, CG_GRUPO) values (15, 2)"})
        m.executar(QString::fromLatin1(sql));
    ASSERT_NO_FATAL_FAILURE(abrir());
    // The cases run on one open screen, and each caption shows only its own criteria, so applying
    // replaces the previous filter. Group 2 gives 12 and 15; with the tenant role added only 15 is
    // left.
    const struct
    {
        const char *grupo;
        CriteriosClientes::Papel papel;
        QList<int> codigos;
        const char *rotulo;
    } casos[] = {
        {"2", CriteriosClientes::Todos, {12, 15}, "Grupo igual a 2"},
        {"1", CriteriosClientes::Todos, {12}, "Grupo igual a 1"},
        {"2", CriteriosClientes::Locatario, {15}, "Cliente Locatário e Grupo igual a 2"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.rotulo);
        GravadorDialogos dialogos;
        // Holding c by reference works because the timer fires during the click below, within the
        // same turn of the loop.
        QTimer::singleShot(0, [&c] {
            auto *f = qobject_cast<TFrm_FiltroClientesEspecial *>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            f->RGTipo[c.papel]->click();
            Digitar(f->EdtCodGrupo, QString::fromLatin1(c.grupo));
            f->BtnAplicar->click();
        });
        QTest::mouseClick(tela->BtnFiltrarEspecial, Qt::LeftButton);
        // An unexpected message fails here, with its text in the output.
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
        QList<int> listados;
        for (clientes().first(); !clientes().eof(); clientes().next())
            listados << clientes().field(QStringLiteral("CL_CODIGO")).asInteger();
        // Sorted because the order of the list isn't the point. Repeated codes stay, so a client
        // listed twice would show as {12, 12, 15}.
        std::sort(listados.begin(), listados.end());
        EXPECT_EQ(listados, c.codigos);
        EXPECT_EQ(tela->lblFiltro->text(), QString::fromUtf8(c.rotulo));
    }
}
