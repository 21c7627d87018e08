/*
 * Checks what a report document becomes when painted, saved as PDF or xlsx, printed or previewed.
 * Some tests lay out a Documento by hand, so that positions, colours and numbers are known
 * exactly; others generate one from RelatorioExemplo, whose client count and group size fix the
 * expected totals. Saved files go to a temporary folder and are read back from disk for
 * comparison. The preview tests click the real buttons, and where a click opens a modal dialog,
 * the code answering it has to be queued on a timer first, because the click returns only after
 * the dialog closes.
 */
#include "LeituraArquivos.h"
#include "RelatorioExemplo.h"

#include "platform/core/Currency.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/report/Saidas.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rel;
using namespace leitura;

namespace saidas_teste {

QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// One page of texts and shapes laid out by hand, in drawing order.
Documento PaginaDesenhada(const QList<ItemImpresso> &itens)
{
    Documento documento;
    documento.tamanho = QSizeF(400, 200);
    BandaImpressa banda;
    banda.itens = itens;
    documento.paginas = {Pagina{{banda}}};
    return documento;
}

// Without the last argument the background is an invalid QColor. The size is set in pixels, so the
// glyphs do not depend on the screen's DPI, and bold strokes leave plenty of fully coloured pixels
// to count.
ItemImpresso Texto(const QRectF &area, const QColor &cor, const QColor &fundo = {})
{
    ItemImpresso item;
    item.area = area;
    item.texto = QStringLiteral("MMMM");
    item.fonte = QFont(QStringLiteral("Arial"));
    item.fonte.setPixelSize(30);
    item.fonte.setBold(true);
    item.cor = cor;
    item.fundo = fundo;
    return item;
}

// A white filled rectangle with zero thickness, so on a white page it can only be noticed by what
// it covers.
ItemImpresso Faixa(const QRectF &area)
{
    ItemImpresso item;
    item.tipo = ItemImpresso::Tipo::Retangulo;
    item.area = area;
    item.espessura = 0;
    item.fundo = Qt::white;
    return item;
}

// The pixels of the area near the colour (anti-aliased edges apart), or
// with `outra` set, those far from it.
int Pixels(const QImage &imagem, const QRect &area, const QColor &cor, bool outra = false)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            // The distance is the sum of the three channel differences. Pure red to pure blue is
            // 255 + 0 + 255 = 510, and a half-blended red edge (255, 128, 128) is 256 away from
            // red, so neither counts as near.
            const bool perto = std::abs(c.red() - cor.red()) + std::abs(c.green() - cor.green()) + std::abs(c.blue() - cor.blue()) < 60;
            // The comparison works as an exclusive or: near pixels count when `outra` is false,
            // far ones when it is true.
            n += perto != outra;
        }
    }
    return n;
}

} // namespace saidas_teste
using namespace saidas_teste;

