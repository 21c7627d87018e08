/*
 * Checks that DbGrid and a dataset stay in step in both directions. The fixture fills a
 * MemDataSet, binds it to the grid through a DataSource and shows the widget, because the tests
 * send real mouse clicks and paint it. The tests then act on one side, by moving the cursor,
 * sorting or editing the dataset or by clicking or writing through the model, and read the result
 * on the other. Model rows count from 0 and recNo from 1, so record 3 is row 2 while no index is
 * set.
 */
#include "GravadorDialogos.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/DbGrid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace ds;

namespace dbgrid_teste {

// A grid over five clients (CODIGO, NOME, MARCADO, hidden OCULTO), shown
// offscreen.
class GradeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clientes.addField(QStringLiteral("CODIGO"), FieldType::Integer).setDisplayFormat(QStringLiteral("0000"));
        clientes.addField(QStringLiteral("NOME"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Nome"));
        clientes.addField(QStringLiteral("MARCADO"), FieldType::String, 1);
        clientes.addField(QStringLiteral("OCULTO"), FieldType::String, 1).setVisible(false);
        clientes.createDataSet();
        const char *nomes[] = {"Eva", "Ana", "Caio", "Bia", "Davi"};
        for (int i = 0; i < 5; ++i) {
            clientes.append();
            // CODIGO runs from 1 to 5 in insertion order, so it equals recNo until an index is
            // set. The names are deliberately out of alphabetical order: sorted by NOME they
            // become Ana, Bia, Caio, Davi, Eva.
            clientes.field(QStringLiteral("CODIGO")).setValue(i + 1);
            clientes.field(QStringLiteral("NOME")).setValue(QString::fromLatin1(nomes[i]));
            clientes.post();
        }
        // Appending leaves the cursor on the last row. The painting test relies on starting from
        // record 1.
        clientes.first();
        grade.setDataSource(&fonte);
        grade.resize(500, 300);
        grade.show();
        // A fatal failure here keeps the test body from running, since clicks mean nothing on a
        // window that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));
    }

    // Clicks the centre of a cell given by its zero-based model row and column. visualRect answers
    // in viewport coordinates, so the event must go to the viewport and not to the grid itself.
    void clicar(int linha, int coluna, Qt::KeyboardModifiers teclas = {})
    {
        const QRect r = grade.visualRect(grade.model()->index(linha, coluna));
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, teclas, r.center());
    }

    QString celula(int linha, int coluna) { return grade.model()->index(linha, coluna).data().toString(); }

    // The order of these three members matters: the source points to the dataset and the grid to
    // the source, and destruction runs in reverse, so the grid goes first.
    MemDataSet clientes;
    DataSource fonte{&clientes};
    DbGrid grade;
};

} // namespace dbgrid_teste
using namespace dbgrid_teste;

TEST_F(GradeTest, ShowsVisibleFieldsWithLabelsAndDisplayTextsAndFollowsTheCursor)
{
    QAbstractItemModel *m = grade.model();
    // OCULTO is not visible and gets no column, which leaves three of the four fields.
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(celula(0, 0), "0001");
    // The handler is set after the grid was bound and still takes effect, because the cell text is
    // asked for again on each read. It stays set, so the sorted check below also expects capitals.
    clientes.field(QStringLiteral("NOME")).onGetText = [](Field &f, bool) { return f.asString().toUpper(); };
    EXPECT_EQ(celula(1, 1), "ANA") << "the get-text handler feeds the grid";
    // Masked because the alignment value may carry a vertical flag as well.
    EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    clientes.setRecNo(3);
    EXPECT_EQ(grade.currentIndex().row(), 2) << "the grid follows the dataset";
    clicar(4, 1);
    EXPECT_EQ(clientes.recNo(), 5) << "and the dataset follows a click";
    EXPECT_EQ(clientes.field(QStringLiteral("NOME")).asString(), "Davi");

    clientes.setIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_EQ(celula(0, 1), "ANA");
    EXPECT_EQ(grade.currentIndex().row(), 3) << "Davi stays current in the new order";
    EXPECT_TRUE(m->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold()) << "the sorted title stands out";
}

