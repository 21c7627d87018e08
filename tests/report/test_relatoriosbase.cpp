// The report frames, the report filter dialog and the cities report, on the
// project's schema, read back from the PDF they print.
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelatorioExemplo.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/reports/UFiltroCidades.h"
#include "common/reports/UFiltro_AgendaTelefonica.h"
#include "common/reports/URelCidades.h"
#include "common/forms/uFiltroDados.h"
#include "platform/report/Saidas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace relatoriosbase_teste {

// The logged user's agency for as long as it lives.
class AgenciaTeste
{
public:
    // The code is captured by value, because the function may be called long after the caller's
    // string is gone.
    explicit AgenciaTeste(const QString &codigo)
    {
        TFrm_RelPai::AgenciaUsuarioLogado = [codigo] { return codigo; };
    }
    // Restoring in the destructor also covers a test that leaves early through an ASSERT, so the
    // next test does not inherit this agency.
    ~AgenciaTeste() { TFrm_RelPai::AgenciaUsuarioLogado = m_anterior; }
    // A copy would put the previous function back when it died, while the first object was still
    // meant to be in force.
    AgenciaTeste(const AgenciaTeste &) = delete;
    AgenciaTeste &operator=(const AgenciaTeste &) = delete;

private:
    // Member initializers run before the constructor's body, so this keeps the function in place
    // before the new one is set. Assigned later, it would save the replacement.
    std::function<QString()> m_anterior = TFrm_RelPai::AgenciaUsuarioLogado;
};

using FiltroCidadesTeste = FiltroEmPdf<TFrm_FiltroCidades>;