// Printed pages draw their texts' glyphs together: whatever the page draws
// after a text still covers it, and each text keeps its colour.
TEST(Saidas, PaginaImpressaCobreOsTextosComOQueVemDepoisECadaTextoComSuaCor)
{
    // The order of the list is the drawing order under test. Red, blue and red again make one
    // colour return after another, so texts drawn together by colour must still land in their own
    // places.
    const Documento documento = PaginaDesenhada({
        Texto(QRectF(10, 10, 150, 40), Qt::black),
        Faixa(QRectF(5, 5, 160, 50)),  // hides the text above
        Texto(QRectF(10, 70, 150, 40), Qt::black),
        Texto(QRectF(10, 70, 150, 40), Qt::black, Qt::white),  // its background hides the one before
        Texto(QRectF(200, 10, 150, 40), Qt::red),
        Texto(QRectF(200, 70, 150, 40), Qt::blue),
        Texto(QRectF(200, 130, 150, 40), Qt::red),
    });
    QImage imagem(documento.tamanho.toSize(), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    PintarPagina(pintor, documento, 0);
    // The painter has to finish before the image's pixels are read and copied.
    pintor.end();

    // The band reaches 5 pixels beyond the text on each side, so a single pixel far from white
    // here means that the text showed through.
    EXPECT_EQ(Pixels(imagem, QRect(5, 5, 160, 50), Qt::white, true), 0);
    // Only the second text at 70 shows: the first, under its background, no more.
    const QImage so = [&] {
        QImage i(documento.tamanho.toSize(), QImage::Format_RGB32);
        i.fill(Qt::white);
        QPainter p(&i);
        PintarPagina(p, PaginaDesenhada({Texto(QRectF(10, 70, 150, 40), Qt::black)}), 0);
        return i;
    }();
    // The strip spans x 0 to 199 and y 60 to 119, leaving out the coloured texts that start at x
    // 200. The comparison is exact because drawing the same text twice would darken its
    // anti-aliased edges, which a colour tolerance could miss.
    EXPECT_TRUE(imagem.copy(0, 60, 200, 60) == so.copy(0, 60, 200, 60));
    const struct
    {
        int y;
        QColor cor, outra;
    } cores[] = {{10, Qt::red, Qt::blue}, {70, Qt::blue, Qt::red}, {130, Qt::red, Qt::blue}};
    for (const auto &c : cores) {
        // The texts are 60 pixels apart and this area is 50 high, so the three areas (y 5 to 54,
        // 65 to 114, 125 to 174) never overlap and a wrong colour can be blamed on one text.
        const QRect area(195, c.y - 5, 160, 50);
        EXPECT_GT(Pixels(imagem, area, c.cor), 100) << c.y;
        EXPECT_EQ(Pixels(imagem, area, c.outra), 0) << c.y;
    }
}

// Outputs are written under a temporary name and renamed when whole: the
// previous file is replaced and nothing is left beside it.
TEST(Saidas, PdfEPlanilhaSubstituemOArquivoAnteriorSemDeixarTemporarios)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(10);
    const Documento documento = exemplo.relatorio.gerar();
    // Both save functions must keep the same signature, or the two tuples would differ in type and
    // could not share this list. The last element is how the format's files begin; an xlsx is a
    // zip archive, hence PK.
    for (const auto &[nome, salvar, inicio] : {std::tuple{"saida.pdf", &SalvarPdf, QByteArray("%PDF")},
                                                std::tuple{"saida.xlsx", &SalvarPlanilha, QByteArray("PK")}}) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile anterior(caminho);
        // An older file with other contents stands in the way, so the signature read below can
        // only come from the new output.
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("versão anterior");
        anterior.close();
        ASSERT_TRUE(salvar(documento, caminho)) << nome;
        QFile novo(caminho);
        ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
        EXPECT_TRUE(novo.read(4).startsWith(inicio)) << nome;
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(nome)})
            << QDir(pasta.path()).entryList(QDir::Files).join(u' ').toStdString();
        QFile::remove(caminho);
    }
    // A missing folder is reported through the return value, and is not created on the way.
    EXPECT_FALSE(SalvarPlanilha(documento, pasta.filePath(QStringLiteral("nao/existe.xlsx"))));
    EXPECT_FALSE(SalvarPdf(documento, pasta.filePath(QStringLiteral("nao/existe.pdf"))));
}

TEST(Planilha, UmaLinhaPorLinhaDeBandaComNumerosComoNumeros)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(60, 25);
    const Documento documento = exemplo.relatorio.gerar();
    // A second page is needed for the checks on repeated headings and footers to mean anything.
    ASSERT_EQ(documento.paginas.size(), 2);
    const QString caminho = pasta.filePath(QStringLiteral("clientes.xlsx"));
    ASSERT_TRUE(SalvarPlanilha(documento, caminho));

    const Folha folha = LerPlanilha(caminho);
    // The page header and the column headings once, no page footers.
    EXPECT_EQ(folha.linha(1), QStringList({u8("Relatório de Clientes"), folha.linha(1).value(1)}));
    EXPECT_EQ(folha.linha(2), QStringList{u8("IMOBILIÁRIA MODELO")});
    EXPECT_EQ(folha.linha(3), QStringList{u8("Ordenado por Nome")});
    EXPECT_EQ(folha.linha(4), QStringList({u8("Código"), u8("Nome"), u8("Saldo")}));
    EXPECT_EQ(folha.linha(5), QStringList({u8("Cidade:"), u8("CIDADE A")}));
    EXPECT_EQ(folha.linha(6), QStringList({u8("1"), u8("CLIENTE 001"), u8("1000.25")}));
    // Each row becomes one string with its cells joined by a bar, as in "1|CLIENTE 001|1000.25",
    // so that whole rows can be searched and compared.
    const QStringList todas = [&] {
        QStringList t;
        for (int l = 1; l <= folha.linhas(); ++l)
            t << folha.linha(l).join(QLatin1Char('|'));
        return t;
    }();
    EXPECT_EQ(todas.filter(QStringLiteral("Código")).size(), 1);
    EXPECT_TRUE(todas.filter(QStringLiteral("Página")).isEmpty());
    EXPECT_TRUE(todas.filter(QStringLiteral("Ltda.")).isEmpty());
    // Sixty clients in order, each on its own row.
    QStringList clientes = todas.filter(QStringLiteral("CLIENTE "));
    // The filter is case-sensitive, so the title and the "Clientes em" subtotals are not counted
    // as clients.
    ASSERT_EQ(clientes.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(clientes.at(i).startsWith(QStringLiteral("%1|%2|").arg(i + 1).arg(NomeCliente(i + 1))));
    // Client n owes n × 1000 + 0.25. The first 25 add up to 325000 + 6.25 = 325006.25, and all 60
    // to 1830000 + 15 = 1830015.
    EXPECT_EQ(todas.filter(QStringLiteral("Clientes em")).constFirst(), u8("Clientes em|CIDADE A|25|325006.25"));
    EXPECT_EQ(todas.last(), u8("Total de registros:|60|Total geral:|1830015"));
    // Codes, balances and totals are numbers in the cells; names are not.
    EXPECT_TRUE(folha.numericas.contains(QStringLiteral("A6")));
    EXPECT_FALSE(folha.numericas.contains(QStringLiteral("B6")));
    // Two numbers for each client, two for each of the three cities (25, 25 and 10 clients) and
    // two in the grand total: at least 128 numeric cells.
    EXPECT_GE(folha.numericas.size(), 60 * 2 + 3 * 2 + 2);
}

