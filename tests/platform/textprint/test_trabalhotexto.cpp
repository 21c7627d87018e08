/*
 * Exercises a text print job that keeps its pages as lines of cells, and the conversion of that
 * job into a drawable document. The tests set the page length and any callbacks, open the job,
 * print by line and column counted from 1, then read back the joined text, the cells or the laid
 * out items. The joined text separates pages with a form feed and lines with CR LF, and linhaDe
 * cuts it at those marks. Positions in the drawn document are checked against a fixed step of 9.6
 * by 16 pixels.
 */
#include "ImpressaoQt.h"

#include "platform/textprint/DocumentoTexto.h"
#include "platform/textprint/TrabalhoTexto.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace txt;

namespace trabalhotexto_teste {

QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Page and line count from 1, as in imprimir. Both at() calls need an existing index, so ask only
// for a page and line the job really has.
QString linhaDe(const TrabalhoTexto &trabalho, int pagina, int linha)
{
    return trabalho.texto().split(QChar(0x0C)).at(pagina - 1).split(QStringLiteral("\r\n")).at(linha - 1);
}

} // namespace trabalhotexto_teste
using namespace trabalhotexto_teste;

TEST(TrabalhoTexto, TextosSobrepoemValoresNaoApagamComBrancosIniciais)
{
    TrabalhoTexto t;
    t.setLinhasPorPagina(5);
    t.abrir();
    t.imprimir(1, 1, QStringLiteral("DESCRICAO LONGA DO ITEM"));
    // The mask is 10 wide, so from column 11 the value ends at column 20. "12,50" fills columns 16
    // to 20 over " DO I", and the blank padding leaves "LONGA" in columns 11 to 15.
    t.imprimirValor(1, 11, Currency::fromCents(1250), QStringLiteral("###,##0.00"));
    t.imprimir(2, 1, QStringLiteral("XXXXXXXX"));
    // Unlike a value's padding, the leading blanks of a plain text do overwrite: two X go blank,
    // two become "ab" and the last four stay.
    t.imprimir(2, 1, QStringLiteral("  ab"));
    t.imprimirValor(3, 1, Currency::fromCents(-123456789), QStringLiteral("###,###,##0.00"));
    // A line has 80 cells, so from column 75 only six of the ten digits fit and the rest is cut.
    t.imprimir(4, 75, QStringLiteral("0123456789"));
    t.imprimir(9, 1, QStringLiteral("fora da página"));
    t.imprimir(5, 0, QStringLiteral("fora da página"));
    EXPECT_EQ(linhaDe(t, 1, 1), QStringLiteral("DESCRICAO LONGA12,50TEM"));
    EXPECT_EQ(linhaDe(t, 1, 2), QStringLiteral("  abXXXX"));
    EXPECT_EQ(linhaDe(t, 1, 3), QStringLiteral(" -1.234.567,89"));
    EXPECT_EQ(linhaDe(t, 1, 4), QString(74, QLatin1Char(' ')) + QStringLiteral("012345"));
    EXPECT_EQ(linhaDe(t, 1, 5), QString());
}

TEST(TrabalhoTexto, PaginasEventosEArquivoTexto)
{
    TrabalhoTexto t;
    t.setLinhasPorPagina(4);
    QStringList eventos;
    t.aoNovaPagina = [&] {
        eventos << QStringLiteral("cabeçalho %1").arg(t.pagina());
        t.imprimir(1, 1, QStringLiteral("PÁGINA %1").arg(t.pagina()), Largo);
    };
    // Runs while pagina() still gives the page being finished, for the last page too, which is why
    // "rodapé 2" appears though novaPagina is called once.
    t.antesNovaPagina = [&] {
        eventos << QStringLiteral("rodapé %1").arg(t.pagina());
        t.imprimir(4, 3, QStringLiteral("fim   "), Estilo::Italico);
    };
    t.abrir();
    t.imprimir(2, 2, u8("ação"));
    t.novaPagina();
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("trabalho.txt"));
    // Saving also closes the job, which brings the last footer.
    ASSERT_TRUE(t.salvarTexto(caminho));
    EXPECT_FALSE(t.aberto());
    EXPECT_EQ(eventos, QStringList({u8("cabeçalho 1"), u8("rodapé 1"), u8("cabeçalho 2"), u8("rodapé 2")}));

    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // A wide letter or blank takes two cells, so one blank between wide letters reads as three.
    // Trailing blanks go: "fim   " is saved as "fim".
    const QByteArray pagina = u8("P Á G I N A   1\r\n ação\r\n\r\n  fim\r\n").toUtf8();
    EXPECT_EQ(arquivo.readAll(), pagina + "\x0C" + u8("P Á G I N A   2\r\n\r\n\r\n  fim\r\n").toUtf8());

    // A wide character takes two cells, bold expanded in the first.
    const PaginaTexto &primeira = t.paginas().at(0);
    EXPECT_EQ(primeira.linhas.at(0).at(0).estilo, Largo);
    EXPECT_TRUE(primeira.linhas.at(0).at(1).continuacao);
    EXPECT_EQ(primeira.linhas.at(3).at(2).estilo, Estilos(Estilo::Italico));

    t.abortar();
    EXPECT_TRUE(t.paginas().isEmpty());
}