// Base of the tests on the project's schema: a fixed clock, the data module, the report module on
// top of it, and a folder for the PDFs. The constructor fills in the company names that headers
// and footers print and leaves a small, known set of states and one agency.
class RelatoriosBaseTest : public ::testing::Test
{
protected:
    RelatoriosBaseTest()
    {
        // The company data is changed through the dataset and not by SQL, so the values are in the
        // very dataset object held by the data module handed to the reports.
        m.dm.cds_configuracoes.edit();
        campoConfig("CF_NOMEIMOB").setValue(QStringLiteral("IMOBILIÁRIA MODELO"));
        campoConfig("CF_RAZAOIMOB").setValue(QStringLiteral("Modelo Negócios Imobiliários Ltda"));
        m.dm.cds_configuracoes.post();
        // Only PR and SP remain because these are the two states the sample cities use. Agency 1
        // is the one that the footer tests look up.
        for (const char *sql : {
                 "delete from ESTADOS where ES_UF not in ('PR', 'SP')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'AGÊNCIA CENTRO')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    ds::Field &campoConfig(const char *nome) { return m.dm.cds_configuracoes.field(QString::fromLatin1(nome)); }

    void cidade(int codigo, const QString &nome, const char *uf = "PR")
    {
        // The values travel as parameters, so a name such as D'ÁVILA needs no escaping here.
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (:C, :N, :U)"));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("N"), nome);
        q.setParam(QStringLiteral("U"), QString::fromLatin1(uf));
        q.execSql();
    }

    // The codes follow neither the order of insertion nor that of the names. By name the codes run
    // 2, 1, 4, 3, 5, so a report in the wrong order cannot pass by chance.
    void cidadesExemplo()
    {
        cidade(3, QStringLiteral("LONDRINA"));
        cidade(1, QStringLiteral("CURITIBA"));
        cidade(4, QStringLiteral("D'ÁVILA"), "SP");
        cidade(2, QStringLiteral("ARAPONGAS"));
        cidade(5, QStringLiteral("SANTOS"), "SP");
    }

    // The cities report over every city, as a PDF.
    QString relatorioCidades(const QString &nome = QStringLiteral("cidades.pdf"))
    {
        // Closing and opening again makes the dataset read the table anew; otherwise cities
        // inserted since the last opening would be missing from the report.
        dmReport.cds_cidades.close();
        dmReport.cds_cidades.open();
        TFrm_RelCidades r(nullptr, m.dm);
        r.SetDados(dmReport.cds_cidades);
        const QString caminho = pasta.filePath(nome);
        // An EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(rel::SalvarPdf(r.Gerar(), caminho));
        return caminho;
    }

    // The members are built in this order and destroyed in reverse: the clock stands before
    // anything can ask the date, and dmReport, which is built on m.dm, goes away before m.
    RelogioTeste relogio{QDate(2026, 3, 9)};
    DataModuloTeste m;
    TDMReport dmReport{m.dm};
    QTemporaryDir pasta;
};

} // namespace relatoriosbase_teste
using namespace relatoriosbase_teste;

TEST_F(RelatoriosBaseTest, ListaDeCidadesTemCabecalhoColunasLinhasTotalERodape)
{
    cidadesExemplo();
    const QStringList linhas = leitura::LinhasPdf(relatorioCidades());
    // The full list of lines is compared, so an extra line or an agency text in the footer would
    // fail as well. Codes print with four digits, and the rows follow the name although they were
    // inserted in another order.
    EXPECT_EQ(linhas, QStringList({
                          QStringLiteral("Relatório de Cidades segunda-feira, 9 de março de 2026"),
                          QStringLiteral("IMOBILIÁRIA MODELO"),
                          QStringLiteral("Ordenado por Nome"),
                          QStringLiteral("Código Nome Estado"),
                          QStringLiteral("0002 ARAPONGAS PR"),
                          QStringLiteral("0001 CURITIBA PR"),
                          QStringLiteral("0004 D'ÁVILA SP"),
                          QStringLiteral("0003 LONDRINA PR"),
                          QStringLiteral("0005 SANTOS SP"),
                          QStringLiteral("Total de registros: 5"),
                          QStringLiteral("Modelo Negócios Imobiliários Ltda Página: 1/1"),
                      }));
}

TEST_F(RelatoriosBaseTest, AgenciaSoNoRodapeDeUsuarioLigadoAUmaAgencia)
{
    cidadesExemplo();
    // The code "1" with blanks around it still finds the agency, so it is trimmed before use. "9"
    // is a well-formed code with no row in AGENCIA, and "X1" is not a number at all.
    struct Caso
    {
        const char *codigo;
        bool mostra;
    };
    // Blank, unknown and malformed codes print no line and show nothing.
    for (const Caso &caso : {Caso{"1", true}, Caso{" 1 ", true}, Caso{"", false}, Caso{"   ", false},
                             Caso{"9", false}, Caso{"X1", false}}) {
        SCOPED_TRACE(caso.codigo);
        // Agency and dialog recorder live for one case only, so each case starts from the function
        // that was set before and from an empty list of dialogs.
        AgenciaTeste agencia(QString::fromLatin1(caso.codigo));
        GravadorDialogos dialogos;
        const QString texto = leitura::TextoPdf(relatorioCidades());
        EXPECT_EQ(texto.contains(QStringLiteral("Agência: AGÊNCIA CENTRO")), caso.mostra);
        // A footer label left with its initial text would show up here, which is a different
        // failure from showing the wrong agency.
        EXPECT_FALSE(texto.contains(QStringLiteral("Nome da Agência")));
        // A code that leads to no agency must stay silent: the report prints without the line and
        // asks the user nothing.
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
    }
}

TEST_F(RelatoriosBaseTest, DuasPaginasNumeradasNoSegundoPasso)
{
    // This object matters for its destructor, which puts the previous function back. The counting
    // function assigned next takes the place of the one it installed.
    AgenciaTeste agencia(QStringLiteral("1"));
    int leituras = 0;
    TFrm_RelPai::AgenciaUsuarioLogado = [&leituras] {
        ++leituras;
        return QStringLiteral("1");
    };
    // The number in the name is padded to three digits, so the order by name is also the order by
    // code and the rows can be checked by counting up from 1.
    for (int i = 1; i <= 90; ++i)
        cidade(i, QStringLiteral("CIDADE %1").arg(i, 3, 10, QLatin1Char('0')));
    const QString pdf = relatorioCidades();
    // The report has two pages and each prints the agency in its footer, so a count of one shows
    // that the name is kept after the first lookup.
    EXPECT_EQ(leituras, 1) << "the agency is read once for every footer";
    ASSERT_EQ(leitura::PaginasPdf(pdf), 2);
    const QStringList p1 = leitura::LinhasPdf(pdf, 1);
    const QStringList p2 = leitura::LinhasPdf(pdf, 2);
    // The first page already knows the final page count, which can be printed only after the whole
    // report has been laid out once.
    EXPECT_EQ(p1.constLast(), QStringLiteral("Modelo Negócios Imobiliários Ltda Agência: AGÊNCIA CENTRO Página: 1/2"));
    EXPECT_EQ(p2.constLast(), QStringLiteral("Modelo Negócios Imobiliários Ltda Agência: AGÊNCIA CENTRO Página: 2/2"));
    EXPECT_TRUE(p2.contains(QStringLiteral("Total de registros: 90")));
    // Every page has the header and the headings; the rows run on in order.
    QStringList linhas;
    for (const QStringList &pagina : {p1, p2}) {
        // The first 20 characters are exactly the title; the date that follows on the same line is
        // left out of the comparison.
        EXPECT_EQ(pagina.at(0).left(20), QStringLiteral("Relatório de Cidades"));
        EXPECT_EQ(pagina.at(3), QStringLiteral("Código Nome Estado"));
        // Only rows hold " CIDADE " in capitals with a blank on each side. The title and the
        // headings do not, so the lines collected here are rows alone.
        for (const QString &l : pagina)
            if (l.contains(QStringLiteral(" CIDADE ")))
                linhas << l;
    }
    ASSERT_EQ(linhas.size(), 90);
    // Row i = 0 must read "0001 CIDADE 001 PR". Checking each position shows that no row was lost
    // or repeated at the page break.
    for (int i = 0; i < 90; ++i)
        EXPECT_EQ(linhas.at(i), QStringLiteral("%1 CIDADE %2 PR").arg(i + 1, 4, 10, QLatin1Char('0')).arg(i + 1, 3, 10, QLatin1Char('0')));
}

TEST_F(RelatoriosBaseTest, LogoDoRelatorioVemDaConfiguracao)
{
    cidadesExemplo();
    // No logo has been stored yet, and the report prints without any image.
    EXPECT_EQ(leitura::ImagensPdf(relatorioCidades(QStringLiteral("sem.pdf"))), 0);

    // The logo is changed between two reports. The second one shows it because relatorioCidades
    // builds a new report each time, which reads the configuration as it is then.
    m.dm.cds_configuracoes.edit();
    campoConfig("CF_LOGOREL").setValue(LogoPng(136, 52, Qt::darkBlue));
    m.dm.cds_configuracoes.post();
    const QString pdf = relatorioCidades(QStringLiteral("com.pdf"));
    EXPECT_EQ(leitura::ImagensPdf(pdf), 1);
    // The picture does not disturb the header text: the company's name is still the second line,
    // as in a report without a logo.
    EXPECT_EQ(leitura::LinhasPdf(pdf).at(1), QStringLiteral("IMOBILIÁRIA MODELO"));
}

// Going to another window and back keeps the filter; the dialog drops it when
// the report preview it opened closes.
TEST_F(RelatoriosBaseTest, FiltroSoCaiQuandoAPreviaDoRelatorioFecha)
{
    cidadesExemplo();
    TFrm_FiltroCidades filtro(nullptr, dmReport);
    filtro.show();
    // The test is about activation, so it has to wait until the window system has really made the
    // dialog active before it goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&filtro));
    const QString original = dmReport.cds_cidades.dst().sql();
    filtro.AplicarFiltro(QStringLiteral("(CI_ESTADO = 'SP')"), QStringLiteral(" Estado igual SP"));

    // A second top-level window takes the activation away and gives it back, which sends the
    // dialog the same events as the closing of a preview would, but with no report printed.
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    filtro.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&filtro));
    EXPECT_TRUE(filtro.pnFiltro->isVisible());
    EXPECT_EQ(dmReport.cds_cidades.dst().sql(), original + QStringLiteral(" WHERE  (CI_ESTADO = 'SP')"));
    // Two of the five sample cities are in SP, so the filter is also still in force on the open
    // rows and not just in the SQL text.
    EXPECT_EQ(dmReport.cds_cidades.recordCount(), 2);