TEST_F(GradeTest, TheOrderingColumnStandsOutInRedByTitleOrWhole)
{
    QAbstractItemModel *m = grade.model();
    clientes.setIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_FALSE(m->headerData(1, Qt::Horizontal, Qt::ForegroundRole).isValid()) << "bold only, by default";

    grade.setHighlightOrderTitle(true);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->headerData(0, Qt::Horizontal, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m->index(0, 1).data(Qt::BackgroundRole).isValid()) << "the cells keep their colour";
    grade.setDataSource(&fonte);
    EXPECT_EQ(grade.model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red))
        << "kept for a new source";

    // The title option goes off first, so the red title checked next can come from
    // setHighlightOrder alone.
    grade.setHighlightOrderTitle(false);
    grade.setHighlightOrder(true);
    EXPECT_EQ(grade.model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(grade.model()->index(0, 1).data(Qt::BackgroundRole).isValid()) << "and the whole column";
}

// A query's dataset has its fields only while open: the width is set before
// and taken again whenever the columns come back.
TEST_F(GradeTest, AFieldsWidthWaitsForItsColumnAndOutlivesIt)
{
    // These locals die before the fixture's grid does, so the closing setDataSource(&fonte) also
    // takes the grid off them.
    MemDataSet lista;
    DataSource fonteLista{&lista};
    grade.setDataSource(&fonteLista);
    // No column exists yet, and the name is in lower case: the width has to be remembered by field
    // name, ignoring case, until createDataSet brings NOME in as column 1.
    grade.setFieldWidth(QStringLiteral("nome"), 150);
    lista.addField(QStringLiteral("CODIGO"), FieldType::Integer);
    lista.addField(QStringLiteral("NOME"), FieldType::String, 30);
    lista.createDataSet();
    ASSERT_EQ(grade.model()->columnCount(), 2);
    EXPECT_EQ(grade.columnWidth(1), 150);
    EXPECT_NE(grade.columnWidth(0), 150);

    grade.setFieldWidth(QStringLiteral("NOME"), 170);
    EXPECT_EQ(grade.columnWidth(1), 170);
    grade.setDataSource(&fonte);
    EXPECT_EQ(grade.columnWidth(1), 170) << "the same field over another source";
}

