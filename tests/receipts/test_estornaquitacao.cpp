// The three settlement histories as a user drives them.
#include "../contracts/reajustes/ConsultaEFiltro.h"
#include "GravadorDialogos.h"
#include "RecibosQuitadosTeste.h"
#include "RelogioTeste.h"

#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "receipts/JanelasEstornos.h"
#include "receipts/UEstornaQuitacaoImovel.h"
#include "receipts/UEstornaQuitacaoLocatario.h"
#include "receipts/UEstornaQuitacaoProprietario.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace RecibosQuitadosTeste;

namespace estornaquitacao_teste {

// Shared ground for the tests: registers filled by Cadastros, the look-up module whose data sets
// the windows use, a clock at 20/05/2024 and recorded dialogs. A message or question is modal, so
// its answer is queued with dialogos.responder before the action that raises it.
class EstornaQuitacaoTest : public ::testing::Test
{
protected:
    EstornaQuitacaoTest() { Cadastros(m); }
    // The rights source is static and the rights test gives it a lambda that refers to a local
    // string, so it is reset here after each test.
    ~EstornaQuitacaoTest() override { DireitosUsuario::DefinirFonte({}); }

    // Types as a user does. The window must be active for focus to move, and the final Tab makes
    // the field lose it, which runs the exit handling that formats the text and lists the
    // receipts. An empty texto just clears the field and leaves it.
    static void digitar(QLineEdit *edit, const char *texto)
    {
        edit->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(edit->window()));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(texto));
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // Returns an empty list for a closed data set. The walk really moves the shared cursor and
    // leaves it at the end, so a test that goes on to act on a particular receipt has to position
    // it again.
    static QList<int> codigos(ds::DbGrid *grade, const char *campo)
    {
        QList<int> r;
        ds::DataSet &d = *grade->dataSource()->dataSet();
        if (!d.isActive())
            return r;
        for (d.first(); !d.eof(); d.next())
            r << d.field(QString::fromLatin1(campo)).asInteger();
        return r;
    }
    // linha is the row as displayed. A hidden column has an empty rectangle whose centre would
    // miss the row, so the first visible one is clicked. teclas carries Ctrl for adding to the
    // selection.
    static void clicarLinha(ds::DbGrid *grade, int linha, Qt::KeyboardModifiers teclas = {})
    {
        int coluna = 0;
        while (grade->isColumnHidden(coluna))
            ++coluna;
        const QRect r = grade->visualRect(grade->model()->index(linha, coluna));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, teclas, r.center());
    }
    int contar(const char *sql) const { return m.ler(QString::fromLatin1(sql)).toInt(); }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2024, 5, 20)};
    GravadorDialogos dialogos;
};

