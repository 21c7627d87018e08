// The adjustment run and its review as a user drives them: a typed code,
// the modes, the review's marks by double click, "Reajustar &Marcados", the
// alteration, marks and "Reajustar &Todos", the headless run of the registry and the print.
#include "ContratosReajusteTeste.h"
#include "ConsultaEFiltro.h"
#include "DialogoModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/library/ArquivosIni.h"
#include "contracts/reajustes/RevisaoReajustes.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "contracts/reajustes/UFiltroReajuste.h"
#include "contracts/reajustes/UReajusteAlteracao.h"
#include "contracts/reajustes/UReajusteAlugueis.h"
#include "contracts/reajustes/URelReajuste.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace filtroreajuste_teste {

// Holds the real filter window over a test database, with the clock fixed at 20/03/2025 and the
// message boxes recorded. Members are built in the order declared, so the database, the look-up
// module, the clock and the recorder exist before the window and outlive it.
class FiltroReajusteTest : public ::testing::Test
{
protected:
    FiltroReajusteTest()
    {
        // The window object already exists here, but the contracts are inserted before it is
        // shown.
        ContratosReajusteTeste::Inserir(m);
        janela.show();
        QApplication::processEvents();
    }

    // Clicks "&Gerar" and hands the review it opens to `passos`.
    void gerar(const std::function<void(TFrm_ReajusteAlugueis &)> &passos)
    {
        // The review is modal and blocks the click that opens it, so its steps have to be passed
        // in and run while it is open. A failed ASSERT inside them leaves only the steps, not the
        // test.
        NoDialogoModal<TFrm_ReajusteAlugueis>(janela.BtnOK, passos);
    }

    // Pending events run first so that the grid is laid out and visualRect gives the real cell.
    // The single click comes before the double click, as it does with a real mouse, and both hit
    // the centre of the row's cell in column 2.
    static void duploClique(ds::DbGrid *grade, int linha)
    {
        QCoreApplication::processEvents();
        const QRect celula = grade->visualRect(grade->model()->index(linha, 2));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    }

    QVariant ler(const QString &sql) const { return m.ler(sql); }

    // The text of a PDF file.
    static QString textoPdf(const QString &pdf)
    {
        // Needs the pdftotext program on the path. The last "-" sends the text to standard output.
        // If the program cannot start, the result is an empty string and the checks on its
        // contents fail.
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        texto.waitForFinished();
        return QString::fromUtf8(texto.readAllStandardOutput());
    }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 20)};
    GravadorDialogos dialogos;
    TFrm_FiltroReajuste janela{nullptr, m.dm};
};

TEST_F(FiltroReajusteTest, RunReviewMarkAndApplyTheMarkedRow)
{
    // Button 2 of the group lists every contract, so no code has to be typed.
    QTest::mouseClick(janela.Selecao().RGSelecao->button(2), Qt::LeftButton);
    EXPECT_EQ(janela.lbInfo->text(), "4 Registros Listados...");
    gerar([&](TFrm_ReajusteAlugueis &r) {
        ds::DataSet &linhas = *r.GridLocacoes->dataSource()->dataSet();
        // Four contracts are listed but only two reach the review, because those outside the
        // adjustment period are left out.
        ASSERT_EQ(linhas.recordCount(), 2);
        duploClique(r.GridLocacoes, 1);
        // The cursor is placed on the second row explicitly, so the check does not depend on where
        // the double click left it. Row 1 of the grid counts from zero and is therefore the second
        // record, contract 2.
        linhas.first();
        linhas.next();
        EXPECT_EQ(linhas.field(QStringLiteral("MARCADO")).asString(), "S");
        EXPECT_EQ(linhas.field(QStringLiteral("RJ_LOCACAO")).asInteger(), 2);
        // The answer is queued before the click, since the question is asked while the click is
        // still being handled.
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(r.BtnQuitarMarcados, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Tem certeza de que deseja reajustar todas as locações marcadas?");
        EXPECT_FALSE(r.isVisible());
    });
    // One record for two reviewed rows shows that the unmarked contract was left alone.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(), 1);
    EXPECT_EQ(ler(QStringLiteral("select RJ_LOCACAO from REAJUSTE")).toInt(), 2);
    // The contract receives its anniversary, 10/03/2025, and not the day of the run, 20/03/2025.
    EXPECT_EQ(ler(QStringLiteral("select LO_ULTIMOREAJUSTE from LOCACOES where LO_CODIGO = 2")).toDate(), QDate(2025, 3, 10));
    // Applying closes the review and then the filter window behind it.
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(FiltroReajusteTest, TypedCodeAndRefusals)
{
    // With neither a code nor a mode chosen, the run is refused before any review opens.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Por favor, selecione a(s) locação(ões) antes de receber.");

    for (const char *invalido : {"4", "77", "x1"}) {
        janela.Selecao().EdtLocacao->setText(QString::fromLatin1(invalido));
        dialogos.responder(Dialogos::Ok);
        // The exit handler is called directly, as setText moves no focus. Each refused code must
        // also leave the list closed, so that a later run cannot work on old rows.
        janela.EdtLocacaoExit();
        EXPECT_EQ(dialogos.ultimo().texto, "Código de locação inválido. Por favor, informe um código válido.") << invalido;
        EXPECT_FALSE(janela.lista().isActive()) << invalido;
    }

    // A code that exists is accepted and padded to four digits, so "5" becomes "0005". Contract 5
    // is not due, which shows only when the run is started.
    janela.Selecao().EdtLocacao->setText(QStringLiteral("5"));
    janela.EdtLocacaoExit();
    EXPECT_EQ(janela.Selecao().EdtLocacao->text(), "0005");
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnOK, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("A locação selecionada não está no período de reajuste.")));
    // A run that finds nothing leaves the window open and its button enabled, so the user can
    // choose again.
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.BtnOK->isEnabled());
}