    bool previa = false;
    // The click below does not return while the preview is open, so the step that closes it must
    // be queued first. The timer fires inside the preview's own event loop.
    QTimer::singleShot(0, [&previa] {
        auto *janela = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        // Set only after the window has been found, because a failed ASSERT leaves just this
        // function and the test would carry on.
        previa = true;
        janela->reject();
    });
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    EXPECT_TRUE(previa);
    EXPECT_FALSE(filtro.pnFiltro->isVisible());
    // With the preview closed, the SQL is back to its text from before the filter and the dataset
    // has been read again with all five cities.
    EXPECT_EQ(dmReport.cds_cidades.dst().sql(), original);
    EXPECT_EQ(dmReport.cds_cidades.recordCount(), 5);
}

// Adds the sample cities and an open filter dialog that records its reports as PDFs. The dialog is
// a member, so it is built before the constructor's body inserts the cities; its reports find them
// because the data is read when a report is asked for.
class FiltroCidadesTest : public RelatoriosBaseTest
{
protected:
    FiltroCidadesTest()
    {
        cidadesExemplo();
        filtro.show();
        QApplication::processEvents();
    }

    QStringList linhasDetalhe(const QString &pdf)
    {
        QStringList linhas;
        const QStringList todas = leitura::LinhasPdf(pdf);
        for (qsizetype i = todas.indexOf(QStringLiteral("Código Nome Estado")) + 1; i < todas.size(); ++i) {
            if (todas.at(i).startsWith(QStringLiteral("Total de registros")))
                break;
            linhas << todas.at(i);
        }
        return linhas;
    }

