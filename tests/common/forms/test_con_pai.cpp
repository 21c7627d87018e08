// The look-up dialog on a look-up dataset of the test's own.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/ArquivosIni.h"
#include "common/data/Cadeia.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/forms/UCon_Pai.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace con_pai_teste {

// Gives each test a three-row T_CIDADE table and a Cadeia that reads it under the name
// cds_procura_cidades. m is declared before procura, so the database is built first and destroyed
// last, and the dataset has a database for as long as it lives.
class ConsultaPaiTest : public ::testing::Test
{
protected:
    // The query takes two values: :P0 is compared with the code and :P1 is looked for anywhere in
    // the name. "CURI" therefore matches CURITIBA and CURIUVA, and "LOND" matches LONDRINA alone;
    // the counts in the tests rest on these three rows.
    ConsultaPaiTest()
        : procura(nullptr, QStringLiteral("cds_procura_cidades"), QStringLiteral("T_CIDADE"),
                  QStringLiteral("select CI_CODIGO, CI_NOME from T_CIDADE where (CI_CODIGO = :P0) or (CI_NOME like '%' || :P1 || '%') "
                                 "order by CI_NOME"))
    {
        m.executar(QStringLiteral("create table T_CIDADE (CI_CODIGO integer not null primary key, CI_NOME varchar(51))"));
        m.executar(QStringLiteral("insert into T_CIDADE values (1, 'CURITIBA')"));
        m.executar(QStringLiteral("insert into T_CIDADE values (2, 'CURIUVA')"));
        m.executar(QStringLiteral("insert into T_CIDADE values (3, 'LONDRINA')"));
        // The dataset is built without a connection and gets the test's own here, before a dialog
        // opens it.
        procura.dst().setDatabase(m.db());
    }
    // Runs before the members are destroyed, so the dataset is closed and lets go of the
    // connection while m still exists. Ambiente() and the action executor outlive the test, and
    // the tests give them lambdas that capture locals by reference, so both must be emptied or the
    // next test could call into dead variables.
    ~ConsultaPaiTest() override
    {
        procura.close();
        procura.dst().setDatabase(QSqlDatabase());
        Ambiente() = {};
        ExecucaoAcoes::DefinirExecutor({});
    }

    DataModuloTeste m;
    Cadeia procura;
};

} // namespace con_pai_teste
using namespace con_pai_teste;

// The four calls pair a text or no text with zero or several records, as each pairing has its own
// wording.
TEST(ConsultaPai, ResultLine)
{
    EXPECT_EQ(TFrm_Con_Pai::TextoResultado(QStringLiteral("rua"), 0), "Nenhum registro foi encontrado com \"rua\"");
    EXPECT_EQ(TFrm_Con_Pai::TextoResultado(QStringLiteral("rua"), 3), "3 registros encontrados com \"rua\"");
    EXPECT_EQ(TFrm_Con_Pai::TextoResultado({}, 0), "Nenhum registro foi encontrado.");
    EXPECT_EQ(TFrm_Con_Pai::TextoResultado({}, 7), "Total de 7 registros encontrados.");
}

