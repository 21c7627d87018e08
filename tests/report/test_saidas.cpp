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
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace rel;
using namespace leitura;

namespace saidas_teste {

QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

} // namespace saidas_teste
using namespace saidas_teste;

// Outputs are written under a temporary name and renamed when whole: the
// previous file is replaced and nothing is left beside it.
TEST(Saidas, PdfEPlanilhaSubstituemOArquivoAnteriorSemDeixarTemporarios)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(10);
    const Documento documento = exemplo.relatorio.gerar();
    for (const auto &[nome, salvar, inicio] : {std::tuple{"saida.pdf", &SalvarPdf, QByteArray("%PDF")},
                                                std::tuple{"saida.xlsx", &SalvarPlanilha, QByteArray("PK")}}) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile anterior(caminho);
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
    EXPECT_FALSE(SalvarPlanilha(documento, pasta.filePath(QStringLiteral("nao/existe.xlsx"))));
    EXPECT_FALSE(SalvarPdf(documento, pasta.filePath(QStringLiteral("nao/existe.pdf"))));
}

TEST(Planilha, UmaLinhaPorLinhaDeBandaComNumerosComoNumeros)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(60, 25);
    const Documento documento = exemplo.relatorio.gerar();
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
    ASSERT_EQ(clientes.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(clientes.at(i).startsWith(QStringLiteral("%1|%2|").arg(i + 1).arg(NomeCliente(i + 1))));
    EXPECT_EQ(todas.filter(QStringLiteral("Clientes em")).constFirst(), u8("Clientes em|CIDADE A|25|325006.25"));
    EXPECT_EQ(todas.last(), u8("Total de registros:|60|Total geral:|1830015"));
    // Codes, balances and totals are numbers in the cells; names are not.
    EXPECT_TRUE(folha.numericas.contains(QStringLiteral("A6")));
    EXPECT_FALSE(folha.numericas.contains(QStringLiteral("B6")));
    EXPECT_GE(folha.numericas.size(), 60 * 2 + 3 * 2 + 2);
}

// Money has four decimals; other numbers (rates, quantities) keep all of theirs.
TEST(Planilha, NumerosGuardamTodasAsCasasDecimais)
{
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
    ItemImpresso titulo;
    titulo.area = QRectF(0, 0, 100, 16);
    titulo.texto = QStringLiteral("Valores");
    banda.itens << titulo;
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
        EXPECT_TRUE(folha.numericas.contains(celula)) << i;
    }
}

TEST(Impressora, ImprimeSoAsPaginasDoIntervalo)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(60, 25);
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pasta.filePath(QStringLiteral("impresso.pdf")));
    impressora.setFromTo(2, 2);
    Imprimir(exemplo.relatorio.gerar(), impressora);

    const QString pdf = pasta.filePath(QStringLiteral("impresso.pdf"));
    ASSERT_EQ(PaginasPdf(pdf), 1);
    EXPECT_TRUE(LinhasPdf(pdf).last().endsWith(u8("Página: 2/2")));
    EXPECT_EQ(TamanhoPaginaPdf(pdf).section(QLatin1Char(' '), 0, 0).toDouble(), 595);
}

class Visualizacao : public ::testing::Test
{
protected:
    QToolButton *botao(const char *nome) { return janela->findChild<QToolButton *>(QString::fromLatin1(nome)); }
    QString rotuloPagina() { return janela->findChild<QLabel *>(QStringLiteral("lblPagina"))->text(); }
    QSize folha() { return janela->findChild<QLabel *>(QStringLiteral("folha"))->pixmap().deviceIndependentSize().toSize(); }

    void SetUp() override
    {
        janela = std::make_unique<JanelaVisualizacao>(exemplo.relatorio.gerar());
        janela->show();
        janela->activateWindow();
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
    EXPECT_EQ(janela->pagina(), 1);
    EXPECT_EQ(rotuloPagina(), u8("Página 2 de 2"));
    EXPECT_FALSE(botao("btnProxima")->isEnabled());
    EXPECT_FALSE(botao("btnUltima")->isEnabled());

    QTest::mouseClick(botao("btnAmpliar"), Qt::LeftButton);
    EXPECT_EQ(janela->zoom(), 125);
    EXPECT_EQ(janela->findChild<QComboBox *>(QStringLiteral("cbZoom"))->currentText(), QStringLiteral("125%"));
    EXPECT_EQ(folha(), QSize(992, 1403));
    QTest::mouseClick(botao("btnReduzir"), Qt::LeftButton);
    QTest::mouseClick(botao("btnReduzir"), Qt::LeftButton);
    EXPECT_EQ(janela->zoom(), 75);

    QTest::mouseClick(botao("btnPrimeira"), Qt::LeftButton);
    EXPECT_EQ(rotuloPagina(), u8("Página 1 de 2"));
}

TEST_F(Visualizacao, SalvarPedeOArquivoEGravaNoFormatoEscolhido)
{
    QTemporaryDir pasta;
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
        QTimer::singleShot(0, [&] {
            auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            filtros = dialogo->nameFilters();
            dialogo->selectNameFilter(QString::fromUtf8(caso.filtro));
            dialogo->selectFile(pasta.filePath(QString::fromUtf8(caso.nome)));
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
    int de = 0, ate = 0;
    QTimer::singleShot(0, [&] {
        auto *dialogo = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        de = dialogo->minPage();
        ate = dialogo->maxPage();
        dialogo->reject();
    });
    QTest::mouseClick(botao("btnImprimir"), Qt::LeftButton);
    EXPECT_EQ(de, 1);
    EXPECT_EQ(ate, 2);
}