// Money has four decimals; other numbers (rates, quantities) keep all of theirs.
TEST(Planilha, NumerosGuardamTodasAsCasasDecimais)
{
    // The numbers arrive as a double, a numeric string, an int and a Currency. Currency units are
    // ten-thousandths, so 12345 is 1.2345; passing the first case through Currency would cut
    // 0.123456 to four decimals.
    const struct
    {
        QVariant numero;
        QString celula;
    } casos[] = {
        {0.123456, QStringLiteral("0.123456")},
        {QStringLiteral("1.234567"), QStringLiteral("1.234567")},
        {42, QStringLiteral("42")},
        {QVariant::fromValue(Currency::fromUnits(12345)), QStringLiteral("1.2345")},
    };
    Documento documento;
    documento.tamanho = QSizeF(794, 1123);
    BandaImpressa banda;
    // A plain text with no number takes row 1, which is why the cases are looked up from A2 on.
    ItemImpresso titulo;
    titulo.area = QRectF(0, 0, 100, 16);
    titulo.texto = QStringLiteral("Valores");
    banda.itens << titulo;
    // Items are 16 high and 20 apart, so they do not overlap vertically and each gets a row of its
    // own; the shared left edge keeps them in column A.
    qreal topo = 20;
    for (const auto &caso : casos) {
        ItemImpresso item;
        item.area = QRectF(0, topo, 100, 16);
        item.texto = caso.celula;
        item.numero = caso.numero;
        banda.itens << item;
        topo += 20;
    }
    documento.paginas << Pagina{{banda}};
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("taxas.xlsx"));
    ASSERT_TRUE(SalvarPlanilha(documento, caminho));
    const Folha folha = LerPlanilha(caminho);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const QString celula = QStringLiteral("A%1").arg(i + 2);
        EXPECT_EQ(folha.celulas.value(celula), casos[i].celula) << i;
        // The item's text equals the expected value, so the comparison above would also pass for a
        // text cell. This check proves that the number itself was written.
        EXPECT_TRUE(folha.numericas.contains(celula)) << i;
    }
}

TEST(Impressora, ImprimeSoAsPaginasDoIntervalo)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(60, 25);
    QPrinter impressora(QPrinter::HighResolution);
    // PDF output lets the printing path run without a physical printer.
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pasta.filePath(QStringLiteral("impresso.pdf")));
    // Page numbers count from 1 here, so this asks for the second page alone.
    impressora.setFromTo(2, 2);
    Imprimir(exemplo.relatorio.gerar(), impressora);

    const QString pdf = pasta.filePath(QStringLiteral("impresso.pdf"));
    ASSERT_EQ(PaginasPdf(pdf), 1);
    // The printed page keeps its number within the whole report and is not renumbered as 1/1.
    EXPECT_TRUE(LinhasPdf(pdf).last().endsWith(u8("Página: 2/2")));
    EXPECT_EQ(TamanhoPaginaPdf(pdf).section(QLatin1Char(' '), 0, 0).toDouble(), 595);
}

// Opens a preview of the two-page example for each test and finds its widgets by object name, so
// renaming a widget breaks these lookups. The window is declared after the example and is
// therefore destroyed before it.
class Visualizacao : public ::testing::Test
{
protected:
    QToolButton *botao(const char *nome) { return janela->findChild<QToolButton *>(QString::fromLatin1(nome)); }
    QString rotuloPagina() { return janela->findChild<QLabel *>(QStringLiteral("lblPagina"))->text(); }
    // The size is divided by the screen's pixel ratio, which keeps the expected values the same on
    // high-density displays.
    QSize folha() { return janela->findChild<QLabel *>(QStringLiteral("folha"))->pixmap().deviceIndependentSize().toSize(); }

