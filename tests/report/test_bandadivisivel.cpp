/*
 * Checks what happens to a band that needs more height than the page has left: it moves whole to
 * the next page, or, once marked with setDivisivel, continues over several pages with no line lost
 * or repeated. The tests generate a Documento and read its printed bands and items page by page,
 * and some also save it as a PDF and read the text back. Montagem supplies the list with a long
 * memo, while the rich text tests build their own reports from the HTML of Rica. The helpers that
 * read pages rely on the header being the first band and the footer the last.
 */
#include "LeituraArquivos.h"

#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Saidas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rel;

namespace bandadivisivel {

// The numbers make a missing, repeated or misplaced line show up by name. No other text of
// Montagem contains "Linha ", which is what the tests filter by to pick out the memo.
QString Frase(int i)
{
    return QStringLiteral("Linha %1 do texto longo").arg(i, 3, 10, QLatin1Char('0'));
}

// A page header, one row per record (a short name, then a memo), and a page
// footer numbered n/N.
struct Montagem
{
    // The long record is added last, after registrosAntes short ones, so that count decides how
    // far down the page the memo begins.
    explicit Montagem(int linhasMemo, int registrosAntes = 0)
        : dados({{QStringLiteral("NOME"), {}, ds::FieldType::String}, {QStringLiteral("OBS"), {}, ds::FieldType::Memo}})
    {
        Banda *cabecalho = relatorio.adicionarBanda(TipoBanda::CabecalhoPagina, 30);
        cabecalho->adicionar<Rotulo>(QRectF(0, 0, 300, 20), QStringLiteral("CABEÇALHO DA LISTA"));
        detalhe = relatorio.adicionarBanda(TipoBanda::Detalhe, 20);
        detalhe->adicionar<TextoCampo>(QRectF(0, 0, 200, 18), QStringLiteral("NOME"));
        // Designed one line high, so a longer memo has to make the band grow beyond its 20.
        memo = detalhe->adicionar<Memo>(QRectF(220, 0, 400, 18));
        memo->setCampo(QStringLiteral("OBS"));
        Banda *rodape = relatorio.adicionarBanda(TipoBanda::RodapePagina, 24);
        rodape->adicionar<TextoSistema>(QRectF(0, 4, 200, 18), TextoSistema::Info::PaginaDeTotal,
                                        QStringLiteral("RODAPÉ Página: "));
        // These rows have an empty memo and keep the designed height. They only use up space on
        // the page.
        for (int i = 1; i <= registrosAntes; ++i)
            dados.adicionar({QStringLiteral("REG %1").arg(i), QString()});
        QStringList linhas;
        for (int i = 1; i <= linhasMemo; ++i)
            linhas << Frase(i);
        // Each phrase ends at a line break, so the tests can expect one printed text item per
        // phrase.
        dados.adicionar({QStringLiteral("LONGO"), linhas.join(QLatin1Char('\n'))});
        relatorio.setDados(&dados);
    }

    FonteMemoria dados;
    Relatorio relatorio;
    Banda *detalhe = nullptr;
    Memo *memo = nullptr;
};

// The texts of each page, top to bottom.
QList<QStringList> TextosPorPagina(const Documento &documento)
{
    // Keeps the order of the bands and of the items inside them, so first() is the page header's
    // text and last() the footer's. Items that are not text are left out.
    QList<QStringList> paginas;
    for (const Pagina &p : documento.paginas) {
        QStringList textos;
        for (const BandaImpressa &b : p.bandas) {
            for (const ItemImpresso &item : b.itens) {
                if (item.tipo == ItemImpresso::Tipo::Texto)
                    textos << item.texto;
            }
        }
        // A page without texts still adds an empty list, so the index into the result stays the
        // page index.
        paginas << textos;
    }
    return paginas;
}

// Every item lies between the top margin and the page footer's top.
void ConfereDentroDaPagina(const Documento &documento)
{
    // Compares the bottom edge of each item with the top of the footer.
    for (qsizetype p = 0; p < documento.paginas.size(); ++p) {
        const Pagina &pagina = documento.paginas.at(p);
        // Takes the last band as the page footer, so the report must have one and no page may be
        // without bands.
        const qreal rodape = pagina.bandas.last().topo;
        // Stops one short of the end to leave out the footer, whose own items lie below the limit.
        for (qsizetype b = 0; b + 1 < pagina.bandas.size(); ++b) {
            for (const ItemImpresso &item : pagina.bandas.at(b).itens)
                EXPECT_LE(item.area.bottom(), rodape + 0.01) << "página " << p + 1 << ": " << item.texto.toStdString();
        }
    }
}

// Gives one introductory line, the numbered items and a closing line, so Rica(3) reads as five
// lines. With three digits, each item's text, such as "Item 012 da lista", is 17 characters long.
QString Rica(int itens)
{
    QString html = QStringLiteral("<p>Cláusula com <b>texto em negrito</b> no meio.</p><ol>");
    for (int i = 1; i <= itens; ++i)
        html += QStringLiteral("<li>Item %1 da lista</li>").arg(i, 3, 10, QLatin1Char('0'));
    return html + QStringLiteral("</ol><p>Fim do texto.</p>");
}

} // namespace bandadivisivel

