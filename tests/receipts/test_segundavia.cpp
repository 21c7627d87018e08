// The second copies of settled receipts as a user drives them.
#include "../contracts/reajustes/ConsultaEFiltro.h"
#include "Captura.h"
#include "GravadorDialogos.h"
#include "RecibosQuitadosTeste.h"
#include "RelogioTeste.h"

#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "user_reports/AberturaRelatorios.h"
#include "platform/data/DataSource.h"
#include "platform/report/Saidas.h"
#include "platform/textprint/DocumentoTexto.h"
#include "platform/textprint/TrabalhoTexto.h"
#include "platform/ui/DbGrid.h"
#include "receipts/USegundaViaRecibo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace RecibosQuitadosTeste;

namespace segundavia_teste {

// What reached the output: per job, preview or print, one run or not, and
// its page text.
struct Saida
{
    bool visualizar;
    bool lote;
    // Tells the layouts apart: the tests expect 30 lines for one copy and 66 for two.
    int linhasPorPagina;
    QString texto;
};

// Flattens a job into plain text that can be searched. Each row's cells are joined into one line
// and trimmed at both ends, while the spaces between columns stay, so patterns must allow for
// them. Pages follow one another with no mark between them.
QString TextoDoTrabalho(const txt::TrabalhoTexto &trabalho)
{
    QStringList linhas;
    for (const txt::PaginaTexto &p : trabalho.paginas())
        for (const QList<txt::Celula> &l : p.linhas) {
            QString linha;
            for (const txt::Celula &c : l)
                linha += c.caractere;
            linhas << linha.trimmed();
        }
    return linhas.join(QLatin1Char('\n'));
}

// The report generator as the second copy hands over to it: the opening
// recorded, never shown.
class GeradorGravado : public QWidget, public relusr::JanelaGerador
{
public:
    // Shared by all instances because the registry's factory makes a new widget for each opening,
    // and the test holds no pointer to it. The fixture's destructor empties it.
    static inline QStringList chamadas;
    // Finds the data sets by name and writes down what they hold at this moment, since the caller
    // widens the list again afterwards.
    bool Preparar(const relusr::AberturaRelatorios &abertura) override
    {
        QStringList codigos;
        // Stays -1 if no item set is handed over, which cannot be mistaken for a set with no rows.
        int itens = -1;
        for (const relusr::ConjuntoColocado &c : abertura.conjuntos) {
            if (c.nome == QLatin1String("Recibos")) {
                for (c.dados->first(); !c.dados->eof(); c.dados->next())
                    codigos << c.dados->field(QStringLiteral("RL_CODIGO")).asString();
            } else if (c.nome == QLatin1String("Recibos - Itens")) {
                itens = c.dados->recordCount();
            }
        }
        // The texts go in with one arg call and the number with a second, because the form of arg
        // that takes several values accepts strings only.
        chamadas << QStringLiteral("%1 (%2) recibos %3 itens %4")
                        .arg(abertura.grupo, abertura.valorCatalogo().toString(), codigos.join(QLatin1Char(',')))
                        .arg(itens);
        // Answers that the generator did not get ready, so the tests also cover how the window
        // recovers from that.
        return false;
    }
};

class SegundaViaTest : public ::testing::Test
{
protected:
    SegundaViaTest()
    {
        // The base records come first, then the settings these receipts are printed with. The
        // tests that expect 30 lines a page run with CF_RECIBOSDUASVIAS at 'N'.
        Cadastros(m);
        m.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIARIA TESTE', CF_CIDADEIMOB = 'PORTO ALEGRE', "
                                  "CF_RECIBOSVALORPROP = 'S', CF_RECIBOSDUASVIAS = 'N', CF_RECIBOSACENTUACAO = 'C'"));
    }
    // The list is static and would otherwise carry its entries into the next test of the same run.
    ~SegundaViaTest() override { GeradorGravado::chamadas.clear(); }

    template <class Janela>
    std::unique_ptr<Janela> abrir()
    {
        // Works for both windows because they share the constructor arguments and the Saida hook.
        // The window has no parent, so the returned pointer is its one owner. The hook captures
        // the fixture, which therefore has to outlive the window.
        auto janela = std::make_unique<Janela>(nullptr, m.dm, busca);
        janela->Saida = [this](const txt::TrabalhoTexto &t, bool visualizar, bool lote) {
            // The job arrives by reference, so its text and page length are copied out here.
            saidas << Saida{visualizar, lote, t.linhasPorPagina(), TextoDoTrabalho(t)};
            // Under Xvfb each job is kept as the preview draws it.
            if (const QString pasta = qEnvironmentVariable("VELQ_CAPTURAS"); !pasta.isEmpty())
                rel::SalvarPdf(txt::DocumentoDoTrabalho(t, QStringLiteral("Recibo Locação"), true),
                               pasta + QStringLiteral("/segunda_via_%1_%2.pdf").arg(++m_trabalhos).arg(t.linhasPorPagina()));
        };
        janela->show();
        janela->activateWindow();
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return janela;
    }
    // Replaces a field's content through key events, so that whatever the window does on typing
    // and on focus happens as it would for a user.
    static void digitar(QLineEdit *edit, const char *texto)
    {
        // The focus reaches the field only in an active window, and the tests open modal dialogs
        // in between that take the activation away.
        edit->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(edit->window()));
        edit->setFocus();
        // Select all and delete first, or the new text would be added to an old value such as
        // "0007".
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(texto));
    }
    // Returns the codes in the order listed. A closed data set gives an empty list, so an empty
    // result alone does not show that the list is open.
    static QList<int> codigos(ds::DbGrid *grade, const char *campo)
    {
        QList<int> r;
        ds::DataSet &d = *grade->dataSource()->dataSet();
        if (!d.isActive())
            return r;
        // The current row decides what the window prints or previews next, so the walk has to put
        // the cursor back.
        const auto marca = d.bookmark();
        for (d.first(); !d.eof(); d.next())
            r << d.field(QString::fromLatin1(campo)).asInteger();
        d.gotoBookmark(marca);
        return r;
    }
    // The receipt numbers printed, one per job.
    QStringList impressos() const
    {
        QStringList r;
        for (const Saida &s : saidas) {
            // The label is 9 characters long, which is where the 9 below comes from. The number
            // runs to the next space or line end, so "REC. Nº: 2" gives "2"; a job without the
            // label gives "?", which keeps one entry per job.
            const qsizetype i = s.texto.indexOf(QStringLiteral("REC. Nº: "));
            r << (i < 0 ? QStringLiteral("?") : s.texto.mid(i + 9).section(QLatin1Char(' '), 0, 0).section(QLatin1Char('\n'), 0, 0));
        }
        return r;
    }
    // Registers in the program-wide registry, which outlives the fixture. A test that calls this
    // needs a SemGerador to take the entry out again.
    void usarGerador()
    {
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_GeradorRelatorios"),
                                                      [](QWidget *) -> QWidget * { return new GeradorGravado; });
    }

    // busca is built from m.dm, so m has to stay declared before it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    // Fixes today's date, from which the tenant's window takes its starting range of one year
    // back.
    RelogioTeste relogio{QDate(2024, 5, 20)};
    GravadorDialogos dialogos;
    QList<Saida> saidas;
    int m_trabalhos = 0;
};