    void SetUp() override
    {
        janela = std::make_unique<JanelaVisualizacao>(exemplo.relatorio.gerar());
        janela->show();
        janela->activateWindow();
        // A fatal failure here makes the test body be skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    RelatorioExemplo exemplo{60, 25};
    std::unique_ptr<JanelaVisualizacao> janela;
};

TEST_F(Visualizacao, NavegaEntreAsPaginasEAmplia)
{
    EXPECT_EQ(janela->windowTitle(), u8("Relatório de Clientes"));
    EXPECT_EQ(rotuloPagina(), u8("Página 1 de 2"));
    EXPECT_FALSE(botao("btnAnterior")->isEnabled());
    EXPECT_EQ(folha(), QSize(794, 1123));

    QTest::mouseClick(botao("btnProxima"), Qt::LeftButton);
    // pagina() counts from 0, while the label counts from 1.
    EXPECT_EQ(janela->pagina(), 1);
    EXPECT_EQ(rotuloPagina(), u8("Página 2 de 2"));
    EXPECT_FALSE(botao("btnProxima")->isEnabled());
    EXPECT_FALSE(botao("btnUltima")->isEnabled());

    QTest::mouseClick(botao("btnAmpliar"), Qt::LeftButton);
    EXPECT_EQ(janela->zoom(), 125);
    EXPECT_EQ(janela->findChild<QComboBox *>(QStringLiteral("cbZoom"))->currentText(), QStringLiteral("125%"));
    // 794 × 1.25 is 992.5 and 1123 × 1.25 is 1403.75; the whole pixels are expected.
    EXPECT_EQ(folha(), QSize(992, 1403));
    // Two steps down from 125 pass through 100 and end at 75.
    QTest::mouseClick(botao("btnReduzir"), Qt::LeftButton);
    QTest::mouseClick(botao("btnReduzir"), Qt::LeftButton);
    EXPECT_EQ(janela->zoom(), 75);

    QTest::mouseClick(botao("btnPrimeira"), Qt::LeftButton);
    EXPECT_EQ(rotuloPagina(), u8("Página 1 de 2"));
}

TEST_F(Visualizacao, SalvarPedeOArquivoEGravaNoFormatoEscolhido)
{
    QTemporaryDir pasta;
    // The first name has no extension and must gain the one of the chosen filter; the second
    // already has it and must not get it twice.
    const struct
    {
        const char *filtro;
        const char *nome;
        const char *gravado;
    } casos[] = {
        {"Documento PDF (*.pdf)", "clientes", "clientes.pdf"},
        {"Planilha Excel (*.xlsx)", "clientes.xlsx", "clientes.xlsx"},
    };
    for (const auto &caso : casos) {
        QStringList filtros;
        // Fires inside the dialog's own event loop, while the click below is still blocked. The
        // captured references stay valid for that reason.
        QTimer::singleShot(0, [&] {
            auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            filtros = dialogo->nameFilters();
            dialogo->selectNameFilter(QString::fromUtf8(caso.filtro));
            dialogo->selectFile(pasta.filePath(QString::fromUtf8(caso.nome)));
            // QFileDialog redeclares accept() as protected. Calling it through QDialog is allowed
            // and, being virtual, still runs the file dialog's version.
            static_cast<QDialog *>(dialogo)->accept();
        });
        QTest::mouseClick(botao("btnSalvar"), Qt::LeftButton);
        EXPECT_EQ(filtros, QStringList({u8("Documento PDF (*.pdf)"), u8("Planilha Excel (*.xlsx)")}));
        EXPECT_TRUE(QFileInfo::exists(pasta.filePath(QString::fromUtf8(caso.gravado)))) << caso.gravado;
    }
    EXPECT_EQ(PaginasPdf(pasta.filePath(QStringLiteral("clientes.pdf"))), 2);
    EXPECT_EQ(LerPlanilha(pasta.filePath(QStringLiteral("clientes.xlsx"))).linha(4), QStringList({u8("Código"), u8("Nome"), u8("Saldo")}));
}

TEST_F(Visualizacao, ImprimirAbreODialogoDoSistemaComAsPaginasDoRelatorio)
{
    // Starting from zero, which is no valid page, makes the checks fail if the dialog never
    // appears.
    int de = 0, ate = 0;
    QTimer::singleShot(0, [&] {
        auto *dialogo = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        de = dialogo->minPage();
        ate = dialogo->maxPage();
        // Rejecting closes the dialog without sending anything to a printer.
        dialogo->reject();
    });
    QTest::mouseClick(botao("btnImprimir"), Qt::LeftButton);
    EXPECT_EQ(de, 1);
    EXPECT_EQ(ate, 2);
}