TEST_F(EstornaQuitacaoTest, LocatarioPorCodigoDigitadoEstornaOAtual)
{
    QuitarLocatario(m, {.numero = 1, .itens = {{"A", "1000,00"}, {"L", "20,00"}}, .locacao = 7});
    // Contract 7 gets both receipts, which leaves contract 1 without any for the second refusal
    // below. Receipt 1 is the one with two items.
    QuitarLocatario(m, {.numero = 2, .mes = QStringLiteral("04/24"), .itens = {{"A", "1000,00"}}, .locacao = 7});
    TFrm_EstornaQuitacaoLocatario janela(nullptr, busca, m.db());
    janela.show();
    EXPECT_FALSE(janela.BtnEstornaRecibo->isEnabled());

    dialogos.responder(Dialogos::Ok);
    digitar(janela.EdtLocacao, "abc");
    EXPECT_EQ(dialogos.ultimo().texto, "Código de locação inválido. Por favor, informe um código válido.");
    EXPECT_EQ(dialogos.ultimo().titulo, "Erro (Código da Locação)");
    dialogos.responder(Dialogos::Ok);
    digitar(janela.EdtLocacao, "1");
    EXPECT_EQ(dialogos.ultimo().texto, "Locação informada não possui nenhuma quitação para exibir.");
    EXPECT_TRUE(janela.EdtLocacao->text().isEmpty());

    digitar(janela.EdtLocacao, "7");
    EXPECT_EQ(janela.EdtLocacao->text(), "0007");
    // The later month comes first, so last() goes to receipt 1, whose two items the item grid then
    // shows.
    EXPECT_EQ(codigos(janela.GridRecibos, "RL_CODIGO"), QList<int>({2, 1}));
    janela.GridRecibos->dataSource()->dataSet()->last();
    EXPECT_EQ(codigos(janela.DBGridLista, "DRL_ITEM"), QList<int>({1, 2}));

    dialogos.responder(Dialogos::Ok);
    // The button reverses the current record; this puts the cursor on receipt 1.
    janela.GridRecibos->dataSource()->dataSet()->last();
    QTest::mouseClick(janela.BtnEstornaRecibo, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Recibo estornado com sucesso.");
    EXPECT_EQ(dialogos.ultimo().titulo, "Atenção (Estorno de recibo)");
    EXPECT_EQ(codigos(janela.GridRecibos, "RL_CODIGO"), QList<int>({2}));
    EXPECT_EQ(contar("select count(*) from LANCLOC where LL_LOCACAO = 7"), 1);
    EXPECT_EQ(contar("select count(*) from CAIXA where CX_TIPO = 'S'"), 1);
}

// "Todas", a filter and "Retira Filtro"; the look-up module's text is as
// it was once the window is gone.
TEST_F(EstornaQuitacaoTest, LocatarioFiltroERetiraFiltroDevolvemOTextoOriginal)
{
    QuitarLocatario(m, {.numero = 1, .itens = {{"A", "1000,00"}}, .locacao = 1});
    QuitarLocatario(m, {.numero = 2, .itens = {{"A", "1000,00"}}, .locacao = 7});
    // The window rewrites the statement of a data set that belongs to busca, so the text is kept
    // before the window exists and compared after the inner block has destroyed it.
    const QString original = busca.cds_reciblocEstorno->dst().sql();
    {
        TFrm_EstornaQuitacaoLocatario janela(nullptr, busca, m.db());
        janela.show();
        // Button 2 lists everything, button 1 is the filtered state and button 0 waits for a
        // contract.
        QTest::mouseClick(janela.RGSelecao->button(2), Qt::LeftButton);
        EXPECT_EQ(codigos(janela.GridRecibos, "RL_CODIGO").size(), 2);
        FiltrarPor(janela.btnFiltrar, QStringLiteral("Locação"), QStringLiteral("igual"), QStringLiteral("7"));
        EXPECT_EQ(codigos(janela.GridRecibos, "RL_CODIGO"), QList<int>({2}));
        // Applying the filter moves the choice to button 1 by itself, and the contract comes
        // unpadded as "7", unlike the "0007" of a typed or looked-up code.
        EXPECT_TRUE(janela.RGSelecao->button(1)->isChecked());
        EXPECT_TRUE(janela.pnFiltro->isVisible());
        EXPECT_EQ(janela.EdtLocacao->text(), "7");
        QTest::mouseClick(janela.btnRemover, Qt::LeftButton);
        EXPECT_FALSE(janela.pnFiltro->isVisible());
        EXPECT_EQ(codigos(janela.GridRecibos, "RL_CODIGO").size(), 2);

        QTest::mouseClick(janela.RGSelecao->button(0), Qt::LeftButton);
        EXPECT_FALSE(janela.GridRecibos->dataSource()->dataSet()->isActive());

        // The next click opens a modal filter and doesn't return until it closes, so the timer is
        // set first; it fires inside the filter's own event loop, where activeModalWidget() is
        // that filter. The range 7 to 7 leaves receipt 2.
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<TFrm_FiltroLocacoesEspecial *>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            QTest::keyClicks(f->EdtCodigoIni, QStringLiteral("7"));
            QTest::keyClicks(f->EdtCodigoFim, QStringLiteral("7"));
            QTest::mouseClick(f->BtnAplicar, Qt::LeftButton);
        });
        QTest::mouseClick(janela.BtnFiltrarEspecial, Qt::LeftButton);
        EXPECT_EQ(codigos(janela.GridRecibos, "RL_CODIGO"), QList<int>({2}));
        EXPECT_TRUE(janela.pnFiltro->isVisible());
        QTest::mouseClick(janela.btnRemover, Qt::LeftButton);

        QTest::mouseClick(janela.RGSelecao->button(0), Qt::LeftButton);
        // The look-up fills the field as typing would: padded to four digits and with the contract
        // listed at once.
        EscolherNaConsulta(janela.BtnLocacao, QStringLiteral("LOCAÇÕES COM ALUGUEIS A ESTORNAR - Consulta"), QStringLiteral("RL_LOCACAO"), 7);
        EXPECT_EQ(janela.EdtLocacao->text(), "0007");
        EXPECT_EQ(codigos(janela.GridRecibos, "RL_CODIGO"), QList<int>({2}));
    }
    EXPECT_EQ(busca.cds_reciblocEstorno->dst().sql(), original);
    // Destroying the window must close the data set as well as restore its text.
    EXPECT_FALSE(busca.cds_reciblocEstorno->isActive());
}