    // The header's third line says how the report is ordered and filtered, after the title and the
    // company's name.
    QString descricao(const QString &pdf) { return leitura::LinhasPdf(pdf).at(2); }

    FiltroCidadesTeste filtro{nullptr, dmReport};
};

TEST_F(FiltroCidadesTest, IntervaloDeNomesComParametrosEOrdem)
{
    EXPECT_EQ(filtro.windowTitle(), QStringLiteral("CIDADES - Relatório"));
    EXPECT_EQ(filtro.size(), QSize(450, 212));
    // The letters are typed in lower case on purpose: the field turns them into capitals, which
    // the comparison with the stored names depends on.
    QTest::keyClicks(filtro.EdtnomeIni, QStringLiteral("b"));
    QTest::keyClicks(filtro.EdtnomeFim, QStringLiteral("m"));
    EXPECT_EQ(filtro.EdtnomeIni->text(), QStringLiteral("B"));
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 1);
    // The preview button marks this report as a preview, and the dialog's own flag is cleared
    // again afterwards so that a later print does not become one too.
    EXPECT_TRUE(filtro.previas.at(0));
    EXPECT_FALSE(filtro.PreVisualizar);
    // The label keeps the double blanks of the pieces it is put together from, while the text read
    // from the PDF has single ones, hence the two spellings.
    EXPECT_EQ(filtro.lblFiltro->text(), QStringLiteral("Ordenado por Nome |  maior que B e  menor que M"));
    EXPECT_EQ(descricao(filtro.pdfs.at(0)), QStringLiteral("Ordenado por Nome | maior que B e menor que M"));
    // ARAPONGAS comes before B and SANTOS after M. LONDRINA stays because L comes before M; a name
    // that started with M and went on would sort after the bare letter and be left out.
    EXPECT_EQ(linhasDetalhe(filtro.pdfs.at(0)),
              QStringList({QStringLiteral("0001 CURITIBA PR"), QStringLiteral("0004 D'ÁVILA SP"), QStringLiteral("0003 LONDRINA PR")}));
    // The typed texts reach the database only as parameters.
    EXPECT_EQ(dmReport.cds_cidades.dst().sql(), QStringLiteral("select * from CIDADES WHERE  CI_NOME >= :NOME_INI AND CI_NOME <= :NOME_FIM"));

    // Only the end, in code order: the range is on the code.
    QTest::mouseClick(filtro.RGOrdem.at(0), Qt::LeftButton);
    // Changing the order empties the range: M was typed as a name and would mean nothing as a
    // code.
    EXPECT_TRUE(filtro.EdtnomeFim->text().isEmpty());
    QTest::keyClicks(filtro.EdtnomeFim, QStringLiteral("3"));
    QTest::mouseClick(filtro.BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 2);
    EXPECT_FALSE(filtro.previas.at(1));
    EXPECT_EQ(filtro.lblFiltro->text(), QStringLiteral("Ordenado por Código |  menor que 3"));
    // The limit itself is included, so code 3 prints, and the rows now follow the code instead of
    // the name.
    EXPECT_EQ(linhasDetalhe(filtro.pdfs.at(1)),
              QStringList({QStringLiteral("0001 CURITIBA PR"), QStringLiteral("0002 ARAPONGAS PR"), QStringLiteral("0003 LONDRINA PR")}));

    // A quote typed in the range is just a character.
    QTest::mouseClick(filtro.RGOrdem.at(1), Qt::LeftButton);
    QTest::keyClicks(filtro.EdtnomeIni, QStringLiteral("D'Á"));
    QTest::mouseClick(filtro.BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 3);
    // D'ÁVILA equals the typed start up to its length and sorts after it, so it is the first row.
    // SANTOS is there because the end of the range was emptied along with the change of order.
    EXPECT_EQ(linhasDetalhe(filtro.pdfs.at(2)),
              QStringList({QStringLiteral("0004 D'ÁVILA SP"), QStringLiteral("0003 LONDRINA PR"), QStringLiteral("0005 SANTOS SP")}));

    // Nothing typed: every city.
    filtro.EdtnomeIni->clear();
    QTest::mouseClick(filtro.BtnImprimir, Qt::LeftButton);
    EXPECT_EQ(linhasDetalhe(filtro.pdfs.at(3)).size(), 5);
    // With both fields empty the description ends after the order, with no separator left over.
    EXPECT_EQ(descricao(filtro.pdfs.at(3)), QStringLiteral("Ordenado por Nome"));
}