TEST_F(FiltroReajusteTest, TheRegistryRunsOneContractHeadlessAndAppliesTheSelectedRow)
{
    janela.hide();
    // The method is called by name through the meta-object system, so it must stay invokable with
    // this exact name and a single int. A rename would still compile and fail only when run.
    NoDialogoModal<TFrm_ReajusteAlugueis>([&] { QMetaObject::invokeMethod(&janela, "ReajustarLocacao", Q_ARG(int, 1)); },
                                          [](TFrm_ReajusteAlugueis &r) {
                                              // In this run the review does not offer the reversal
                                              // button.
                                              EXPECT_TRUE(r.BtnEstornar->isHidden());
                                              QTest::mouseClick(r.BtnQuitarSelecionado, Qt::LeftButton);
                                              EXPECT_FALSE(r.isVisible());
                                          });
    // The rent goes to 1061.68 and the administration fee is rewritten with it, to 100.86.
    // Checking the rent alone would miss a fee left at the old amount.
    EXPECT_EQ(Currency::fromVariant(ler(QStringLiteral("select LO_VALOR from LOCACOES where LO_CODIGO = 1"))),
              Currency::fromCents(106168));
    EXPECT_EQ(Currency::fromVariant(ler(QStringLiteral("select LO_TAXAADMVALOR from LOCACOES where LO_CODIGO = 1"))),
              Currency::fromCents(10086));
}