TEST_F(EstornaQuitacaoTest, ProprietarioSelecaoComCtrlETodos)
{
    // Receipt n gets month n, padded with a zero: 1 is 01/24 and 5 is 05/24.
    for (int mes = 1; mes <= 5; ++mes)
        QuitarProprietario(m, {.numero = mes, .mes = QStringLiteral("%1/24").arg(mes, 2, 10, QLatin1Char('0')), .itens = {{"L", "10,00"}}});
    TFrm_EstornaQuitacaoProprietario janela(nullptr, busca, m.db());
    janela.show();
    // The previous month narrows a contract's listing.
    EXPECT_EQ(janela.edtMesRef->text(), "04/24");
    digitar(janela.EdtLocacao, "1");
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({4}));

    janela.edtMesRef->clear();
    digitar(janela.EdtLocacao, "1");
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({5, 4, 3, 2, 1}));
    // Rows 0, 1 and 2 hold receipts 5, 4 and 3; the first click selects alone and the Ctrl clicks
    // add to it, which gives the (3) in the button's text.
    clicarLinha(janela.GridRecibos, 0);
    clicarLinha(janela.GridRecibos, 1, Qt::ControlModifier);
    clicarLinha(janela.GridRecibos, 2, Qt::ControlModifier);
    ASSERT_FALSE(janela.btnRecibosSelecionados->isHidden());
    EXPECT_EQ(janela.btnRecibosSelecionados->text(), "ESTORNAR RECIBOS SELECIONADOS (3)");
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.btnRecibosSelecionados, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Recibos selecionados estornados com sucesso!");
    EXPECT_EQ(dialogos.ultimo().titulo, "[SUCESSO - ESTORNO]");
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({2, 1}));
    EXPECT_TRUE(janela.btnRecibosSelecionados->isHidden());
    EXPECT_EQ(contar("select count(*) from EXCLUIRDOSITE"), 3);

    // Reversing all asks first: Nao must leave receipts 2 and 1 in place, Sim removes them.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(janela.btnExtornarTodos, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Deseja realmente estornar todos os recibos listados?");
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO").size(), 2);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(janela.btnExtornarTodos, Qt::LeftButton);
    EXPECT_TRUE(codigos(janela.GridRecibos, "RP_CODIGO").isEmpty());
    EXPECT_EQ(contar("select count(*) from RECIBPRO"), 0);
    // Each receipt had a single "L" item, so 3 + 2 reversals account for five rows.
    EXPECT_EQ(contar("select count(*) from LANCPRO"), 5);
}