TEST_F(GradeTest, TitleClickNamesTheFieldAndTheMarkColumnToggles)
{
    QSignalSpy titulos(&grade, &DbGrid::titleClicked);
    // The position is in the header viewport's coordinates, five pixels inside the left edge of
    // the NOME section.
    const int x = grade.horizontalHeader()->sectionViewportPosition(1) + 5;
    QTest::mouseClick(grade.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    ASSERT_EQ(titulos.count(), 1);
    // Compares addresses: the signal must carry the dataset's own Field object.
    EXPECT_EQ(titulos.first().at(0).value<Field *>(), &clientes.field(QStringLiteral("NOME")));

    grade.setMarkField(QStringLiteral("MARCADO"));
    clicar(1, 2);
    EXPECT_EQ(clientes.recNo(), 2);
    EXPECT_EQ(clientes.field(QStringLiteral("MARCADO")).asString(), "a");
    // The click both moves the cursor and toggles the mark, null to "a" and back to null. Browse
    // state shows that the change was posted, not left pending in an edit.
    EXPECT_EQ(clientes.state(), DataSetState::Browse);
    clicar(1, 2);
    EXPECT_TRUE(clientes.field(QStringLiteral("MARCADO")).isNull());
}

// Marks are stored as the letters of an old symbol font; the grid shows the signs.
TEST_F(GradeTest, MarkColumnsShowChecksAndCrossesForTheStoredLetters)
{
    QAbstractItemModel *m = grade.model();
    const char *marcas[] = {"a", "r", "+", nullptr, "a"};
    for (int i = 0; i < 5; ++i) {
        // Records 1 to 5 receive a, r, +, null and a. The nullptr entry becomes an invalid
        // QVariant, which stores a null.
        clientes.setRecNo(i + 1);
        clientes.edit();
        clientes.field(QStringLiteral("MARCADO")).setValue(marcas[i] ? QString::fromLatin1(marcas[i]) : QVariant());
        clientes.post();
    }
    EXPECT_EQ(celula(0, 2), "a") << "a column that is no mark column shows its text";

    grade.setMarkField(QStringLiteral("MARCADO"));
    const QStringList esperados = {"✓", "✗", "✓", "", "✓"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(celula(i, 2), esperados.at(i)) << i;
    EXPECT_EQ(m->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(m->index(0, 2).data(Qt::EditRole).toString(), "a") << "the stored letter stays";

    // A column titled with the mark letter is a mark column in any grid, its title the sign.
    DbGrid outra;
    // The label belongs to the shared field, so it is changed before the second grid is bound.
    // That grid never calls setMarkField; row 1 shows a cross because record 2 holds "r".
    clientes.field(QStringLiteral("MARCADO")).setDisplayLabel(QStringLiteral("a"));
    outra.setDataSource(&fonte);
    EXPECT_EQ(outra.model()->headerData(2, Qt::Horizontal).toString(), "✓");
    EXPECT_EQ(outra.model()->index(1, 2).data().toString(), "✗");
    EXPECT_EQ(outra.model()->headerData(1, Qt::Horizontal).toString(), "Nome");
}

TEST_F(GradeTest, CtrlSelectionKeepsBookmarksInPickingOrderAcrossReordering)
{
    grade.setMultiSelect(true);
    // The plain click starts the selection and the Ctrl clicks add to it. Rows 3, 0 and 2 are Bia,
    // Eva and Caio, so walking the list backwards gives Caio, Eva, Bia.
    clicar(3, 1);
    clicar(0, 1, Qt::ControlModifier);
    clicar(2, 1, Qt::ControlModifier);
    const QList<Bookmark> escolhidos = grade.selectedBookmarks();
    ASSERT_EQ(escolhidos.size(), 3);
    QStringList nomes;
    for (auto it = escolhidos.crbegin(); it != escolhidos.crend(); ++it) {  // from the last picked to the first
        clientes.gotoBookmark(*it);
        nomes << clientes.field(QStringLiteral("NOME")).asString();
    }
    EXPECT_EQ(nomes, QStringList({"Caio", "Eva", "Bia"}));
    // The chosen rows move from 3, 0 and 2 to 1, 4 and 2, yet the bookmarks keep their picking
    // order. The gotoBookmark calls above must not have disturbed the selection either.
    clientes.setIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_EQ(grade.selectedBookmarks(), escolhidos);
    EXPECT_EQ(grade.selectionModel()->selectedRows().size(), 3);
}

TEST_F(GradeTest, RowPaintingHookReadsTheRowBeingPainted)
{
    QStringList vistos;
    // While the hook runs, the dataset it receives reads as the row being painted, whatever record
    // the cursor is on.
    grade.onDrawRow = [&](DataSet &ds, int linha, DbGrid::EstiloLinha &estilo) {
        vistos << QStringLiteral("%1:%2").arg(linha).arg(ds.field(QStringLiteral("NOME")).asString());
        if (linha % 2)
            estilo.fundo = QBrush(Qt::yellow);
    };
    // grab() paints synchronously, so the hook has run when it returns. The checks use contains,
    // so it does not matter how often a row is painted.
    grade.grab();
    EXPECT_TRUE(vistos.contains("2:Caio"));
    EXPECT_TRUE(vistos.contains("4:Davi"));
    EXPECT_EQ(clientes.recNo(), 1) << "painting does not move the cursor";
}

TEST_F(GradeTest, TypedCellGoesThroughSetTextAndRefusalsAreReported)
{
    QAbstractItemModel *m = grade.model();
    // Writing through the model puts the dataset in Edit and leaves it there; the caller has to
    // post.
    EXPECT_TRUE(m->setData(m->index(2, 0), QStringLiteral("42")));
    EXPECT_EQ(clientes.state(), DataSetState::Edit);
    clientes.post();
    EXPECT_EQ(celula(2, 0), "0042");
    GravadorDialogos gravador;
    // The answer is queued before the refused write, because the message is raised inside setData.
    gravador.responder(Dialogos::Ok);
    EXPECT_FALSE(m->setData(m->index(2, 0), QStringLiteral("x1")));
    EXPECT_EQ(gravador.ultimo().texto, QString::fromUtf8("O valor x1 não é válido."));
}

TEST_F(GradeTest, DisabledControlsFreezeTheGridUntilEnabled)
{
    QSignalSpy resets(grade.model(), &QAbstractItemModel::modelReset);
    // Between disableControls and enableControls the dataset grows to six records while the model
    // still reports five rows. Enabling then brings a single reset for the whole batch and picks
    // up the cursor that append left on record 6, row 5.
    clientes.disableControls();
    clientes.last();
    clientes.append();
    clientes.field(QStringLiteral("CODIGO")).setValue(6);
    clientes.post();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(grade.model()->rowCount(), 5);
    clientes.enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(grade.model()->rowCount(), 6);
    EXPECT_EQ(grade.currentIndex().row(), 5);
}