using namespace bandadivisivel;

TEST(BandaDivisivel, MemoDeTresPaginasContinuaSemPerderNemRepetirLinhas)
{
    // Three short rows come first, so the memo starts part of the way down page one.
    Montagem m(150, 3);
    m.detalhe->setDivisivel(true);
    const Documento documento = m.relatorio.gerar();
    // Must stop the test on failure, since the loop below indexes pages 0 to 2.
    ASSERT_EQ(documento.paginas.size(), 3);
    ConfereDentroDaPagina(documento);

    const QList<QStringList> paginas = TextosPorPagina(documento);
    QStringList memo;
    for (int p = 0; p < 3; ++p) {
        const QStringList &textos = paginas.at(p);
        EXPECT_EQ(textos.first(), QStringLiteral("CABEÇALHO DA LISTA"));
        EXPECT_EQ(textos.last(), QStringLiteral("RODAPÉ Página: %1/3").arg(p + 1));
        // More than twenty lines on each page shows that the memo really fills the pages, rather
        // than leaving a few lines on one of them.
        EXPECT_GT(textos.filter(QStringLiteral("Linha ")).size(), 20) << "página " << p + 1;
        // Collected in page order, so the comparison further down also covers the joins between
        // pages.
        memo += textos.filter(QStringLiteral("Linha "));
    }
    // The first part stays on the first page, under the rows before it.
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("REG 3")));
    // The name and the memo's first line must be neighbours on the same page. If both were
    // missing, this would compare 0 with -1 and still fail.
    EXPECT_EQ(paginas.at(0).indexOf(QStringLiteral("LONGO")) + 1, paginas.at(0).indexOf(Frase(1)));
    // The exact count together with the comparison by position rules out both lost and repeated
    // lines.
    ASSERT_EQ(memo.size(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(memo.at(i), Frase(i + 1));

    // What the PDF reader sees: each line once.
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("memo.pdf"));
    ASSERT_TRUE(SalvarPdf(documento, pdf));
    const QString texto = leitura::TextoPdf(pdf);
    // Samples both ends of the memo and two runs of neighbouring lines. A count of 0 would mean a
    // lost line, 2 a line drawn twice.
    for (int i : {1, 40, 41, 42, 80, 81, 82, 150})
        EXPECT_EQ(texto.count(Frase(i)), 1) << i;
}

// Lays out the same records twice, with only the setDivisivel mark differing between the two.
TEST(BandaDivisivel, BandaSemMarcaPassaInteiraParaAProximaPagina)
{
    // Forty rows leave less room than twenty memo lines need.
    Montagem inteira(20, 40);
    const QList<QStringList> paginas = TextosPorPagina(inteira.relatorio.gerar());
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas.at(0).filter(QStringLiteral("Linha ")).isEmpty());
    EXPECT_EQ(paginas.at(1).filter(QStringLiteral("Linha ")).size(), 20);
    // Index 0 is the page header, so the name of the long record opens the rows of page two
    // together with its memo.
    EXPECT_EQ(paginas.at(1).at(1), QStringLiteral("LONGO"));

    Montagem dividida(20, 40);
    dividida.detalhe->setDivisivel(true);
    const QList<QStringList> partes = TextosPorPagina(dividida.relatorio.gerar());
    ASSERT_EQ(partes.size(), 2);
    // How many lines fit depends on the font's line height, so the test asks only for at least one
    // here and for twenty over both pages.
    const qsizetype naPrimeira = partes.at(0).filter(QStringLiteral("Linha ")).size();
    EXPECT_GT(naPrimeira, 0);
    EXPECT_EQ(naPrimeira + partes.at(1).filter(QStringLiteral("Linha ")).size(), 20);
}

// The band is not marked as divisible here: it only has to grow, and the page has room for it.
TEST(BandaDivisivel, TextoRicoComNegritoEListaAlargaABanda)
{
    Relatorio relatorio;
    Banda *titulo = relatorio.adicionarBanda(TipoBanda::Titulo, 20);
    titulo->adicionar<TextoRico>(QRectF(0, 0, 500, 20), Rica(3));
    Banda *resumo = relatorio.adicionarBanda(TipoBanda::Resumo, 20);
    resumo->adicionar<Rotulo>(QRectF(0, 0, 200, 18), QStringLiteral("DEPOIS DO TEXTO"));
    const Documento documento = relatorio.gerar();
    ASSERT_EQ(documento.paginas.size(), 1);
    const BandaImpressa &banda = documento.paginas.at(0).bandas.at(0);
    // Designed 20 high, the band has to hold the five lines of Rica(3).
    EXPECT_GT(banda.altura, 80);
    // The summary begins exactly where the grown band ends, so the layout went on from the printed
    // height and not from the designed one.
    EXPECT_EQ(documento.paginas.at(0).bandas.at(1).topo, banda.topo + banda.altura);

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("rico.pdf"));
    ASSERT_TRUE(SalvarPdf(documento, pdf));
    const QStringList linhas = leitura::LinhasPdf(pdf);
    // Six lines are an introduction, three items, the closing line and the summary's label. The
    // lines below index up to 5.
    ASSERT_GE(linhas.size(), 6) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.at(0), QStringLiteral("Cláusula com texto em negrito no meio."));
    // The list keeps its numbers.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(linhas.at(i), QStringLiteral("%1. Item 00%1 da lista").arg(i));
    EXPECT_EQ(linhas.at(4), QStringLiteral("Fim do texto."));
    EXPECT_EQ(linhas.at(5), QStringLiteral("DEPOIS DO TEXTO"));
    // The text alone cannot show the weight, so the fonts in the PDF are searched for a bold face.
    EXPECT_TRUE(leitura::FontesPdf(pdf).contains(QStringLiteral("Bold"))) << leitura::FontesPdf(pdf).toStdString();
}

