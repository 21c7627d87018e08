// The property situation chart: its series as tables over rentals and
// recorded offers, the choice dialog and the chart window by clicks, and a
// chart printed in landscape.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "properties/reports/UGrafico_SituacaoImoveis.h"

#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace graficosituacao_teste {

using namespace situacao_grafico;

// Takes dates as yyyy-MM-dd. Where a rental has no start or no end the tables use {} instead,
// which gives an invalid date.
QDate D(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Builds the expected series from month labels MM/yy and values. Comparing whole lists also checks
// the order and that no month is missing or added.
QList<Ponto> P(std::initializer_list<std::pair<const char *, int>> pontos)
{
    QList<Ponto> l;
    for (const auto &[mes, valor] : pontos)
        l.append({QString::fromLatin1(mes), valor});
    return l;
}

// Rentals of the period 11/23 to 01/24: one starting on the 10th of
// November, one ending on the last day of December, one without the archive
// mark, one archived.
const QList<Vigencia> Vigencias = {
    {D("2023-11-10"), {}, false},
    {D("2023-10-01"), D("2023-12-31"), false},
    {D("2023-01-01"), {}, false},
    {D("2023-01-01"), {}, true},
};

// The rows cover one case each: a property to rent, one offered both ways, one for sale and one
// archived; a running rental, an archived one and one that has ended. Offers exist for the first
// and last month of the period alone, so the months between have to come from the code.
class GraficoBanco : public ::testing::Test
{
protected:
    GraficoBanco()
    {
        for (const char *sql : {
                 "insert into IMOVEIS (IM_CODIGO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) values (1, 'D', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) values (2, 'L', 'S', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA) values (3, 'V', 'N', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_STATUS, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA, IM_EXCLUIDO) values (4, 'D', 'S', 'N', 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_DATAINICIOCONTR, LO_EXCLUIDA) values (1, '2023-11-05', null)",
                 "insert into LOCACOES (LO_CODIGO, LO_DATAINICIOCONTR, LO_DATAFIMLOCACAO, LO_EXCLUIDA) values (2, '2024-02-20', null, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_DATAINICIOCONTR, LO_DATAFIMLOCACAO, LO_EXCLUIDA) values (3, '2023-06-01', '2024-01-15', 'N')",
                 "insert into OFERTAIMOVEIS (OI_MESREF, OI_CODIGO, OI_QTDE) values ('11/23', 1, 4)",
                 "insert into OFERTAIMOVEIS (OI_MESREF, OI_CODIGO, OI_QTDE) values ('11/23', 2, 5)",
                 "insert into OFERTAIMOVEIS (OI_MESREF, OI_CODIGO, OI_QTDE) values ('11/23', 3, 9)",
                 "insert into OFERTAIMOVEIS (OI_MESREF, OI_CODIGO, OI_QTDE) values ('02/24', 1, 6)",
             })
            m.executar(QString::fromLatin1(sql));
    }

    DataModuloTeste m;
    // The clock stands at 14 February 2024, so the current month is 02/24 in every test. It is
    // built before the dialog of the derived fixture, which reads the current month when it is
    // made.
    RelogioTeste relogio{QDate(2024, 2, 14)};
    GravadorDialogos dialogos;
};

// Puts the choice dialog into an MDI area, as charts open as further windows of the area that
// holds it. The area is destroyed with this class, before the database and the clock of the base.
class GraficoJanelas : public GraficoBanco
{
protected:
    GraficoJanelas()
    {
        area.resize(1366, 740);
        area.show();
        sub = area.addSubWindow(filtro);
        sub->show();
    }

    // "Relação por período" from `de` to `ate` (no "Acumulado").
    void periodo(const QString &de, const QString &ate)
    {
        // The period option is selected first, then the accumulated box is cleared only if it is
        // checked, since a click toggles it. setText does not emit editingFinished, so the months
        // must be given in their final form, MM/yy.
        filtro->RgTipo1->button(1)->click();
        if (filtro->CBAcumulado->isChecked())
            filtro->CBAcumulado->click();
        filtro->EdtMesIni->setText(de);
        filtro->EdtMes->setText(ate);
    }

    QMdiArea area;
    // Made without a parent; addSubWindow in the constructor hands it to the area, which deletes
    // it.
    TFrm_Grafico_SituacaoImoveis_Filtro *filtro = new TFrm_Grafico_SituacaoImoveis_Filtro(nullptr, m.db());
    QMdiSubWindow *sub = nullptr;
};

} // namespace graficosituacao_teste