TEST_F(FiltroReajusteTest, ReviewMarksAllAltersARowAndAppliesAll)
{
    QTest::mouseClick(janela.Selecao().RGSelecao->button(2), Qt::LeftButton);
    gerar([&](TFrm_ReajusteAlugueis &r) {
        ds::DataSet &linhas = *r.GridLocacoes->dataSource()->dataSet();
        // Marking writes "S" in every row and unmarking leaves the field empty, not "N".
        QTest::mouseClick(r.BtnMarca, Qt::LeftButton);
        for (linhas.first(); !linhas.eof(); linhas.next())
            EXPECT_EQ(linhas.field(QStringLiteral("MARCADO")).asString(), "S");
        QTest::mouseClick(r.BtnDesmarca, Qt::LeftButton);
        for (linhas.first(); !linhas.eof(); linhas.next())
            EXPECT_TRUE(linhas.field(QStringLiteral("MARCADO")).asString().isEmpty());

        // The loop above left the cursor past the last row, so it is moved back to contract 2, the
        // row that the alteration dialog edits.
        linhas.first();
        linhas.next();  // contract 2, 2000.00
        NoDialogoModal<TFrm_ReajusteAlteracao>(r.BtnAlterar, [&](TFrm_ReajusteAlteracao &a) {
            // Letters are refused by name and the row's values show again.
            dialogos.responder(Dialogos::Ok);
            const QString percentual = a.DBEdtPercentual->text();
            const QString valor = a.DBEdtValor->text();
            // The text holds a capital letter O in place of a zero. setText does not emit
            // editingFinished, so the signal is sent by hand to run the check made on leaving the
            // edit.
            a.DBEdtPercentual->setText(QStringLiteral("1O,00"));
            emit a.DBEdtPercentual->editingFinished();
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O valor \"1O,00\" não é válido."));
            EXPECT_EQ(a.DBEdtPercentual->text(), percentual);
            // Here no signal is sent by hand and the bad rent is met on the way to saving. The
            // dialog must stay open, show the row's rent again and keep the focus in that edit.
            a.DBEdtValor->setFocus();
            a.DBEdtValor->setText(QStringLiteral("2.2OO,00"));
            dialogos.responder(Dialogos::Ok);
            QTest::mouseClick(a.BtnGravar, Qt::LeftButton);
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O valor \"2.2OO,00\" não é válido."));
            EXPECT_TRUE(a.isVisible());
            EXPECT_EQ(a.DBEdtValor->text(), valor);
            // focusWidget gives the child that holds the focus within the dialog, even when the
            // dialog is not the active window.
            EXPECT_EQ(a.focusWidget(), a.DBEdtValor);

            // Each value is derived from the other: 5 % on 2000.00 gives 2100.00, and the rent of
            // 2200.00 typed afterwards replaces the percentage with 10.
            a.DBEdtPercentual->setText(QStringLiteral("5,00"));
            emit a.DBEdtPercentual->editingFinished();
            EXPECT_EQ(a.DBEdtValor->text(), "2.100,00");
            a.DBEdtValor->setText(QStringLiteral("2.200,00"));
            QTest::mouseClick(a.BtnGravar, Qt::LeftButton);
        });
        EXPECT_EQ(linhas.field(QStringLiteral("RJ_PERCENTUALREAJ")).asCurrency(), Currency::fromInt(10));

        // Answering no keeps the review open and writes nothing, so the same button can be pressed
        // again with the other answer.
        dialogos.responder(Dialogos::Nao);
        QTest::mouseClick(r.BtnQuitarTodos, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Tem certeza de que deseja reajustar todas as locações?");
        EXPECT_TRUE(r.isVisible());
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(r.BtnQuitarTodos, Qt::LeftButton);
    });
    // Both rows are written although all marks were removed above: this button does not look at
    // the marks.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(), 2);
    EXPECT_EQ(Currency::fromVariant(ler(QStringLiteral("select LO_VALOR from LOCACOES where LO_CODIGO = 2"))), Currency::fromInt(2200));
    EXPECT_EQ(Currency::fromVariant(ler(QStringLiteral("select RJ_PERCENTUALREAJ from REAJUSTE where RJ_LOCACAO = 2"))),
              Currency::fromInt(10));
}

TEST_F(FiltroReajusteTest, MarkedContractsWithNothingMarked)
{
    dialogos.responder(Dialogos::Ok);
    // The list stays closed after the refusal, so an empty choice leaves no rows behind.
    QTest::mouseClick(janela.BtnMarcados, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe, mas não existem locações selecionadas para aplicar.")));
    EXPECT_FALSE(janela.lista().isActive());
}

// The look-up puts the chosen contract in the code edit and lists it alone;
// "Fi&ltrar" lists what the filter keeps and shows it; "Retira Filtro"
// lists every contract again.
TEST_F(FiltroReajusteTest, LookUpFilterAndRemoveFilter)
{
    // Picking contract 2 in the look-up also switches the mode to the selected contract and lists
    // it alone. The look-up's own data set must be closed again afterwards.
    EscolherNaConsulta(janela.Selecao().BtnLocacao, QStringLiteral("LOCAÇÕES - Consulta"), QStringLiteral("LO_CODIGO"), 2);
    EXPECT_EQ(janela.Selecao().EdtLocacao->text(), "0002");
    EXPECT_EQ(janela.Selecao().RGSelecao->checkedId(), SelecaoLocacao::Selecionada);
    EXPECT_EQ(janela.lbInfo->text(), "1 Registros Listados...");
    EXPECT_FALSE(busca.cds_procura_locacao->isActive());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // Goes back to the full list first, so the filter does not start from the single contract just
    // chosen.
    QTest::mouseClick(janela.Selecao().RGSelecao->button(2), Qt::LeftButton);
    // The filter keeps the bound itself: contract 2 is one of the three listed and is the one
    // shown in the code edit.
    FiltrarPor(janela.Selecao().btnFiltrar, QStringLiteral("Locação"), QStringLiteral("maior que"), QStringLiteral("2"));
    EXPECT_EQ(janela.Selecao().RGSelecao->checkedId(), SelecaoLocacao::Filtradas);
    EXPECT_EQ(janela.lbInfo->text(), "3 Registros Listados...");
    EXPECT_EQ(janela.Selecao().EdtLocacao->text().toInt(), 2);
    EXPECT_FALSE(janela.Selecao().lblFiltro->text().isEmpty());
    // isHidden reads the panel's own hidden state, whether or not its parents are on screen.
    EXPECT_FALSE(janela.Selecao().pnFiltro->isHidden());

    QTest::mouseClick(janela.Selecao().btnRemover, Qt::LeftButton);
    EXPECT_TRUE(janela.Selecao().lblFiltro->text().isEmpty());
    EXPECT_TRUE(janela.Selecao().pnFiltro->isHidden());
    EXPECT_EQ(janela.lbInfo->text(), "4 Registros Listados...");
}

TEST_F(FiltroReajusteTest, VerTutorialOpensTheConfiguredAddress)
{
    // Without a configured address the button is hidden, which the fixture's window shows before
    // anything is written.
    EXPECT_TRUE(janela.btnTutorial->isHidden());
    const QString endereco = QStringLiteral("https://www.velquora.com.br/tutoriais/reajuste");
    QString ignorado;
    // The key is "TUTORIAL_" followed by the window's name. The last argument only receives a
    // value, which is not needed when writing.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("TUTORIAL_Frm_FiltroReajuste"), endereco,
                        ignorado);
    GravadorAreaTrabalho area;
    // A second window is built after the address is stored, because the first one was set up
    // without it.
    TFrm_FiltroReajuste comTutorial(nullptr, m.dm);
    comTutorial.show();
    ASSERT_FALSE(comTutorial.btnTutorial->isHidden());
    QTest::mouseClick(comTutorial.btnTutorial, Qt::LeftButton);
    // The recorder takes the request in place of the desktop, and exactly one address must have
    // been opened.
    EXPECT_EQ(area.abertos, QList<QUrl>{QUrl(endereco)});
}