TEST_F(EstornaQuitacaoTest, ProprietarioMesDataEFiltroEspecial)
{
    QuitarProprietario(m, {.numero = 1, .mes = QStringLiteral("03/24"), .itens = {{"L", "10,00"}}});
    QuitarProprietario(m, {.numero = 2, .mes = QStringLiteral("04/24"), .itens = {{"L", "10,00"}}, .pagamento = QDate(2024, 4, 12)});
    QuitarProprietario(m, {.numero = 3, .mes = QStringLiteral("04/24"), .itens = {{"L", "10,00"}}, .locacao = 0});
    TFrm_EstornaQuitacaoProprietario janela(nullptr, busca, m.db());
    janela.show();
    QTest::mouseClick(janela.RGSelecao->button(2), Qt::LeftButton);
    // The month starts as 04/24, taken from the clock, so receipt 1 of 03/24 is missing although
    // button 2 is chosen.
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({3, 2}));
    // Month and payment date exclude each other: a filled one disables the other, so the test must
    // clear the month before typing a date.
    EXPECT_FALSE(janela.edtDataPgto->isEnabled());

    digitar(janela.edtMesRef, "0324");
    EXPECT_EQ(janela.edtMesRef->text(), "03/24");
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({1}));

    digitar(janela.edtMesRef, "");
    ASSERT_TRUE(janela.edtDataPgto->isEnabled());
    digitar(janela.edtDataPgto, "12/04/2024");
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({2}));
    EXPECT_FALSE(janela.edtMesRef->isEnabled());

    // A contract with the month.
    digitar(janela.edtDataPgto, "");
    janela.edtMesRef->setText(QStringLiteral("04/24"));
    janela.EdtLocacao->setText(QStringLiteral("1"));
    // setText doesn't leave the field, so the exit handler is called directly. Receipt 3 shares
    // the month but belongs to no contract and stays out.
    janela.EdtLocacaoExit();
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({2}));

    // No contract, month, date or filter: no statement.
    dialogos.responder(Dialogos::Ok);
    janela.edtMesRef->clear();
    QTest::mouseClick(janela.RGSelecao->button(2), Qt::LeftButton);
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO").size(), 3);
    // An unrestricted list may be viewed but not printed: with no criterion the statement is
    // refused with a message.
    janela.BtnImprimirClick();
    EXPECT_EQ(dialogos.ultimo().texto, "Atenção, para utilizar esta função, especifique ao menos um filtro na parte superior.");
    EXPECT_EQ(dialogos.ultimo().titulo, "[BLOQUEIO DE GERAÇÃO]");
}

// The special filter chooses the receipt's owner (or the contract's tenant), bound.
TEST_F(EstornaQuitacaoTest, ProprietarioFiltroEspecialPorDono)
{
    QuitarProprietario(m, {.numero = 1, .mes = QStringLiteral("03/24"), .itens = {{"L", "10,00"}}});
    QuitarProprietario(m, {.numero = 2, .mes = QStringLiteral("04/24"), .itens = {{"L", "10,00"}}});
    // Moves receipt 2 to another owner, so owner 30 matches one receipt although both were settled
    // for the same contract.
    m.executar(QStringLiteral("update RECIBPRO set RP_PROPIETARIO = 30 where RP_CODIGO = 2"));
    TFrm_EstornaQuitacaoProprietario janela(nullptr, busca, m.db());
    janela.show();
    janela.edtMesRef->clear();
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TFrm_FiltroLocacoesEspecial *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->EdtCodigoIni->isEnabled());
        QTest::keyClicks(f->EdtCodigo[CriteriosLocacoes::Proprietario], QStringLiteral("30"));
        QTest::mouseClick(f->BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(janela.BtnFiltrarEspecial, Qt::LeftButton);
    EXPECT_TRUE(janela.RGSelecao->button(1)->isChecked());
    EXPECT_TRUE(janela.lblFiltro->text().startsWith(QStringLiteral("Proprietário igual a ")));
    EXPECT_TRUE(janela.pnFiltro->isVisible());
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({2}));
}