TEST_F(FiltroCidadesTest, DadosVaziosRecusamORelatorio)
{
    // ZZ sorts after SANTOS, the last city, so the range holds no row.
    QTest::keyClicks(filtro.EdtnomeIni, QStringLiteral("ZZ"));
    GravadorDialogos dialogos;
    // The answer is queued before the click, since the dialog is raised and answered while the
    // click is still being handled.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    EXPECT_TRUE(filtro.pdfs.isEmpty());
    // The dialog records the refusal in this flag and also clears its preview flag, so the next
    // attempt starts like the first.
    EXPECT_TRUE(filtro.RelatorioCancelado);
    EXPECT_FALSE(filtro.PreVisualizar);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Filtro)"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
}

TEST_F(FiltroCidadesTest, FiltroGenericoSubstituiOAnteriorEIgnoraOIntervalo)
{
    const QString original = dmReport.cds_cidades.dst().sql();
    filtro.AplicarFiltro(QStringLiteral("(CI_ESTADO = 'PR')"), QStringLiteral(" Estado igual PR"));
    // The second filter starts again from the original SQL. Added to the first, it would ask for
    // cities in PR and SP at once and find none.
    filtro.AplicarFiltro(QStringLiteral("(CI_ESTADO = 'SP')"), QStringLiteral(" Estado igual SP"));
    EXPECT_EQ(dmReport.cds_cidades.dst().sql(), original + QStringLiteral(" WHERE  (CI_ESTADO = 'SP')"));
    EXPECT_TRUE(filtro.pnFiltro->isVisible());
    // The dialog grows by exactly the height of the panel that describes the filter, and goes back
    // to 212 when the filter is removed.
    EXPECT_EQ(filtro.height(), 212 + filtro.pnFiltro->height());

    // With the range in force only SANTOS would print. D'ÁVILA in the result shows that the
    // generic filter puts the typed range aside.
    QTest::keyClicks(filtro.EdtnomeIni, QStringLiteral("S"));
    QTest::mouseClick(filtro.BtnImprimir, Qt::LeftButton);
    // Printing twice shows that the filter outlasts a print and that its description is set anew
    // each time, not added to the last one.
    QTest::mouseClick(filtro.BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 2);
    EXPECT_EQ(filtro.lblFiltro->text(), QStringLiteral("Ordenado por Nome |  Estado igual SP"));
    EXPECT_EQ(linhasDetalhe(filtro.pdfs.at(1)), QStringList({QStringLiteral("0004 D'ÁVILA SP"), QStringLiteral("0005 SANTOS SP")}));

    // Removing the filter by hand restores the SQL, hides the panel and reads all five cities
    // again, with no report in between.
    QTest::mouseClick(filtro.btnRemover, Qt::LeftButton);
    EXPECT_EQ(dmReport.cds_cidades.dst().sql(), original);
    EXPECT_FALSE(filtro.pnFiltro->isVisible());
    EXPECT_EQ(filtro.height(), 212);
    EXPECT_EQ(dmReport.cds_cidades.recordCount(), 5);
}