using namespace graficosituacao_teste;

TEST(SeriesSituacao, MesesDasLocacoes)
{
    // A period is given by the first day of its first and last months, and the last month counts
    // whole: a rental starting on 20 February 2024 belongs to it, one starting on 1 March does
    // not.
    const Periodo novembroAFevereiro{D("2023-11-01"), D("2024-02-01")};
    const QList<Vigencia> novas = {{D("2023-11-05"), {}, false}, {D("2024-02-20"), {}, true}, {D("2023-10-31"), {}, false},
                                   {D("2024-03-01"), {}, false}, {{}, D("2023-12-31"), false}, {D("2023-01-02"), D("2024-01-15"), true}};
    EXPECT_EQ(NovasPorMes(novas, novembroAFevereiro), P({{"11/23", 1}, {"12/23", 0}, {"01/24", 0}, {"02/24", 1}}))
        << "months between filled with 0, archived counted";
    EXPECT_EQ(EncerradasPorMes(novas, novembroAFevereiro), P({{"12/23", 1}, {"01/24", 1}})) << "no point before the first or after the last";
    EXPECT_TRUE(NovasPorMes({}, novembroAFevereiro).isEmpty());

    const Periodo novembroAJaneiro{D("2023-11-01"), D("2024-01-01")};
    // Traced by month: November has the second and third rentals, December gains the one begun on
    // 10 November, and January loses the one that ended on 31 December. That gives 2, 3 and 2.
    // Including the archived rental adds 1 to each month.
    EXPECT_EQ(AtivasPorMes(Vigencias, novembroAJaneiro, false), P({{"11/23", 2}, {"12/23", 3}, {"01/24", 2}}))
        << "a start on the 10th counts from the next month; an end on the last day counts in its month";
    EXPECT_EQ(AtivasPorMes(Vigencias, novembroAJaneiro, true), P({{"11/23", 3}, {"12/23", 4}, {"01/24", 3}}));

    const QList<Vigencia> desde1998 = {{D("1998-05-20"), {}, false}, {D("2001-01-01"), {}, false}};
    // This must hold before the value is dereferenced below. The result is the first day of the
    // month in which the earliest rental started.
    ASSERT_EQ(PrimeiroMesLocacao(desde1998), D("1998-05-01"));
    const QList<Ponto> acumulado = AtivasPorMes(desde1998, {*PrimeiroMesLocacao(desde1998), D("2000-02-01")}, false);
    // May 1998 to February 2000 is 8 months, then 12, then 2, or 22 in all. Index 19 is therefore
    // December 1999. The span crosses the century because "02/00" must follow "12/99", which
    // sorting by label would not give.
    ASSERT_EQ(acumulado.size(), 22);
    EXPECT_EQ(acumulado.first(), (Ponto{QStringLiteral("05/98"), 0})) << "started on the 20th: running from June";
    EXPECT_EQ(acumulado.at(1), (Ponto{QStringLiteral("06/98"), 1}));
    EXPECT_EQ(acumulado.at(19), (Ponto{QStringLiteral("12/99"), 1}));
    EXPECT_EQ(acumulado.last(), (Ponto{QStringLiteral("02/00"), 1}));
    EXPECT_FALSE(PrimeiroMesLocacao({{{}, D("2020-01-01"), false}}));
}