TEST_F(EstornaQuitacaoTest, ImovelListaSoRecibosDeImovelEEscreveNaFila)
{
    QuitarProprietario(m, {.numero = 1, .itens = {{"L", "10,00"}}, .locacao = 0});
    QuitarProprietario(m, {.numero = 2, .itens = {{"L", "10,00"}}, .locacao = 1});
    m.executar(QStringLiteral("update CONFIGURACOES set CF_BOLETOSRECIBOSSITE = 'D'"));
    const QString original = busca.cds_estReciboImovel->dst().sql();
    {
        TFrm_EstornaQuitacaoImovel janela(nullptr, busca, m.db());
        janela.show();
        QTest::mouseClick(janela.RGSelecao->button(2), Qt::LeftButton);
        // Receipt 2 was settled for contract 1, so it isn't a property's receipt and is left out.
        EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({1}));
        EXPECT_FALSE(janela.EdtImovel->isEnabled());

        QTest::mouseClick(janela.RGSelecao->button(0), Qt::LeftButton);
        // Another way in than the field: setting imovel pads the code and lists the property's
        // receipts, so the button has a current record.
        janela.setProperty("imovel", 2);
        EXPECT_EQ(janela.EdtImovel->text(), "0002");
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(janela.BtnEstornaRecibo, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Recibo estornado com sucesso.");
        // LP_LANCIMOVEL 'S' and LP_IMOVEL 2 joined: the entry goes back to the property.
        EXPECT_EQ(m.ler(QStringLiteral("select LP_LANCIMOVEL || LP_IMOVEL from LANCPRO")).toString(), "S2");
        EXPECT_EQ(contar("select count(*) from EXCLUIRDOSITE where RECIBO = '1'"), 1);

        dialogos.responder(Dialogos::Ok);
        digitar(janela.EdtImovel, "x1");
        EXPECT_EQ(dialogos.ultimo().texto, "Código do imóvel inválido. Por favor, informe um código válido.");
    }
    EXPECT_EQ(busca.cds_estReciboImovel->dst().sql(), original);
}

// A title click orders the grid; F3 opens the look-up; Esc and "&Fechar" close.
TEST_F(EstornaQuitacaoTest, TituloF3EscEFechar)
{
    for (int n = 1; n <= 3; ++n)
        QuitarProprietario(m, {.numero = n, .mes = QStringLiteral("0%1/24").arg(n), .itens = {{"L", "10,00"}}, .locacao = 0});
    TFrm_EstornaQuitacaoImovel janela(nullptr, busca, m.db());
    janela.show();
    janela.setProperty("imovel", 2);
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({3, 2, 1}));
    QHeaderView *titulos = janela.GridRecibos->horizontalHeader();
    int coluna = 0;
    // The column is found by field name because its position isn't fixed by the test; the loop
    // relies on RP_MESREF being in the grid.
    while (janela.GridRecibos->fieldAt(coluna)->name() != u"RP_MESREF")
        ++coluna;
    // Five pixels in, the click lands inside the title and not on its border, where a header may
    // start a resize.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(titulos->sectionViewportPosition(coluna) + 5, 5));
    EXPECT_EQ(codigos(janela.GridRecibos, "RP_CODIGO"), QList<int>({1, 2, 3}));

    // F3 opens a modal look-up, so the check is handed over with the key press and runs while the
    // look-up is open.
    NoDialogoModal<TFrm_Con_Pai>([&] { QTest::keyClick(janela.EdtImovel, Qt::Key_F3); }, [](TFrm_Con_Pai &consulta) {
        EXPECT_EQ(consulta.windowTitle(), "IMÓVEIS COM RECIBOS A ESTORNAR - Consulta");
    });
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());

    TFrm_EstornaQuitacaoLocatario outra(nullptr, busca, m.db());
    outra.show();
    QTest::mouseClick(outra.BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(outra.isVisible());
}