TEST(TrabalhoTexto, ConversaoDeTextoAplicadaATudoQueSeImprime)
{
    TrabalhoTexto t;
    t.setLinhasPorPagina(1);
    t.setConversaoTexto([](const QString &s) { return s.toUpper(); });
    t.abrir();
    t.imprimir(1, 1, u8("ação"));
    EXPECT_EQ(linhaDe(t, 1, 1), u8("AÇÃO"));
}

TEST(TrabalhoTexto, ModeloPeloNomeOuEpson)
{
    // The name must match exactly, case included: "hp", an unknown name and an empty one fall back
    // to Epson.
    const struct
    {
        const char *nome;
        Modelo modelo;
    } casos[] = {{"HP", Modelo::HP},          {"Rima", Modelo::Rima},   {"Grafico", Modelo::Grafico},
                 {"Bobina", Modelo::Bobina},  {"Epson", Modelo::Epson}, {"Personalizada", Modelo::Epson},
                 {"", Modelo::Epson},         {"hp", Modelo::Epson}};
    for (const auto &c : casos)
        EXPECT_EQ(ModeloPorNome(QString::fromLatin1(c.nome)), c.modelo) << c.nome;
}

TEST(DocumentoTexto, CelulasEmPassoFixoLargoEmDobroPautaOpcional)
{
    TrabalhoTexto t;
    t.setLinhasPorPagina(31);
    t.abrir();
    t.imprimir(2, 1, QStringLiteral("AB"), Largo);
    t.imprimir(26, 67, QStringLiteral("1.234,56"), Estilo::Negrito);
    t.fechar();

    const rel::Documento pautado = DocumentoDoTrabalho(t, QStringLiteral("Recibo"), true);
    ASSERT_EQ(pautado.paginas.size(), 1);
    // 80 columns at 10 cpi centred on an A4-wide page, 31 lines at 6 lpi.
    const qreal margem = (pautado.tamanho.width() - 768) / 2;
    EXPECT_NEAR(pautado.tamanho.width(), 210 * rel::PixelsPorMm, 0.01);
    EXPECT_NEAR(pautado.tamanho.height(), 31 * 16 + 2 * margem, 0.01);

    QList<rel::ItemImpresso> textos, faixas;
    for (const rel::ItemImpresso &i : pautado.paginas.at(0).bandas.at(0).itens)
        (i.tipo == rel::ItemImpresso::Tipo::Texto ? textos : faixas) << i;
    EXPECT_EQ(faixas.size(), 15);
    // The ruled paper shows on screen only: neither printed nor saved.
    const auto corNaFaixa = [&](bool tela) {
        QImage imagem(pautado.tamanho.toSize(), QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QPainter pintor(&imagem);
        rel::PintarPagina(pintor, pautado, 0, tela);
        pintor.end();
        return imagem.pixelColor(QPoint(2, int(margem + 16 + 8)));
    };
    EXPECT_NE(corNaFaixa(true), QColor(Qt::white));
    EXPECT_EQ(corNaFaixa(false), QColor(Qt::white));
    // Wide letters become one item per letter, a normal run stays whole: "A", "B" and the value.
    ASSERT_EQ(textos.size(), 3);
    EXPECT_EQ(textos.at(1).texto, QStringLiteral("B"));
    EXPECT_NEAR(textos.at(1).area.left(), margem + 2 * 9.6, 0.01);
    EXPECT_EQ(textos.at(1).fonte.stretch(), 200);
    EXPECT_TRUE(textos.at(1).fonte.bold());
    EXPECT_EQ(textos.at(2).texto, QStringLiteral("1.234,56"));
    EXPECT_NEAR(textos.at(2).area.left(), margem + 66 * 9.6, 0.01);
    EXPECT_NEAR(textos.at(2).area.top(), margem + 25 * 16, 0.01);

    const rel::Documento liso = DocumentoDoTrabalho(t, QStringLiteral("Recibo"), false);
    EXPECT_EQ(liso.paginas.at(0).bandas.at(0).itens.size(), 3);
}