// Removes the generator from the registry at the end of the scope, including when an ASSERT leaves
// the test early.
struct SemGerador
{
    ~SemGerador() { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios")); }
};

// A contract typed, padded, parsed and bound with the date range: its
// receipts newest first; a bad code and a contract without receipts say so
// and leave the printing buttons off.
TEST_F(SegundaViaTest, LocatarioPorContratoNoPeriodoMaisRecenteAntes)
{
    // Receipts 1 and 2 are listed for the starting range. Receipt 3 belongs to the same contract
    // but was paid on January 10, 2023, before the range starts on May 20, 2023.
    QuitarLocatario(m, {.numero = 1, .itens = {{"A", "1000,00"}, {"L", "20,00"}}, .locacao = 7});
    QuitarLocatario(m, {.numero = 2, .mes = QStringLiteral("04/24"), .itens = {{"A", "1000,00"}}, .pagamento = QDate(2024, 4, 10), .locacao = 7});
    QuitarLocatario(m, {.numero = 3, .mes = QStringLiteral("01/23"), .itens = {{"A", "900,00"}}, .pagamento = QDate(2023, 1, 10), .locacao = 7});
    // Read before the window opens, for comparison once it is gone.
    const QString original = m.dm.cds_reciblocEstorno.dst().sql();
    {
        // The inner block destroys the window before the last two checks, which look at the shared
        // data module.
        auto janela = abrir<TFrm_SegundaViaReciboLocatario>();
        EXPECT_EQ(janela->windowTitle(), "SEGUNDA VIA RECIBO - LOCATÁRIO");
        EXPECT_EQ(janela->EdtDataIni->date(), QDate(2023, 5, 20));
        EXPECT_EQ(janela->EdtDataFim->date(), QDate(2024, 5, 20));
        // Reads the four buttons afresh at each call, in the order print, preview, preview all,
        // formats.
        const auto botoes = [&] {
            return QList<bool>{janela->BtnImprimir->isEnabled(), janela->BtnVisualizar->isEnabled(),
                               janela->BtnVisualizarTodos->isEnabled(), janela->BtnFormatos->isEnabled()};
        };
        const QList<bool> desligados{false, false, false, false};
        EXPECT_EQ(botoes(), desligados);

        // The look-up fills the field; the tenant's search still waits.
        EscolherNaConsulta(janela->BtnLocacao, QStringLiteral("LOCAÇÕES COM ALUGUEIS QUITADOS - LOCATÁRIO / Consulta"),
                           QStringLiteral("RL_LOCACAO"), 7);
        // A picked code is padded to four digits, as a typed one is once it has been searched.
        EXPECT_EQ(janela->EdtLocacao->text(), "0007");
        EXPECT_FALSE(janela->GridRecibos->dataSource()->dataSet()->isActive());

        dialogos.responder(Dialogos::Ok);
        // The text is not a number, so it must be refused before any search.
        digitar(janela->EdtLocacao, "abc");
        QTest::mouseClick(janela->BtnPesquisar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Código de locação inválido. Por favor, informe um código válido.");
        EXPECT_EQ(dialogos.ultimo().titulo, "Erro (Código da Locação)");
        EXPECT_EQ(botoes(), desligados);

        dialogos.responder(Dialogos::Ok);
        // A valid code, but the three receipts above all belong to contract 7. The field is
        // emptied as well, ready for another code.
        digitar(janela->EdtLocacao, "1");
        QTest::mouseClick(janela->BtnPesquisar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Locação informada não possui nenhum recibo quitado para ser impresso.");
        EXPECT_EQ(dialogos.ultimo().titulo, "Atenção (Código da Locação)");
        EXPECT_TRUE(janela->EdtLocacao->text().isEmpty());

        // Enter moves on from a typed code; the search waits for its button.
        digitar(janela->EdtLocacao, "7");
        QTest::keyClick(janela->EdtLocacao, Qt::Key_Return);
        // The list must still be closed here; otherwise Enter would have searched already.
        EXPECT_FALSE(janela->GridRecibos->dataSource()->dataSet()->isActive());
        QTest::mouseClick(janela->BtnPesquisar, Qt::LeftButton);
        EXPECT_EQ(janela->EdtLocacao->text(), "0007");
        EXPECT_EQ(codigos(janela->GridRecibos, "RL_CODIGO"), QList<int>({2, 1})) << "receipt 3 was paid before the range";
        EXPECT_EQ(botoes(), QList<bool>({true, true, true, true}));
        // The last row is receipt 1, the one with two items. Receipt 2 has a single item, so
        // reading both shows that the item list changed with the row.
        janela->GridRecibos->dataSource()->dataSet()->last();
        EXPECT_EQ(codigos(janela->GridItens, "DRL_ITEM"), QList<int>({1, 2})) << "the items follow the receipt";
        capturar(*janela, "segunda_via_locatario");

        // "Visualizar" and a double click preview the current receipt;
        // "Visualizar Todos" previews each in turn and ends past the last:
        // "Imprimir" then prints the last one, on its own.
        janela->GridRecibos->dataSource()->dataSet()->first();
        QTest::mouseClick(janela->BtnVisualizar, Qt::LeftButton);
        // A hidden column has an empty rectangle, and a click at its centre would miss the row.
        int coluna = 0;
        while (janela->GridRecibos->isColumnHidden(coluna))
            ++coluna;
        // Row index 1 is the second in the list, receipt 1.
        const QRect linha2 = janela->GridRecibos->visualRect(janela->GridRecibos->model()->index(1, coluna));
        // Mouse events go to the viewport, where an item view receives them. The single click
        // makes the row current before the double click acts on it.
        QTest::mouseClick(janela->GridRecibos->viewport(), Qt::LeftButton, {}, linha2.center());
        QTest::mouseDClick(janela->GridRecibos->viewport(), Qt::LeftButton, {}, linha2.center());
        QTest::mouseClick(janela->BtnVisualizarTodos, Qt::LeftButton);
        QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
        EXPECT_EQ(impressos(), QStringList({"2", "1", "2", "1", "1"}));
        QList<bool> visualizou;
        for (const Saida &s : saidas)
            visualizou << s.visualizar;
        EXPECT_EQ(visualizou, QList<bool>({true, true, true, true, false}));
        EXPECT_EQ(saidas.last().linhasPorPagina, 30);
        EXPECT_TRUE(saidas.last().texto.contains(QStringLiteral("==> RECIBO SEGUNDA VIA <==")));
        // The second item belongs to receipt 1, so the job printed the items of its own receipt.
        EXPECT_TRUE(saidas.last().texto.contains(QStringLiteral("ITEM 2")));
        EXPECT_EQ(janela->GridRecibos->dataSource()->dataSet()->field(QStringLiteral("RL_CODIGO")).asInteger(), 1);

        QTest::keyClick(janela.get(), Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
    }
    // The data module is shared, so a statement left narrowed would affect whoever opens this data
    // set next.
    EXPECT_EQ(m.dm.cds_reciblocEstorno.dst().sql(), original) << "the list's statement is back as it was";
    EXPECT_FALSE(m.dm.cds_reciblocEstorno.isActive());
}

// "Todas" and both filters keep to the payment-date range.
TEST_F(SegundaViaTest, LocatarioTodasEFiltrosDentroDoPeriodo)
{
    // Two contracts with one receipt each in the range, and an older one of contract 7 that meets
    // the contract conditions but not the dates.
    QuitarLocatario(m, {.numero = 1, .itens = {{"A", "1000,00"}}, .locacao = 1});
    QuitarLocatario(m, {.numero = 2, .itens = {{"A", "1000,00"}}, .locacao = 7});
    QuitarLocatario(m, {.numero = 3, .mes = QStringLiteral("01/23"), .itens = {{"A", "900,00"}}, .pagamento = QDate(2023, 1, 10), .locacao = 7});
    auto janela = abrir<TFrm_SegundaViaReciboLocatario>();

    // The choices are numbered 0 for one contract, 1 for "Filtradas" and 2 for "Todas".
    QTest::mouseClick(janela->RGSelecao->button(2), Qt::LeftButton);
    EXPECT_FALSE(janela->EdtLocacao->isEnabled());
    QTest::mouseClick(janela->BtnPesquisar, Qt::LeftButton);
    EXPECT_EQ(codigos(janela->GridRecibos, "RL_CODIGO").size(), 2);
    EXPECT_TRUE(janela->BtnImprimir->isEnabled());

    FiltrarPor(janela->btnFiltrar, QStringLiteral("Locação"), QStringLiteral("igual"), QStringLiteral("7"));
    EXPECT_EQ(codigos(janela->GridRecibos, "RL_CODIGO"), QList<int>({2})) << "receipt 3 meets the condition but was paid before";
    // Applying a filter moves the choice to "Filtradas" without a click on it.
    EXPECT_TRUE(janela->RGSelecao->button(1)->isChecked());
    EXPECT_TRUE(janela->pnFiltro->isVisible());

    // The special filter: contracts 1 to 7 within the range.
    QTimer::singleShot(0, [] {
        // This runs inside the dialog's own event loop. The click that opens the dialog does not
        // return until it closes, so the timer has to be set before that click.
        auto *f = qobject_cast<TFrm_FiltroLocacoesEspecial *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        QTest::keyClicks(f->EdtCodigoIni, QStringLiteral("1"));
        QTest::keyClicks(f->EdtCodigoFim, QStringLiteral("7"));
        QTest::mouseClick(f->BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(janela->BtnFiltrarEspecial, Qt::LeftButton);
    // Codes 1 to 7 take in all three receipts by contract; the date range still drops receipt 3.
    EXPECT_EQ(codigos(janela->GridRecibos, "RL_CODIGO"), QList<int>({1, 2}));

    // "Filtradas" with an empty field closes the lists and the buttons.
    QTest::mouseClick(janela->BtnPesquisar, Qt::LeftButton);
    EXPECT_FALSE(janela->GridRecibos->dataSource()->dataSet()->isActive());
    EXPECT_FALSE(janela->BtnImprimir->isEnabled());
    QTest::mouseClick(janela->RGSelecao->button(0), Qt::LeftButton);
    // The field was disabled by "Todas" and has to come back with the choice of a single contract.
    EXPECT_TRUE(janela->EdtLocacao->isEnabled());
}

// The owner's window: "Todas" lists every settled owner receipt, a
// property's included and printed with its property; the contract field
// searches as it is left; a free filter shows the listed contract.
TEST_F(SegundaViaTest, ProprietarioTodasEBuscaAoSairDoCampo)
{
    m.executar(QStringLiteral("update IMOVEIS set IM_ENDERECO = 'RUA B, 10' where IM_CODIGO = 2"));
    // The item is worth 1000 and pays 900, the figures the printed line is checked against at the
    // end.
    QuitarProprietario(m, {.numero = 1, .itens = {{"A", "900,00", 0, 0, {{"DRP_VALOR", 1000}}}}, .locacao = 7});
    // Has no contract and was paid in 2020. It shows both that property receipts are listed and
    // that no date range applies.
    QuitarProprietario(m, {.numero = 2, .itens = {{"L", "-50,00"}}, .pagamento = QDate(2020, 1, 10), .locacao = 0});
    QuitarProprietario(m, {.numero = 3, .itens = {{"A", "900,00"}}, .locacao = 1});
    const QString original = m.dm.cds_recibproestorno.dst().sql();
    auto janela = abrir<TFrm_SegundaViaReciboProprietario>();
    EXPECT_EQ(janela->windowTitle(), "SEGUNDA VIA RECIBO - PROPRIETÁRIO");
    // These members stay null in the owner's window, so code that handles either window has to
    // check them before use.
    EXPECT_EQ(janela->EdtDataIni, nullptr);
    EXPECT_EQ(janela->BtnVisualizarTodos, nullptr);
    EXPECT_EQ(janela->Todos1Via, nullptr);

    QTest::mouseClick(janela->RGSelecao->button(2), Qt::LeftButton);
    EXPECT_EQ(codigos(janela->GridRecibos, "RP_CODIGO").size(), 3) << "no date limit";
    capturar(*janela, "segunda_via_proprietario");
    EXPECT_FALSE(janela->EdtLocacao->isEnabled());
    EXPECT_FALSE(janela->BtnLocacao->isEnabled());
    ds::DataSet &lista = *janela->GridRecibos->dataSource()->dataSet();
    // "Imprimir" takes the current row, so the property's receipt is made current first.
    ASSERT_TRUE(lista.locate(QStringLiteral("RP_CODIGO"), 2));
    QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas.at(0).texto.contains(QStringLiteral("CÓDIGO DO IMÓVEL: 2"))) << saidas.at(0).texto.toStdString();
    EXPECT_TRUE(saidas.at(0).texto.contains(QStringLiteral("ENDEREÇO: RUA B, 10"))) << saidas.at(0).texto.toStdString();
    EXPECT_TRUE(saidas.at(0).texto.contains(QStringLiteral("ESTE É UM RECIBO DE IMÓVEL")));
    // The cursor goes back to the top after printing, whereas the tenant's list in the first test
    // stayed on the last receipt.
    EXPECT_EQ(lista.field(QStringLiteral("RP_CODIGO")).asInteger(), codigos(janela->GridRecibos, "RP_CODIGO").first())
        << "back on the first receipt";

    FiltrarPor(janela->btnFiltrar, QStringLiteral("Locação"), QStringLiteral("igual"), QStringLiteral("1"));
    EXPECT_EQ(codigos(janela->GridRecibos, "RP_CODIGO"), QList<int>({3}));
    // Filled from the list, the code is not padded: "1" here, but "0001" from the look-up.
    EXPECT_EQ(janela->EdtLocacao->text(), "1") << "the field shows the listed contract";

    // The special filter lists the contracts it names.
    QTimer::singleShot(0, [] {
        auto *f = qobject_cast<TFrm_FiltroLocacoesEspecial *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // The same code at both ends narrows the range to one contract.
        QTest::keyClicks(f->EdtCodigoIni, QStringLiteral("7"));
        QTest::keyClicks(f->EdtCodigoFim, QStringLiteral("7"));
        QTest::mouseClick(f->BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(janela->BtnFiltrarEspecial, Qt::LeftButton);
    EXPECT_EQ(codigos(janela->GridRecibos, "RP_CODIGO"), QList<int>({1}));
    EXPECT_EQ(janela->EdtLocacao->text(), "7");

    // From the look-up, the focus goes to the list: the field is left and
    // its contract searched.
    QTest::mouseClick(janela->RGSelecao->button(0), Qt::LeftButton);
    // Changing the choice closes the list, so the rows found next must come from a new search.
    EXPECT_FALSE(lista.isActive());
    janela->activateWindow();
    // Leaving the field starts the search, so the field must really hold the focus before the
    // look-up takes it away.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    janela->EdtLocacao->setFocus();
    EscolherNaConsulta(janela->BtnLocacao, QStringLiteral("LOCAÇÕES COM ALUGUEIS QUITADOS - LOCATÁRIO / Consulta"),
                       QStringLiteral("RP_LOCACAO"), 1);
    EXPECT_EQ(janela->EdtLocacao->text(), "0001");
    EXPECT_EQ(codigos(janela->GridRecibos, "RP_CODIGO"), QList<int>({3}));

    // Choosing the single contract again closes the list left by the last search.
    QTest::mouseClick(janela->RGSelecao->button(0), Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    digitar(janela->EdtLocacao, "x");
    // Tab leaves the field, which here does the work of the tenant's "Pesquisar" button. The
    // answer to the message was set beforehand, since it opens within this key press.
    QTest::keyClick(janela->EdtLocacao, Qt::Key_Tab);
    EXPECT_EQ(dialogos.ultimo().texto, "Código de locação inválido. Por favor, informe um código válido.");
    digitar(janela->EdtLocacao, "7");
    QTest::keyClick(janela->EdtLocacao, Qt::Key_Tab);
    EXPECT_EQ(janela->EdtLocacao->text(), "0007");
    EXPECT_EQ(codigos(janela->GridRecibos, "RP_CODIGO"), QList<int>({1}));

    // The fee column is calculated: it does not order.
    dialogos.responder(Dialogos::Ok);
    // The signal is emitted directly with the field, which spares finding the column's place in
    // the header.
    emit janela->GridItens->titleClicked(&janela->GridItens->dataSource()->dataSet()->field(QStringLiteral("DRL_TAXAADMVALOR")));
    EXPECT_EQ(dialogos.ultimo().titulo, "Atenção (Ordenação)");

    QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(saidas.size(), 2);
    // The fee is the difference: 1000,00 less the 900,00 paid gives 100,00. The pattern allows any
    // number of spaces between the columns.
    EXPECT_TRUE(saidas.at(1).texto.contains(QRegularExpression(QStringLiteral("ITEM 1 +1\\.000,00 +100,00 +900,00"))))
        << "value, fee and paid value: " << saidas.at(1).texto.toStdString();

    QTest::mouseClick(janela->BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    // The window still exists at this point, so it is closing it, not destroying it, that closes
    // the list.
    EXPECT_FALSE(lista.isActive());
    EXPECT_EQ(m.dm.cds_recibproestorno.dst().sql(), original) << "the list's statement is back as it was";
}

// The print kind: the first "Imprimir" prints the layout whatever the model;
// after it, the model ("G") reaches the report generator with the list
// narrowed to the receipt; an empty catalogue says so; the formats menu
// previews with one or two copies and "Todos (1 Via)..." prints each
// receipt as a job of its own.
TEST_F(SegundaViaTest, TipoDeImpressaoFormatosEGerador)
{
    // Declared before the window, so it is destroyed after it: the registry entry remains for as
    // long as the window can use it.
    SemGerador semGerador;
    m.executar(QStringLiteral("update CONFIGURACOES set CF_MODELORECIBOLOC = 'G'"));
    // Receipt 1 has one item and receipt 2 has two, so the item count recorded by the generator
    // also tells which receipt it was given.
    QuitarLocatario(m, {.numero = 1, .itens = {{"A", "1000,00"}}, .locacao = 7});
    QuitarLocatario(m, {.numero = 2, .mes = QStringLiteral("04/24"), .itens = {{"A", "1000,00"}, {"L", "5,00"}}, .locacao = 7});
    auto janela = abrir<TFrm_SegundaViaReciboLocatario>();
    digitar(janela->EdtLocacao, "7");
    QTest::mouseClick(janela->BtnPesquisar, Qt::LeftButton);
    EXPECT_FALSE(janela->DefinidoGerador->isEnabled()) << "no generator registered";
    EXPECT_FALSE(janela->DefinidoWord->isVisible());

    QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
    // The model is already "G", yet this first print comes out as a text job.
    EXPECT_EQ(impressos(), QStringList({"2"}));
    dialogos.responder(Dialogos::Ok);
    // The second print does follow the model, and the empty RELATORIOS table leads to the message.
    QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Desculpe, não existem relatórios configurados para este cadastro.");
    EXPECT_EQ(dialogos.ultimo().titulo, "Gerador de Relatórios");

    // RL_CODIGO names a column here and in the receipts too; the recorded code 2 is a receipt, not
    // a report. Report 102 belongs to the owner's group, which the tenant's window must not ask
    // for.
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_NOME, RL_GRUPO) values (101, 'Segunda via', 'RECIBOS LOCATARIO 2ªVia')"));
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_NOME, RL_GRUPO) values (102, 'Outro', 'RECIBOS PROPRIETARIO 2ªVia')"));
    usarGerador();
    QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
    // Receipt 2 alone, with its two items, although the list holds two receipts. The catalogue
    // value is a pattern that ends before the "ª".
    EXPECT_EQ(GeradorGravado::chamadas, QStringList({"RECIBOS LOCATARIO 2ªVia (%RECIBOS LOCATARIO 2%) recibos 2 itens 2"}));
    EXPECT_EQ(codigos(janela->GridRecibos, "RL_CODIGO"), QList<int>({2, 1})) << "the list whole again";
    // The generator answered false, and the window must still be usable afterwards.
    EXPECT_TRUE(janela->isEnabled());

    // ">" pops the menu up, set to preview; its entries preview.
    saidas.clear();
    // The click returns with the menu still open, so the menu must not block; a blocking one would
    // hold the test here.
    QTest::mouseClick(janela->BtnFormatos, Qt::LeftButton);
    EXPECT_TRUE(janela->PopupFormatos->isVisible());
    // The generator was registered after this window opened, so the entry cannot keep the disabled
    // state it had at the start.
    EXPECT_TRUE(janela->DefinidoGerador->isEnabled());
    janela->PopupFormatos->hide();
    // The entries are triggered directly once the menu is hidden, and they keep the preview
    // setting that ">" gave them.
    janela->PreDefinido2Vias->trigger();
    janela->PreDefinido1Via->trigger();
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_EQ(QList<int>({saidas.at(0).linhasPorPagina, saidas.at(1).linhasPorPagina}), QList<int>({66, 30}));
    EXPECT_TRUE(saidas.at(0).visualizar && saidas.at(1).visualizar);
    janela->DefinidoGerador->trigger();
    // One opening came from "Imprimir" and one from this entry.
    EXPECT_EQ(GeradorGravado::chamadas.size(), 2);

    saidas.clear();
    janela->Todos1Via->trigger();
    // Two jobs in list order, each with one receipt number, rather than a single job holding both.
    EXPECT_EQ(impressos(), QStringList({"2", "1"}));
    for (const Saida &s : saidas)
        EXPECT_TRUE(!s.visualizar && s.lote && s.linhasPorPagina == 30);
}

} // namespace segundavia_teste