// "C" sees no reversal button; "N" is refused when the window is asked for.
TEST_F(EstornaQuitacaoTest, DireitosConsultaENegado)
{
    QuitarProprietario(m, {.numero = 1, .mes = QStringLiteral("03/24"), .itens = {{"L", "10,00"}}});
    QuitarProprietario(m, {.numero = 2, .mes = QStringLiteral("04/24"), .itens = {{"L", "10,00"}}});
    // The source captures this variable by reference, so changing it later changes the rights for
    // whatever is opened next.
    QString direito = QStringLiteral("C");
    DireitosUsuario::DefinirFonte([&direito](const QString &) { return direito; });
    {
        TFrm_EstornaQuitacaoProprietario janela(nullptr, busca, m.db());
        janela.show();
        QTest::mouseClick(janela.RGSelecao->button(2), Qt::LeftButton);
        janela.edtMesRef->clear();
        QTest::mouseClick(janela.RGSelecao->button(2), Qt::LeftButton);
        clicarLinha(janela.GridRecibos, 0);
        clicarLinha(janela.GridRecibos, 1, Qt::ControlModifier);
        // The selection itself works under "C", so the button that would offer its reversal is
        // hidden by the right and not for want of rows.
        EXPECT_EQ(janela.GridRecibos->selectedBookmarks().size(), 2);
        EXPECT_TRUE(janela.BtnEstornaRecibo->isHidden());
        EXPECT_TRUE(janela.btnExtornarTodos->isHidden());
        EXPECT_TRUE(janela.btnRecibosSelecionados->isHidden());
    }
    direito = QStringLiteral("N");
    RegistroJanelas registro;
    RegistrarJanelasEstornos(registro, [this] { return &m.dm; });
    dialogos.responder(Dialogos::Ok);
    // Under "N" the factory shows the message and returns null, so a caller must be ready for no
    // window.
    EXPECT_EQ(registro.FabricaDe(QStringLiteral("TFrm_EstornaQuitacaoImovel"))(nullptr), nullptr);
    EXPECT_EQ(dialogos.ultimo().texto, "Desculpe, você não possui acesso a esta tela.");
    direito = QStringLiteral("S");
    std::unique_ptr<QWidget> janela(registro.FabricaDe(QStringLiteral("TFrm_EstornaQuitacaoLocatario"))(nullptr));
    EXPECT_NE(qobject_cast<TFrm_EstornaQuitacaoLocatario *>(janela.get()), nullptr);
}

} // namespace estornaquitacao_teste
using namespace estornaquitacao_teste;

// Before any search the grids already stand under their titles, never under
// the columns' names.
TEST_F(EstornaQuitacaoTest, AsGradesVaziasMostramSeusTitulos)
{
    // Reads the titles in the order they are displayed: logicalIndex turns the visual position
    // into the model's column, and hidden columns are skipped.
    const auto titulos = [](ds::DbGrid *grade) {
        QStringList t;
        const QHeaderView *h = grade->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (const int l = h->logicalIndex(v); !grade->isColumnHidden(l))
                t << grade->model()->headerData(l, Qt::Horizontal).toString();
        return t;
    };
    // Column names such as RP_CODIGO contain an underscore and the titles don't, so an underscore
    // gives away a grid still without its titles. The minimum of 5 keeps an empty header from
    // passing.
    const auto semNomesDeColunas = [&](ds::DbGrid *grade) {
        const QStringList t = titulos(grade);
        EXPECT_GE(t.size(), 5) << grade->objectName().toStdString();
        for (const QString &titulo : t)
            EXPECT_FALSE(titulo.contains(u'_')) << titulo.toStdString();
    };
    {
        TFrm_EstornaQuitacaoLocatario janela(nullptr, busca, m.db());
        janela.show();
        EXPECT_EQ(titulos(janela.GridRecibos),
                  QStringList({"Rec.", "Locação", "Endereço", "Locatário", "Mes/Ref", "Data", "Valor Pago", "Observações"}));
        EXPECT_EQ(titulos(janela.DBGridLista), QStringList({"Descrição", "Mes/Ref", "Valor", "Vencimento", "Valor Pago"}));
        EXPECT_TRUE(codigos(janela.GridRecibos, "RL_CODIGO").isEmpty()) << "nothing listed before a search";
        EXPECT_FALSE(janela.BtnEstornaRecibo->isEnabled());
    }
    TFrm_EstornaQuitacaoProprietario proprietario(nullptr, busca, m.db());
    TFrm_EstornaQuitacaoImovel imovel(nullptr, busca, m.db());
    // The pointers have different types, so the list names the common base explicitly.
    for (TFrm_EstornaQuitacao *janela : std::initializer_list<TFrm_EstornaQuitacao *>{&proprietario, &imovel}) {
        SCOPED_TRACE(janela->objectName().toStdString());
        semNomesDeColunas(janela->GridRecibos);
        semNomesDeColunas(janela->DBGridLista);
    }
}