TEST_F(GraficoBanco, SituacaoOfertasEVigenciasDoBanco)
{
    // The slices are turned into text and sorted, so the test does not depend on the order in
    // which they are read.
    const auto contagem = [this](Oferta o) {
        QStringList l;
        for (const Fatia &f : LerSituacao(m.db(), o))
            l << f.texto + u'=' + QString::number(f.quantidade);
        l.sort();
        return l;
    };
    EXPECT_EQ(contagem(Oferta::Ambos), (QStringList{"DISPONÍVEL=2", "LOCADO=1", "VENDIDO=1"})) << "archived properties count too";
    EXPECT_EQ(contagem(Oferta::Locacao), (QStringList{"DISPONÍVEL=2", "LOCADO=1"}));
    EXPECT_EQ(contagem(Oferta::Venda), (QStringList{"LOCADO=1", "VENDIDO=1"}));
    EXPECT_EQ(TextoStatus(QStringLiteral("I")), QStringLiteral("NÃO OFERTA"));
    EXPECT_EQ(TextoStatus(QStringLiteral("R")), QStringLiteral("RESERVADO"));
    EXPECT_EQ(TextoStatus(QStringLiteral("X")), QString());

    const Periodo p{D("2023-11-01"), D("2024-02-01")};
    const Ofertas ofertas = LerOfertas(m.db(), p);
    EXPECT_EQ(OfertasPorMes(ofertas, 1, p), P({{"11/23", 4}, {"12/23", 0}, {"01/24", 0}, {"02/24", 6}})) << "a month without rows is 0";
    // Offers are filled with 0 up to the end of the period, even after the last month with a row.
    // The series of new rentals differs: it stops at its last month with a value.
    EXPECT_EQ(OfertasPorMes(ofertas, 3, p), P({{"11/23", 9}, {"12/23", 0}, {"01/24", 0}, {"02/24", 0}}));

    // LO_EXCLUIDA empty is no archive mark: that rental runs.
    EXPECT_EQ(AtivasPorMes(LerVigencias(m.db()), p, false), P({{"11/23", 1}, {"12/23", 2}, {"01/24", 1}, {"02/24", 1}}));
}

TEST_F(GraficoJanelas, EscolhasDoDialogoEMeses)
{
    EXPECT_EQ(filtro->windowTitle(), QStringLiteral("Situação dos Imóveis - GRÁFICO"));
    EXPECT_EQ(filtro->EdtMes->text(), QStringLiteral("02/24")) << "both months start on the current one";
    EXPECT_TRUE(filtro->GbOferta->isVisible());
    EXPECT_FALSE(filtro->GbPeriodo->isVisible());
    filtro->RgTipo1->button(1)->click();
    EXPECT_FALSE(filtro->GbOferta->isVisible());
    EXPECT_TRUE(filtro->GbPeriodo->isVisible());
    EXPECT_FALSE(filtro->EdtMesIni->isVisible());
    EXPECT_EQ(filtro->LblMesIni->text(), QStringLiteral("Acumulado"));
    capturar(*filtro, "grafico-situacao-filtro");
    filtro->CBAcumulado->click();
    EXPECT_TRUE(filtro->EdtMesIni->isVisible());
    EXPECT_EQ(filtro->LblMesIni->text(), QStringLiteral("De"));
    capturar(*filtro, "grafico-situacao-filtro-de");

    struct Caso
    {
        QLineEdit *campo;
        const char *digitado;
        const char *ini, *fim;
    };
    // The cases run in order and each starts from the months the previous one left. After the
    // second, both fields hold 03/24; typing 1/24 as the end then pulls the start back, and 1123
    // moves just the start. The slash and the leading zero are supplied by the dialog.
    const Caso casos[] = {
        {filtro->EdtMesIni, "13/24", "02/24", "02/24"},  // no month: the current one
        {filtro->EdtMesIni, "0324", "03/24", "03/24"},   // after the end: the end follows
        {filtro->EdtMes, "1/24", "01/24", "01/24"},      // before the start: the start follows
        {filtro->EdtMesIni, "1123", "11/23", "01/24"},
    };
    for (const Caso &c : casos) {
        c.campo->setFocus();
        c.campo->setText(QString::fromLatin1(c.digitado));
        // Setting the text from code does not emit this signal, so it is sent by hand to run the
        // dialog's check of the months.
        emit c.campo->editingFinished();
        EXPECT_EQ(filtro->EdtMesIni->text(), QString::fromLatin1(c.ini)) << c.digitado;
        EXPECT_EQ(filtro->EdtMes->text(), QString::fromLatin1(c.fim)) << c.digitado;
    }

    // "Fechar" hides the dialog's frame; shown again, its choices stay.
    filtro->BtnFechar->click();
    EXPECT_FALSE(sub->isVisible());
    sub->show();
    EXPECT_EQ(filtro->RgTipo1->checkedId(), 1);
    EXPECT_FALSE(filtro->CBAcumulado->isChecked());
}