TEST_F(FiltroCidadesTest, FiltroCanceladoNoConstrutorNaoMudaNada)
{
    const QString original = dmReport.cds_cidades.dst().sql();
    QTest::keyClicks(filtro.EdtnomeIni, QStringLiteral("A"));
    QString titulo;
    // The filter builder is modal and holds the click until it closes, so the function that reads
    // its title and cancels it has to be queued beforehand.
    QTimer::singleShot(0, [&titulo] {
        auto *construtor = qobject_cast<TfrmFiltroDados *>(QApplication::activeModalWidget());
        ASSERT_NE(construtor, nullptr);
        titulo = construtor->LblTitulo->text();
        QTest::mouseClick(construtor->btnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(filtro.btnFiltrar, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Filtro ao Relatório de Cidades"));
    EXPECT_EQ(dmReport.cds_cidades.dst().sql(), original);
    EXPECT_FALSE(filtro.pnFiltro->isVisible());
    // The typed name is gone even though the builder was cancelled, while the SQL and the panel
    // stay as they were: the range is emptied by opening the builder, not by accepting a filter.
    EXPECT_TRUE(filtro.EdtnomeIni->text().isEmpty());
}

TEST_F(FiltroCidadesTest, EscFechaEDevolveOSqlEOPacote)
{
    // The packet size is set before the second dialog is built, because the dialog takes note of
    // it and changes it in its constructor. The fixture's own dialog was built earlier and cannot
    // show this.
    dmReport.cds_cidades.setPacketRecords(50);
    FiltroCidadesTeste outro(nullptr, dmReport);
    EXPECT_EQ(dmReport.cds_cidades.packetRecords(), -1);
    outro.show();
    const QString original = dmReport.cds_cidades.dst().sql();
    QTest::keyClicks(outro.EdtnomeIni, QStringLiteral("C"));
    QTest::mouseClick(outro.BtnImprimir, Qt::LeftButton);
    // A print leaves the range's SQL in the dataset, so there is something to undo when the dialog
    // closes. Without this check the one after Esc could pass for no reason.
    EXPECT_NE(dmReport.cds_cidades.dst().sql(), original);
    // Esc goes through the dialog's rejection, and both the SQL and the packet size of 50 must
    // come back on that path, for the next user of the same dataset.
    QTest::keyClick(&outro, Qt::Key_Escape);
    EXPECT_FALSE(outro.isVisible());
    EXPECT_EQ(outro.result(), QDialog::Rejected);
    EXPECT_EQ(dmReport.cds_cidades.dst().sql(), original);
    EXPECT_EQ(dmReport.cds_cidades.packetRecords(), 50);
}

TEST_F(RelatoriosBaseTest, ModuloDeRelatoriosLeAgendaPorNomeECaixaComCentroDeCustos)
{
    // ZELIA has the lower code and is inserted first, so finding ANTONIO on the first row can only
    // come from ordering by name. The second cash entry has no cost centre.
    for (const char *sql : {
             "insert into AGENDATELEFONICA (AG_CODIGO, AG_NOME) values (1, 'ZELIA')",
             "insert into AGENDATELEFONICA (AG_CODIGO, AG_NOME) values (2, 'ANTONIO')",
             "insert into CENTROCUSTO values (1, 'ADMINISTRATIVO')",
             "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_CENTRODECUSTOS) values ('2026-03-09', 1, 'C', 1234.5, 1)",
             "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2026-03-09', 2, 'D', 10)",
         })
        m.executar(QString::fromLatin1(sql));
    dmReport.cds_agendatelefonica.open();
    EXPECT_EQ(dmReport.cds_agendatelefonica.field(QStringLiteral("AG_NOME")).asString(), QStringLiteral("ANTONIO"));

    Cadeia &caixa = dmReport.cds_caixa;
    caixa.open();
    // Both entries must be there. A join that demanded a cost centre would drop the second one
    // without notice.
    ASSERT_EQ(caixa.recordCount(), 2);
    ASSERT_TRUE(caixa.locate(QStringLiteral("CX_SEQ"), 1));
    // The description is not a column of CAIXA: it is brought in from CENTROCUSTO through the code
    // 1 stored in the entry.
    EXPECT_EQ(caixa.field(QStringLiteral("CC_DESCRICAO")).asString(), QStringLiteral("ADMINISTRATIVO"));
    EXPECT_EQ(caixa.field(QStringLiteral("CX_VALOR")).displayText(), QStringLiteral("1.234,50"));
    ASSERT_TRUE(caixa.locate(QStringLiteral("CX_SEQ"), 2));
    // The entry without a cost centre keeps its row and reads null in the joined column.
    EXPECT_TRUE(caixa.field(QStringLiteral("CC_DESCRICAO")).isNull());
}

TEST_F(RelatoriosBaseTest, ModuloDeRelatoriosJuntaAsContasAsSuasParcelas)
{
    // Each account gets one instalment and its own partner row, so the single row opened below
    // must join the account, the name and the instalment's amount. Parents are inserted before the
    // rows that refer to them.
    for (const char *sql : {
             "insert into CENTROCUSTO values (1, 'ADMINISTRATIVO')",
             "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'PAPELARIA')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'MARIA')",
             "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_CENTROCUSTO) values (1, 1, 1)",
             "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VALOR) values (1, 1, 250.75)",
             "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE) values (1, 1)",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR) values (1, 2, 1500)",
             "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_AGENCIA) values (3, 12)",
             "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_VALOR, CC_COBRANCA) values ('2026-03-10', 1, 5, 3)",
             "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_VALOR, CC_COBRANCA) values ('2026-03-09', 2, 7, 3)",
         })
        m.executar(QString::fromLatin1(sql));
    Cadeia &pagar = dmReport.cds_contaspagar;
    pagar.open();
    // The three values come from three tables: the supplier's name, the cost centre's description
    // and the amount of the instalment, which is not kept in the account itself.
    EXPECT_EQ(pagar.field(QStringLiteral("FO_NOME")).asString(), QStringLiteral("PAPELARIA"));
    EXPECT_EQ(pagar.field(QStringLiteral("CC_DESCRICAO")).asString(), QStringLiteral("ADMINISTRATIVO"));
    EXPECT_EQ(pagar.field(QStringLiteral("CGP_VALOR")).displayText(), QStringLiteral("250,75"));
    Cadeia &receber = dmReport.cds_contasreceber;
    receber.open();
    EXPECT_EQ(receber.field(QStringLiteral("CL_NOME")).asString(), QStringLiteral("MARIA"));
    EXPECT_EQ(receber.field(QStringLiteral("CP_VALOR")).displayText(), QStringLiteral("1.500,00"));
    Cadeia &conta = dmReport.cds_contacorrente;
    conta.open();
    // The first row is the one inserted last, dated 2026-03-09, ahead of the one from 2026-03-10:
    // the entries are ordered by date.
    EXPECT_EQ(conta.field(QStringLiteral("CC_SEQ")).asInteger(), 2);
    // Agency 12 is read from the billing configuration with code 3, to which the entry points
    // through CC_COBRANCA.
    EXPECT_EQ(conta.field(QStringLiteral("CC_AGENCIA")).asInteger(), 12);
}

namespace relatoriosbase_teste {

using FiltroAgendaTeste = FiltroEmPdf<TFrm_FiltroAgendaTelefonica>;

} // namespace relatoriosbase_teste
using namespace relatoriosbase_teste;

TEST_F(RelatoriosBaseTest, AgendaTelefonicaEmPaisagemPorNome)
{
    FiltroAgendaTeste filtro{nullptr, dmReport};
    EXPECT_EQ(filtro.windowTitle(), QStringLiteral("AGENDA TELEFÔNICA - Relatório"));
    filtro.show();
    // The choice of order has no use in this dialog, whose report is listed by name, so its group
    // is hidden.
    EXPECT_FALSE(filtro.findChild<QWidget *>(QStringLiteral("RGOrdem"))->isVisible());
    {
        // The table is still empty here, and the report is refused with the same message as in the
        // cities dialog. The recorder is confined to this block, so its prepared answer does not
        // reach the second print.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(filtro.BtnImprimir, Qt::LeftButton);
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia.")});
        EXPECT_TRUE(filtro.pdfs.isEmpty());
    }
    // The first row fills every column, the second only the city and the third neither, to show
    // that empty columns print nothing.
    for (const char *sql : {
             "insert into AGENDATELEFONICA values (1, 'Zélia Souza', 'Zé', 'z@x.com', '4133334444', '4122223333', '41999998888', "
             "'4155556666', 'Curitiba')",
             "insert into AGENDATELEFONICA (AG_CODIGO, AG_NOME, AG_CIDADE) values (2, 'Ana D''Ávila', 'Londrina')",
             "insert into AGENDATELEFONICA (AG_CODIGO, AG_NOME) values (3, 'Bruno')",
         })
        m.executar(QString::fromUtf8(sql));
    // The same dialog is used again after its refusal, so the cancelled report must not keep a
    // later one from printing.
    QTest::mouseClick(filtro.BtnImprimir, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 1);
    const QString pdf = filtro.pdfs.at(0);
    // The size is read back as width, " x " and height, so a first number greater than the second
    // means a page lying on its side.
    const QStringList tamanho = leitura::TamanhoPaginaPdf(pdf).split(QStringLiteral(" x "));
    ASSERT_EQ(tamanho.size(), 2);
    EXPECT_GT(tamanho.at(0).toDouble(), tamanho.at(1).toDouble()) << "landscape";
    const QStringList linhas = leitura::LinhasPdf(pdf);
    const qsizetype titulos = linhas.indexOf(QStringLiteral("Cód. Nome Cidade Contato E-mail Residencial Comercial Celular Fax"));
    ASSERT_GE(titulos, 0) << linhas.join(u'\n').toStdString();
    const QStringList detalhe = linhas.mid(titulos + 1, 3);
    // The rows follow the name, not the code. The fax is the last value although the city is the
    // last column stored, and the home number 4122223333 comes before 4133334444, which the insert
    // gives first: the report sets its own column order.
    EXPECT_EQ(detalhe, (QStringList{QStringLiteral("0002 Ana D'Ávila Londrina"), QStringLiteral("0003 Bruno"),
                                    QStringLiteral("0001 Zélia Souza Curitiba Zé z@x.com 4122223333 4133334444 41999998888 4155556666")}))
        << linhas.join(u'\n').toStdString();
}