// Goes through the dialog twice: first with an extra condition put into the query, then with the
// plain query. The second dialog is used to the end of the test, shown again after each choice, so
// the order of the steps matters.
TEST_F(ConsultaPaiTest, SearchPickAndRestore)
{
    GravadorDialogos dialogos;
    // Kept before the dialog changes the query for its extra condition, to compare with once the
    // dialog is gone.
    const QString original = procura.dst().sql();
    {
        // The condition CI_CODIGO < 3 lets CURITIBA and CURIUVA through and shuts out LONDRINA.
        // That is why the search for LONDRINA below finds nothing and an empty text lists two
        // rows, not three.
        std::unique_ptr<TFrm_Con_Pai> f(TFrm_Con_Pai::CreateListaQueryAgencia(nullptr, procura, procura.dst(), QStringLiteral("S"),
                                                                             {}, QStringLiteral("N"), QStringLiteral("CI_CODIGO < 3")));
        EXPECT_EQ(f->edtQtdeRegistros->text(), "20000");
        f->show();
        QTest::keyClicks(f->EdtPesquisa, QStringLiteral("CURI"));
        QTest::keyClick(f->EdtPesquisa, Qt::Key_Return);
        EXPECT_EQ(procura.recordCount(), 2);
        EXPECT_EQ(f->StsBr1->text(), "2 registros encontrados com \"CURI\"");
        f->EdtPesquisa->setText(QStringLiteral("LONDRINA"));
        f->BtnExecutaPesquisa->click();
        EXPECT_EQ(f->StsBr1->text(), "Nenhum registro foi encontrado com \"LONDRINA\"") << "the inserted condition holds";
        f->EdtPesquisa->clear();
        f->BtnExecutaPesquisa->click();
        EXPECT_EQ(f->StsBr1->text(), "Total de 2 registros encontrados.") << "an empty text lists everything";
        // "0x" is no decimal number, and on leaving the edit 20 is stored in its place, under a
        // key made of CONSULTA_ and the dataset's name. setText moves no focus, so the exit
        // handler is called by hand.
        f->edtQtdeRegistros->setText(QStringLiteral("0x"));
        f->edtQtdeRegistrosExit();
        EXPECT_EQ(LerIniPersonalizado(QStringLiteral("REGISTROS_QTDE.ini"), QStringLiteral("QTDE"),
                                      QStringLiteral("CONSULTA_cds_procura_cidades")),
                  "20");
    }
    // The end of the block above destroyed the dialog, and this is what its destruction must leave
    // behind. Without the condition the list has three rows again, LONDRINA included.
    EXPECT_EQ(procura.dst().sql(), original) << "the query gets its text back";
    EXPECT_TRUE(procura.isActive()) << "and the list is read again with it";
    EXPECT_EQ(procura.recordCount(), 3);

    procura.dst().setSql(original);
    std::unique_ptr<TFrm_Con_Pai> f(TFrm_Con_Pai::CreateLista(nullptr, procura));
    f->show();
    f->EdtPesquisa->setText(QStringLiteral("CURI"));
    f->BtnExecutaPesquisa->click();
    // The query sorts by name, so CURITIBA comes first and CURIUVA last. Moving to the last row
    // shows that Enter takes the current row and not simply the first one.
    procura.last();
    QTest::keyClick(f->DBGridLista, Qt::Key_Return);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(procura.field(QStringLiteral("CI_NOME")).asString(), "CURIUVA");

    // Accepting only hid the dialog. Its result is cleared so that the Accepted expected below can
    // come from nothing but the double click.
    f->setResult(0);
    f->show();
    // The positions are read once the window is really on the screen, when its layout has settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    const QRect painel = f->pnBuscandoRegistros->geometry();
    // One pixel of slack covers the rounding of QRect::center to whole numbers.
    EXPECT_NEAR(painel.center().x(), f->width() / 2 - 6, 1) << "the busy panel sits in the middle, not over the search line";
    EXPECT_NEAR(painel.center().y(), f->height() / 2 - 2, 1);
    procura.first();
    // visualRect answers in the viewport's coordinates, so the clicks go to the viewport and not
    // to the grid itself.
    const QRect celula = f->DBGridLista->visualRect(f->DBGridLista->model()->index(0, 1));
    QTest::mouseClick(f->DBGridLista->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(f->DBGridLista->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(f->result(), QDialog::Accepted);

    f->show();
    f->EdtPesquisa->setText(QStringLiteral("12"));
    // The timer's handler is called directly, so the test needs no waiting and decides exactly
    // which text it meets: "12" is taken as a code, "LOND" as a name to search.
    f->tmExecutaTimer();
    EXPECT_TRUE(f->EdtPesquisa->text().isEmpty()) << "a code clears the text and does not search";
    f->setResult(0);
    f->EdtPesquisa->setText(QStringLiteral("LOND"));
    f->tmExecutaTimer();
    EXPECT_EQ(f->result(), QDialog::Accepted) << "a single match is chosen at once";

    QStringList acoes;
    // Stands in for opening the registry: it notes the action's name and returns at once, as if
    // the user had already closed the window.
    ExecucaoAcoes::DefinirExecutor([&](const QString &acao, bool cadastroModal) {
        EXPECT_TRUE(cadastroModal) << "the registry opens in pick mode";
        acoes.append(acao);
    });
    // Answers for one dataset and field alone and gives an empty text for others, so CURITIBA in
    // the search line proves that the registry's CI_NOME was read.
    Ambiente().ValorCampo = [](const QString &ds, const QString &campo) {
        return ds == QLatin1String("cds_cidades") && campo == QLatin1String("CI_NOME") ? QStringLiteral("CURITIBA") : QString();
    };
    f->BtnCadastrarClick();
    EXPECT_EQ(acoes, QStringList{"Cad_Cidades"});
    EXPECT_EQ(f->EdtPesquisa->text(), "CURITIBA");
    // The name brought back was also searched: one row is left of the two or three listed before.
    EXPECT_EQ(procura.recordCount(), 1);
}

// Enter in the search line searches and moves the focus to the grid when there are rows, but does
// not choose, not even a single match. A second Enter, now in the grid, makes the choice. Each
// case opens a dialog of its own on the same dataset.
TEST_F(ConsultaPaiTest, EnterSearchesInTheLineAndChoosesInTheGrid)
{
    GravadorDialogos dialogos;
    struct Caso
    {
        const char *como;
        QString texto;
        int linhas;
        QList<Qt::Key> depois;  // keys to the focused widget after Enter in the line
        // Needed beside the result: QDialog::Rejected is 0, the same value as a dialog nobody has
        // answered, so only the visibility tells Esc from a dialog still open.
        bool aberto;
        int resultado;
        QString escolhida;
    };
    const Caso casos[] = {
        {"Enter in the line, nothing found", QStringLiteral("XYZ"), 0, {}, true, 0, {}},
        {"Enter in the line, one match", QStringLiteral("LOND"), 1, {}, true, 0, {}},
        {"Enter in the line, two matches", QStringLiteral("CURI"), 2, {}, true, 0, {}},
        {"Enter in the grid", QStringLiteral("CURI"), 2, {Qt::Key_Down, Qt::Key_Return}, false, QDialog::Accepted, QStringLiteral("CURIUVA")},
        {"Esc", QStringLiteral("CURI"), 2, {Qt::Key_Escape}, false, QDialog::Rejected, {}},
    };
    for (const Caso &c : casos) {
        std::unique_ptr<TFrm_Con_Pai> f(TFrm_Con_Pai::CreateLista(nullptr, procura));
        f->show();
        f->activateWindow();
        // Without an active window QApplication::focusWidget() is null, and the focus checks below
        // would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get())) << c.como;
        QTest::keyClicks(f->EdtPesquisa, c.texto);
        QTest::keyClick(f->EdtPesquisa, Qt::Key_Return);
        EXPECT_EQ(procura.recordCount(), c.linhas) << c.como;
        EXPECT_EQ(QApplication::focusWidget(), c.linhas ? static_cast<QWidget *>(f->DBGridLista) : f->EdtPesquisa) << c.como;
        // The focused widget is asked for again at each key, so the keys go where the user's
        // would. In the grid case Down leaves CURITIBA for CURIUVA and Return chooses it.
        for (Qt::Key tecla : c.depois)
            QTest::keyClick(QApplication::focusWidget(), tecla);
        EXPECT_EQ(f->isVisible(), c.aberto) << c.como;
        EXPECT_EQ(f->result(), c.resultado) << c.como;
        if (!c.escolhida.isEmpty()) {
            EXPECT_EQ(procura.field(QStringLiteral("CI_NOME")).asString(), c.escolhida) << c.como;
        }
    }
}

// Columns 2 to 7 are hidden when the window's title, the CF_OUTROSRAMOS flag and the name in
// CF_OUTROSRAMOS_NOME all fit. The first case meets the three conditions; the others fail by the
// flag, by the name and by the title, in that order.
TEST_F(ConsultaPaiTest, BoxesOnOfferShowTheirOwnColumns)
{
    // CI_NOME is repeated under aliases to reach the twelve columns the check counts on, without a
    // wider table.
    Cadeia oferta(nullptr, QStringLiteral("cds_ImoveisOferta"), QStringLiteral("T_CIDADE"),
                  QStringLiteral("select CI_CODIGO, CI_NOME, CI_NOME C2, CI_NOME C3, CI_NOME C4, CI_NOME C5, CI_NOME C6, CI_NOME C7, "
                                 "CI_NOME C8, CI_NOME C9, CI_NOME C10, CI_NOME C11 from T_CIDADE where CI_NOME like '%' || :P0 || '%'"));
    oferta.dst().setDatabase(m.db());
    QString outrosRamos, nomeRamo;
    Ambiente().NomeImoveis = [] { return QStringLiteral("Boxes"); };
    // The two strings are captured by reference, so each case changes the configuration just by
    // assigning them.
    Ambiente().Configuracao = [&](const QString &coluna) {
        return coluna == QLatin1String("CF_OUTROSRAMOS") ? outrosRamos : coluna == QLatin1String("CF_OUTROSRAMOS_NOME") ? nomeRamo : QString();
    };
    struct Caso
    {
        const char *titulo, *ramo, *nome;
        bool box;
    };
    const Caso casos[] = {
        {"Boxes EM OFERTA - Consulta", "S", "Box", true},
        {"Boxes EM OFERTA - Consulta", "N", "BOX", false},
        {"Boxes EM OFERTA - Consulta", "S", "Vaga", false},
        {"IMÓVEIS EM OFERTA - Consulta", "S", "BOX", false},
    };
    for (const Caso &c : casos) {
        outrosRamos = QString::fromLatin1(c.ramo);
        nomeRamo = QString::fromLatin1(c.nome);
        std::unique_ptr<TFrm_Con_Pai> f(TFrm_Con_Pai::CreateLista(nullptr, oferta));
        // Set before the search, because the title takes part in deciding which columns are shown.
        f->setWindowTitle(QString::fromUtf8(c.titulo));
        f->show();
        f->BtnExecutaPesquisa->click();
        ASSERT_EQ(f->DBGridLista->model()->columnCount(), 12);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(f->DBGridLista->isColumnHidden(i), c.box && i >= 2 && i <= 7) << c.titulo << c.nome << " column " << i;
            // The last column takes whatever room is left.
            if (c.box && (i == 1 || (i >= 8 && i < 11))) {
                EXPECT_EQ(f->DBGridLista->columnWidth(i), 100) << " column " << i;
            } else if (c.box && i == 11) {
                EXPECT_GE(f->DBGridLista->columnWidth(i), 100);
            }
        }
        // Closed so that the next case opens its dialog on a dataset that has to be read afresh.
        oferta.close();
    }
    // This dataset is local to the test, so the fixture's destructor does not detach it from the
    // database as it does procura.
    oferta.dst().setDatabase(QSqlDatabase());
}