// "&Imprimir" previews every row of the review and leaves the current row.
TEST_F(FiltroReajusteTest, ReviewPrintPreviewsEveryRow)
{
    QTest::mouseClick(janela.Selecao().RGSelecao->button(2), Qt::LeftButton);
    // The directory is deleted with this object, so it is declared outside the review's steps and
    // still exists when the PDF is read.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("previa.pdf"));
    gerar([&](TFrm_ReajusteAlugueis &r) {
        ds::DataSet &linhas = *r.GridLocacoes->dataSource()->dataSet();
        // Printing has to pass over all rows, so the cursor is put on the second one to show that
        // it comes back there.
        linhas.first();
        linhas.next();
        NoDialogoModal<rel::JanelaVisualizacao>(r.BtnImprimir, [&](rel::JanelaVisualizacao &previa) {
            EXPECT_TRUE(previa.salvarComo(pdf));
        });
        EXPECT_EQ(linhas.field(QStringLiteral("RJ_LOCACAO")).asInteger(), 2);
        EXPECT_TRUE(r.isVisible());
    });
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Contratos de Locação a Reajustar"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Até 20/03/2025")));
    // The label stands once in each row's band, so its count is the number of rows printed.
    EXPECT_EQ(texto.count(QStringLiteral("Valor Reajustado:")), 2);
    // Previewing is read-only: no adjustment record may exist afterwards.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from REAJUSTE")).toInt(), 0);
}

// Runs without the filter window: rows are put straight into the review's data set, and the limit
// date is passed as text.
TEST(RelReajuste, PrintsOneBandPerRowWithTheLimitDate)
{
    DataModuloTeste m;
    for (const char *sql : {
             "insert into LOCACOES (LO_CODIGO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOCONTR, LO_PERIODO) values (7, 'N', 800, '2024-02-01', 12)",
         })
        m.executar(QString::fromUtf8(sql));
    RevisaoReajustes revisao(m.db());
    // Only contract 7 is inserted above, yet row 8 must print its own band too. Adding the code to
    // the previous rent tells the rows apart: 807.00 and 808.00.
    for (int l : {7, 8}) {
        revisao.CdsRecLocTemp.append();
        revisao.CdsRecLocTemp.field(QStringLiteral("RJ_LOCACAO")).setAsInteger(l);
        revisao.CdsRecLocTemp.field(QStringLiteral("RJ_VALORANTERIOR")).setAsCurrency(Currency::fromInt(800 + l));
        revisao.CdsRecLocTemp.post();
    }
    TFrm_RelReajuste relatorio(nullptr, m.dm, QStringLiteral("20/03/2025"));
    relatorio.SetDados(revisao.CdsRecLocTemp);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("reajuste.pdf"));
    ASSERT_TRUE(rel::SalvarPdf(relatorio.Gerar(), pdf));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished());
    const QString saida = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(saida.contains(QStringLiteral("Contratos de Locação a Reajustar"))) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Até 20/03/2025")));
    EXPECT_EQ(saida.count(QStringLiteral("Valor Reajustado:")), 2);
    // The contract code is printed with four digits, and the previous rent of row 8 appears as
    // 808,00.
    EXPECT_TRUE(saida.contains(QStringLiteral("0007")));
    EXPECT_TRUE(saida.contains(QStringLiteral("808,00")));
}

} // namespace filtroreajuste_teste