TEST_F(GraficoJanelas, PizzaUmaJanelaSoEPeriodoComArquivoMorto)
{
    filtro->RGTipo->button(2)->click();  // "A&mbos"
    filtro->BtnGerar->click();
    TFrm_Grafico_SituacaoImoveis *grafico = filtro->Grafico();
    ASSERT_NE(grafico, nullptr);
    auto *moldura = qobject_cast<QMdiSubWindow *>(grafico->parentWidget());
    ASSERT_NE(moldura, nullptr) << "an MDI child of the main window's area";
    EXPECT_TRUE(moldura->isMaximized());
    EXPECT_EQ(grafico->windowTitle(), QStringLiteral("GRÁFICO - Situação dos Imóveis"));
    EXPECT_TRUE(grafico->Abas->isTabVisible(0));
    EXPECT_FALSE(grafico->Abas->isTabVisible(1));
    // value(0) gives a null pointer when the chart has no series, so the ASSERT below reports it
    // instead of the access failing.
    auto *pizza = qobject_cast<QPieSeries *>(grafico->DBChartSituacao->chart()->series().value(0));
    ASSERT_NE(pizza, nullptr);
    QStringList fatias;
    for (QPieSlice *f : pizza->slices())
        fatias << f->label();
    fatias.sort();
    // Four properties are counted, two of them available: 2 of 4 is 50%, and the other two are 25%
    // each. The decimal comma belongs to the label.
    EXPECT_EQ(fatias, (QStringList{"DISPONÍVEL 50,00%", "LOCADO 25,00%", "VENDIDO 25,00%"}));
    capturar(*grafico, "grafico-situacao-pizza");

    // Gerar with a chart open only brings it forward.
    filtro->RgTipo1->button(1)->click();
    // The choice has been changed to the period, yet the same window must be returned. Two
    // subwindows remain, the dialog and the chart.
    filtro->BtnGerar->click();
    EXPECT_EQ(filtro->Grafico(), grafico);
    EXPECT_EQ(area.subWindowList().size(), 2);
    grafico->BtnFechar->click();
    // Closing schedules the chart for deletion, and no event loop runs here to carry it out.
    // Sending the event by hand lets Grafico() return null, after which a new chart can be made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(filtro->Grafico(), nullptr);

    periodo(QStringLiteral("11/23"), QStringLiteral("02/24"));
    filtro->BtnGerar->click();
    grafico = filtro->Grafico();
    ASSERT_NE(grafico, nullptr);
    EXPECT_FALSE(grafico->Abas->isTabVisible(0));
    EXPECT_TRUE(grafico->Abas->isTabVisible(1));
    EXPECT_EQ(grafico->Pontos(0), P({{"11/23", 1}, {"12/23", 0}, {"01/24", 0}, {"02/24", 1}}));
    EXPECT_EQ(grafico->Pontos(1), P({{"01/24", 1}}));
    // The rental of 5 November counts from December, and the one ended on 15 January counts
    // through December. The archived rental of February is left out. This gives 1, 2, 1 and 1.
    EXPECT_EQ(grafico->Pontos(2), P({{"11/23", 1}, {"12/23", 2}, {"01/24", 1}, {"02/24", 1}}));
    EXPECT_EQ(grafico->Pontos(3), P({{"11/23", 4}, {"12/23", 0}, {"01/24", 0}, {"02/24", 6}}));
    EXPECT_EQ(grafico->Pontos(4), P({{"11/23", 5}, {"12/23", 0}, {"01/24", 0}, {"02/24", 0}}));
    EXPECT_EQ(grafico->Pontos(5), P({{"11/23", 9}, {"12/23", 0}, {"01/24", 0}, {"02/24", 0}}));
    capturar(*grafico, "grafico-situacao-periodo");
    // Inserted while the chart is open, so the new counts prove that the box reads the database
    // again. This rental began in October and adds 1 to every month. The other archived one starts
    // on 20 February and would count from March, so it adds nothing.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_DATAINICIOCONTR, LO_EXCLUIDA) values (4, '2023-10-01', 'S')"));
    grafico->CbArqMorto->click();
    EXPECT_EQ(grafico->Pontos(2), P({{"11/23", 2}, {"12/23", 3}, {"01/24", 2}, {"02/24", 2}})) << "archived rentals recounted";
    grafico->CbArqMorto->click();
    EXPECT_EQ(grafico->Pontos(2), P({{"11/23", 1}, {"12/23", 2}, {"01/24", 1}, {"02/24", 1}}));
}