TEST(BandaDivisivel, TextoRicoLongoContinuaEntreAsLinhas)
{
    Relatorio relatorio;
    Banda *cabecalho = relatorio.adicionarBanda(TipoBanda::CabecalhoPagina, 24);
    cabecalho->adicionar<Rotulo>(QRectF(0, 0, 300, 20), QStringLiteral("CABEÇALHO DA ATA"));
    Banda *corpo = relatorio.adicionarBanda(TipoBanda::Titulo, 20);
    corpo->setDivisivel(true);
    corpo->adicionar<TextoRico>(QRectF(0, 0, 500, 20), Rica(120));
    Banda *rodape = relatorio.adicionarBanda(TipoBanda::RodapePagina, 24);
    rodape->adicionar<TextoSistema>(QRectF(0, 4, 200, 18), TextoSistema::Info::PaginaDeTotal, QStringLiteral("Folha "));
    const Documento documento = relatorio.gerar();
    // The exact number of pages depends on the font, so the footer check below takes the total
    // from the document.
    ASSERT_GE(documento.paginas.size(), 2);
    ConfereDentroDaPagina(documento);

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("ata.pdf"));
    ASSERT_TRUE(SalvarPdf(documento, pdf));
    QStringList itens;
    const int total = int(documento.paginas.size());
    for (int p = 1; p <= total; ++p) {
        // Pages are counted from 1 here, unlike the indexes into documento.paginas.
        const QStringList linhas = leitura::LinhasPdf(pdf, p);
        EXPECT_EQ(linhas.first(), QStringLiteral("CABEÇALHO DA ATA"));
        EXPECT_EQ(linhas.last(), QStringLiteral("Folha %1/%2").arg(p).arg(total));
        for (const QString &l : linhas) {
            // Drops the list number in front: "12. Item 012 da lista" leaves "Item 012 da lista",
            // its last 17 characters.
            if (l.contains(QStringLiteral("da lista")))
                itens << l.right(17);
        }
    }
    ASSERT_EQ(itens.size(), 120) << itens.join('\n').toStdString();
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(itens.at(i), QStringLiteral("Item %1 da lista").arg(i + 1, 3, 10, QLatin1Char('0')));
}

// A kept-together group whose block is longer than a page starts on a new
// page and its memo still runs on over the following ones, each line once;
// the rows before it stay on the first page.
TEST(BandaDivisivel, GrupoMantidoJuntoMaiorQueAPaginaComecaNumaPaginaNovaEDivide)
{
    Montagem m(150, 3);
    m.detalhe->setDivisivel(true);
    Grupo *grupo = m.relatorio.adicionarGrupo(QStringLiteral("NOME"));
    // Puts the three REG rows under "A" and the long record under "B", so the long record forms a
    // block of its own with its group header.
    grupo->chave = [](const FonteDados &dados) {
        return dados.valor(QStringLiteral("NOME")).toString().startsWith(QStringLiteral("REG")) ? QStringLiteral("A")
                                                                                                 : QStringLiteral("B");
    };
    grupo->manterJunto = true;
    grupo->adicionarCabecalho(20)->adicionar<TextoCampo>(QRectF(0, 0, 300, 18), QStringLiteral("NOME"));
    const Documento documento = m.relatorio.gerar();
    ConfereDentroDaPagina(documento);
    const QList<QStringList> paginas = TextosPorPagina(documento);
    // One page more than the same records take without the group, because the memo no longer uses
    // the rest of page one.
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("REG 3")));
    EXPECT_TRUE(paginas.at(0).filter(QStringLiteral("Linha ")).isEmpty());
    // Both the group header and the row print NOME, so this also shows that the group header was
    // not left behind at the foot of page one.
    EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("LONGO")));
    EXPECT_EQ(paginas.at(1).at(1), QStringLiteral("LONGO"));
    QStringList memo;
    for (const QStringList &textos : paginas) {
        EXPECT_EQ(textos.first(), QStringLiteral("CABEÇALHO DA LISTA"));
        memo += textos.filter(QStringLiteral("Linha "));
    }
    ASSERT_EQ(memo.size(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(memo.at(i), Frase(i + 1));
    EXPECT_EQ(paginas.at(3).last(), QStringLiteral("RODAPÉ Página: 4/4"));
}