TEST_F(GraficoJanelas, AcumuladoSemLocacaoEGraficoImpresso)
{
    filtro->RgTipo1->button(1)->click();
    // The accumulated option is on by default and takes its start from the first rental. With none
    // left there is no starting month, so a notice has to appear instead of a chart.
    m.executar(QStringLiteral("delete from LOCACOES"));
    dialogos.responder(Dialogos::Ok);
    filtro->BtnGerar->click();
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Não há locações cadastradas para o gráfico acumulado.")});
    EXPECT_EQ(filtro->Grafico(), nullptr) << "no chart, no error";

    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_DATAINICIOCONTR) values (1, '2023-12-20')"));
    filtro->BtnGerar->click();
    TFrm_Grafico_SituacaoImoveis *grafico = filtro->Grafico();
    ASSERT_NE(grafico, nullptr);
    // The rental began on 20 December, so its own month is on the chart with 0 and it counts from
    // January on. The series runs to the current month, 02/24.
    EXPECT_EQ(grafico->Pontos(2), P({{"12/23", 0}, {"01/24", 1}, {"02/24", 1}})) << "from the first rental's month";

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("grafico.pdf"));
    // The file is chosen before the dialog opens: the dialog hands its own
    // choices to the printer when it is accepted.
    grafico->Impressora.setOutputFormat(QPrinter::PdfFormat);
    grafico->Impressora.setOutputFileName(pdf);
    // Registered before the click, because the print dialog is modal and the click waits for it.
    EsperaModal<QPrintDialog> confirmar([](QPrintDialog &d) { d.accept(); });
    grafico->BtnImprimir.at(3)->click();
    ASSERT_TRUE(confirmar.executou());
    guardarPdf(pdf, "grafico-situacao-impresso");
    // The page size comes as "width x height". The ASSERT on two parts has to pass before the
    // second is read.
    const QStringList tamanho = leitura::TamanhoPaginaPdf(pdf).split(QStringLiteral(" x "));
    ASSERT_EQ(tamanho.size(), 2);
    EXPECT_GT(tamanho.at(0).toDouble(), tamanho.at(1).toDouble()) << "landscape";
    EXPECT_EQ(grafico->Impressora.pageLayout().orientation(), QPageLayout::Portrait) << "the printer's orientation put back";
    EXPECT_TRUE(leitura::TextoPdf(pdf).contains(QStringLiteral("Total de Locações Ativas por período"))) << "the chart itself";
}
