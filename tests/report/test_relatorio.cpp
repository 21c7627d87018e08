/*
 * Checks the report engine from end to end: bands, nested groups, aggregates, events, page setup
 * and page numbering. Most tests take the sample client report, change one property or event on
 * it, print it to a PDF in a temporary folder and read lines, pages, fonts or images back from
 * that file. Changes must be made before the PDF is requested, since that is when the report runs.
 * Expected amounts follow from the sample data, where client n owes n thousand and 0,25.
 */
#include "LeituraArquivos.h"
#include "RelatorioExemplo.h"
#include "RelogioTeste.h"

#include "platform/core/Currency.h"
#include "platform/report/Saidas.h"


#include <gtest/gtest.h>

using namespace rel;
using namespace leitura;

namespace relatorio_teste {

// Decodes a literal as UTF-8, so that accented expected texts compare equal to those read from the
// PDF.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Where each text starts in the lines, -1 when absent.
QList<qsizetype> posicoes(const QStringList &linhas, const QStringList &textos)
{
    QList<qsizetype> p;
    for (const QString &t : textos) {
        qsizetype achada = -1;
        // The search stops at the first line that contains the text. The three-digit client names
        // keep matches apart: "1 CLIENTE 001" is not found in the line of client 11, which reads
        // "11 CLIENTE 011".
        for (qsizetype i = 0; i < linhas.size() && achada < 0; ++i) {
            if (linhas.at(i).contains(t))
                achada = i;
        }
        p << achada;
    }
    return p;
}

} // namespace relatorio_teste
using namespace relatorio_teste;

TEST(Relatorio, ListaEmDuasPaginasComGruposTotaisENumeracao)
{
    // The header prints the current date, so the clock is held at a fixed day for the long date
    // expected below.
    RelogioTeste relogio(QDate(2025, 3, 5));
    QTemporaryDir pasta;
    // Sixty clients with a new city after every 25 give cities of 25, 25 and 10 clients.
    RelatorioExemplo exemplo(60, 25);
    const QString pdf = exemplo.pdf(pasta);

    ASSERT_EQ(PaginasPdf(pdf), 2);
    const QStringList p1 = LinhasPdf(pdf, 1);
    const QStringList p2 = LinhasPdf(pdf, 2);

    // The page frame on both pages, numbered with the final count.
    for (const QStringList &pagina : {p1, p2}) {
        EXPECT_TRUE(pagina.filter(u8("Relatório de Clientes")).size() == 1) << pagina.join('\n').toStdString();
        EXPECT_EQ(pagina.filter(u8("IMOBILIÁRIA MODELO")).size(), 1);
        EXPECT_EQ(pagina.filter(u8("quarta-feira, 5 de março de 2025")).size(), 1);
        EXPECT_EQ(pagina.filter(u8("Código Nome Saldo")).size(), 1);
        EXPECT_EQ(pagina.filter(u8("Imobiliária Modelo Ltda.")).size(), 1);
    }
    EXPECT_TRUE(p1.last().endsWith(u8("Página: 1/2"))) << p1.last().toStdString();
    EXPECT_TRUE(p2.last().endsWith(u8("Página: 2/2"))) << p2.last().toStdString();

    // Every client once, in order, under its city, and each city closed by
    // its own count and total.
    QStringList todas = p1 + p2;
    // The expected texts are laid out in print order over both pages joined, so a city may run
    // across the page break without changing the check.
    QStringList ordem;
    for (int i = 1; i <= 60; ++i) {
        // A city opens at clients 1, 26 and 51. The integer division gives 0, 1 and 2 there, hence
        // the letters A, B and C.
        if (i % 25 == 1)
            ordem << QStringLiteral("Cidade: CIDADE %1").arg(char('A' + i / 25));
        ordem << QStringLiteral("%1 %2").arg(i).arg(NomeCliente(i));
        // A city closes at clients 25, 50 and 60, the last because the data ends. One is taken off
        // before dividing, as 25 / 25 would already name city B, while 24 / 25 still gives A.
        if (i % 25 == 0 || i == 60)
            ordem << QStringLiteral("Clientes em CIDADE %1").arg(char('A' + (i - 1) / 25));
    }
    const QList<qsizetype> p = posicoes(todas, ordem);
    for (qsizetype i = 0; i < p.size(); ++i) {
        // A text that was not found has position -1 and stops the test here, before it could blur
        // the order check that follows.
        ASSERT_GE(p.at(i), 0) << ordem.at(i).toStdString();
        if (i > 0) {
            EXPECT_GT(p.at(i), p.at(i - 1)) << ordem.at(i).toStdString();
        }
    }
    EXPECT_EQ(todas.filter(QStringLiteral("CLIENTE 001")).constFirst(), u8("1 CLIENTE 001 1.000,25"));
    // Clients 1..25: 25 × 0,25 + 1000 × (1 + … + 25) = 325.006,25.
    EXPECT_EQ(todas.filter(QStringLiteral("Clientes em CIDADE A")).constFirst(), u8("Clientes em CIDADE A 25 325.006,25"));
    // Clients 51..60: 10 × 0,25 + 1000 × (51 + … + 60).
    EXPECT_EQ(todas.filter(QStringLiteral("Clientes em CIDADE C")).constFirst(), u8("Clientes em CIDADE C 10 555.002,50"));
    // The grand total is 60 × 0,25 + 1000 × (1 + … + 60) = 15 + 1.830.000. The summary belongs to
    // the last page only, so it is looked for on page 2.
    EXPECT_EQ(p2.filter(QStringLiteral("Total de registros:")).constFirst(), u8("Total de registros: 60 Total geral: 1.830.015,00"));
}

TEST(Relatorio, UmaPaginaNumeradaUmDeUmComOTotalDeRegistros)
{
    // Without any client the report still yields one numbered page and its summary, with zero
    // totals and no city heading. With three clients the total is 1.000,25 + 2.000,25 + 3.000,25 =
    // 6.000,75.
    const struct
    {
        int clientes;
        int grupos;
        const char *resumo;
    } casos[] = {
        {3, 1, "Total de registros: 3 Total geral: 6.000,75"},
        {0, 0, "Total de registros: 0 Total geral: 0,00"},
    };
    for (const auto &caso : casos) {
        QTemporaryDir pasta;
        RelatorioExemplo exemplo(caso.clientes);
        const QString pdf = exemplo.pdf(pasta);
        ASSERT_EQ(PaginasPdf(pdf), 1);
        const QStringList linhas = LinhasPdf(pdf);
        EXPECT_TRUE(linhas.last().endsWith(u8("Página: 1/1")));
        EXPECT_EQ(linhas.filter(QStringLiteral("Cidade:")).size(), caso.grupos);
        EXPECT_EQ(linhas.filter(QStringLiteral("Total de registros:")).constFirst(), u8(caso.resumo));
    }
}

TEST(Relatorio, EventoAntesDeImprimirEscondeABandaOuMudaSeuTexto)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(6);
    // The label is one object shared by all detail rows. The handler below sets its text before
    // each row prints, so it must set it for both outcomes or a row would keep the word of the one
    // before.
    auto *situacao = exemplo.detalhe->adicionar<Rotulo>(QRectF(400, 0, 100, 16));
    // Even clients are left out; the others say whether their balance passes 3.000.
    exemplo.detalhe->antesImprimir = [&](Banda &, bool &imprimir) {
        const int codigo = exemplo.dados.valor(QStringLiteral("CL_CODIGO")).toInt();
        imprimir = codigo % 2 == 1;
        // The limit is passed only when the balance is greater than 3.000: client 3, with
        // 3.000,25, is ALTO, and client 1, with 1.000,25, is BAIXO.
        const bool alto = Currency::fromVariant(exemplo.dados.valor(QStringLiteral("CL_SALDO"))) > Currency::fromInt(3000);
        situacao->setTexto(alto ? QStringLiteral("ALTO") : QStringLiteral("BAIXO"));
    };
    // A band may also hide itself.
    exemplo.resumo->antesImprimir = [](Banda &banda, bool &) { banda.setVisible(false); };

    const QStringList linhas = LinhasPdf(exemplo.pdf(pasta));
    EXPECT_EQ(linhas.filter(QStringLiteral("CLIENTE 00")),
              QStringList({u8("1 CLIENTE 001 BAIXO 1.000,25"), u8("3 CLIENTE 003 ALTO 3.000,25"), u8("5 CLIENTE 005 ALTO 5.000,25")}));
    // Group aggregates count only the rows printed.
    EXPECT_EQ(linhas.filter(QStringLiteral("Clientes em")).constFirst(), u8("Clientes em CIDADE A 3 9.000,75"));
    // Hiding the band from inside its own event takes effect for the very print that raised the
    // event, even though the boolean was left untouched.
    EXPECT_TRUE(linhas.filter(QStringLiteral("Total de registros")).isEmpty());
}

TEST(Relatorio, MemoQuebraNasPalavrasEAlargaABanda)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(2);
    const QString texto = u8("Imóvel com três dormitórios, sala ampla, cozinha planejada, "
                             "área de serviço e garagem para dois carros, próximo ao centro.");
    auto *memo = exemplo.detalhe->adicionar<Memo>(QRectF(400, 0, 150, 16));
    memo->setCampo(QStringLiteral("OBS"));
    // This source replaces the sample's own. It repeats the field names that the sample's bands
    // and group read and adds OBS for the memo.
    rel::FonteMemoria dados({{QStringLiteral("CL_CODIGO"), {}, ds::FieldType::Integer},
                             {QStringLiteral("CL_NOME"), {}, ds::FieldType::String},
                             {QStringLiteral("CI_NOME"), {}, ds::FieldType::String},
                             {QStringLiteral("CL_SALDO"), {}, ds::FieldType::Currency},
                             {QStringLiteral("OBS"), {}, ds::FieldType::Memo}});
    dados.adicionar({1, NomeCliente(1), QStringLiteral("CIDADE A"), QVariant::fromValue(Currency()), texto});
    // The short text checks that the band returns to its normal use on the next row after having
    // grown for the long one.
    dados.adicionar({2, NomeCliente(2), QStringLiteral("CIDADE A"), QVariant::fromValue(Currency()), QStringLiteral("Curto.")});
    exemplo.relatorio.setDados(&dados);

    const QStringList linhas = LinhasPdf(exemplo.pdf(pasta));
    // The distance between the two client lines is the number of text lines the first row took up,
    // because the second row starts below the memo's last line.
    const qsizetype primeira = linhas.indexOf(linhas.filter(QStringLiteral("CLIENTE 001")).constFirst());
    const qsizetype segunda = linhas.indexOf(linhas.filter(QStringLiteral("CLIENTE 002")).constFirst());
    // Several lines of at most the memo's width, words whole, the whole text
    // kept, and the next row below the last of them.
    ASSERT_GE(segunda - primeira, 4);
    QStringList partes = linhas.mid(primeira, segunda - primeira);
    // The first line also carries the code and name on the left of the memo and the balance on its
    // right. Cutting after "CLIENTE 001 " and before " 0,00" leaves only the memo's share.
    partes[0] = partes.at(0).section(QStringLiteral("CLIENTE 001 "), 1).section(QStringLiteral(" 0,00"), 0, 0);
    // Lines break at spaces, so joining them with one space must give back the original text with
    // no word cut, lost or repeated.
    EXPECT_EQ(partes.join(QLatin1Char(' ')), texto);
    // The limit in characters stands in for the memo's width of 150. It shows that the lines were
    // wrapped to the memo and not to the page.
    for (const QString &parte : std::as_const(partes))
        EXPECT_LE(parte.size(), 30) << parte.toStdString();
    EXPECT_TRUE(linhas.at(segunda).contains(QStringLiteral("Curto.")));
}

TEST(Relatorio, SubDetalhePercorreAsLinhasDoRegistroAtual)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(3);
    rel::FonteMemoria fiadores({{QStringLiteral("FI_NOME"), {}, ds::FieldType::String}});
    auto *banda = exemplo.relatorio.adicionarBanda(TipoBanda::SubDetalhe, 16);
    banda->setDados(&fiadores);
    banda->adicionar<Rotulo>(QRectF(90, 0, 50, 16), QStringLiteral("Fiador:"));
    banda->adicionar<TextoCampo>(QRectF(150, 0, 200, 16), QStringLiteral("FI_NOME"));
    // The guarantors of each client are loaded when its row prints; the
    // second client has none.
    exemplo.detalhe->antesImprimir = [&](Banda &, bool &) {
        const int codigo = exemplo.dados.valor(QStringLiteral("CL_CODIGO")).toInt();
        // The list is emptied for each client first. Without this, client 2 would print the
        // guarantor of client 1 and client 3 would show four lines.
        fiadores.limpar();
        // Client n gets n guarantors, except client 2, whose loop never starts: client 1 has one
        // line and client 3 has three.
        for (int i = 1; codigo != 2 && i <= codigo; ++i)
            fiadores.adicionar({QStringLiteral("FIADOR %1.%2").arg(codigo).arg(i)});
    };

    const QStringList linhas = LinhasPdf(exemplo.pdf(pasta));
    const qsizetype inicio = linhas.indexOf(linhas.filter(QStringLiteral("CLIENTE 001")).constFirst());
    // The seven lines must be consecutive, so a client without guarantors leaves neither a lone
    // "Fiador:" label nor anything else between its line and the next.
    EXPECT_EQ(linhas.mid(inicio, 7),
              QStringList({u8("1 CLIENTE 001 1.000,25"), u8("Fiador: FIADOR 1.1"), u8("2 CLIENTE 002 2.000,25"),
                           u8("3 CLIENTE 003 3.000,25"), u8("Fiador: FIADOR 3.1"), u8("Fiador: FIADOR 3.2"),
                           u8("Fiador: FIADOR 3.3")}));
    // Guarantor lines are no detail rows.
    EXPECT_EQ(linhas.filter(QStringLiteral("Total de registros:")).constFirst(), u8("Total de registros: 3 Total geral: 6.000,75"));
}

// Exact amounts come from the data layer as decimal texts: those take the
// field's number format, any other text prints as it is.
TEST(Relatorio, TextoDecimalTomaOFormatoNumericoEOutrosTextosNao)
{
    // A text counts as a decimal when it has digits on both sides of a single point, or digits
    // alone, with an optional minus sign. So "1.", ".5" and "1,2" print untouched. Formatting
    // rounds the half up: 1234.125 becomes 1.234,13.
    const struct
    {
        const char *valor;
        const char *impresso;
    } casos[] = {
        {"12", "12,00"},   {"-3.5", "-3,50"}, {"1234.125", "1.234,13"}, {"0.07", "0,07"},
        {"1.2.3", "1.2.3"}, {"12a", "12a"},   {"-", "-"},               {"1.", "1."},
        {".5", ".5"},      {"-.5", "-.5"},    {"A12", "A12"},           {"1,2", "1,2"},
    };
    QTemporaryDir pasta;
    // The field is declared as a string, so the choice between formatting and plain printing rests
    // on the text itself and not on the field's type.
    rel::FonteMemoria linhas({{QStringLiteral("V"), {}, ds::FieldType::String}});
    for (const auto &c : casos)
        linhas.adicionar({QString::fromLatin1(c.valor)});
    Relatorio relatorio;
    relatorio.setDados(&linhas);
    relatorio.adicionarBanda(TipoBanda::Detalhe, 16)
        ->adicionar<TextoCampo>(QRectF(0, 0, 200, 16), QStringLiteral("V"), QStringLiteral("#,##0.00"));
    const QString pdf = pasta.filePath(QStringLiteral("decimais.pdf"));
    ASSERT_TRUE(SalvarPdf(relatorio.gerar(), pdf));

    QStringList esperadas;
    for (const auto &c : casos)
        esperadas << QString::fromLatin1(c.impresso);
    // The whole list is compared, which pairs each case with its line by position; a value that
    // printed nothing would shift all the lines after it.
    EXPECT_EQ(LinhasPdf(pdf), esperadas);
}

TEST(Relatorio, GrupoComQuebraDePaginaComecaCadaGrupoNumaPaginaNova)
{
    QTemporaryDir pasta;
    // Six clients, two to a city, give three groups and therefore three pages.
    RelatorioExemplo exemplo(6, 2);
    // The break applies between groups. Were it also taken before the first one, a page would come
    // out ahead of city A and the count below would be four.
    exemplo.cidade->quebraPagina = true;
    const QString pdf = exemplo.pdf(pasta);
    ASSERT_EQ(PaginasPdf(pdf), 3);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        const QStringList linhas = LinhasPdf(pdf, pagina);
        // Page 1 holds only city A, page 2 only B and page 3 only C. The heading is expected once
        // a page, so no city shares its page with another.
        EXPECT_EQ(linhas.filter(QStringLiteral("Cidade:")), QStringList{QStringLiteral("Cidade: CIDADE %1").arg(char('A' + pagina - 1))});
        EXPECT_EQ(linhas.filter(QStringLiteral("CLIENTE 00")).size(), 2);
        EXPECT_TRUE(linhas.last().endsWith(u8("Página: %1/3").arg(pagina)));
    }
}

// A city's block moves whole to the next page when the rest of the page is
// too short; a block taller than a page starts where it is and runs on.
TEST(Relatorio, GrupoMantidoJuntoComecaNumaPaginaNovaQuandoNaoCabe)
{
    RelogioTeste relogio(QDate(2025, 3, 5));
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(60, 25);
    exemplo.cidade->manterJunto = true;
    int detalhes = 0;
    // The counter grows after each detail band has printed. Bands held back until the group is
    // known to fit must not raise the event a second time when they are finally placed.
    exemplo.detalhe->depoisImprimir = [&](Banda &) { ++detalhes; };
    const QString pdf = exemplo.pdf(pasta);

    ASSERT_EQ(PaginasPdf(pdf), 2);
    const QStringList p1 = LinhasPdf(pdf, 1);
    const QStringList p2 = LinhasPdf(pdf, 2);
    // Cities A and B fill page 1 but for a few lines, which C's first rows
    // would take without the option.
    EXPECT_EQ(p1.filter(QStringLiteral("CLIENTE ")).size(), 50);
    // The footer of city B is on page 1 too, so the block that moves is city C alone, from its
    // heading to its footer.
    EXPECT_EQ(p1.filter(QStringLiteral("Clientes em CIDADE B")).size(), 1);
    // The filter catches both the heading and the footer of city C, so no part of its block was
    // left behind on page 1.
    EXPECT_TRUE(p1.filter(QStringLiteral("CIDADE C")).isEmpty());
    EXPECT_EQ(p2.filter(QStringLiteral("Cidade: CIDADE C")).size(), 1);
    EXPECT_EQ(p2.filter(QStringLiteral("CLIENTE ")).size(), 10);
    EXPECT_TRUE(p2.last().endsWith(u8("Página: 2/2")));
    // Held bands run their events and count once.
    EXPECT_EQ(detalhes, 60);
    // Moving the block changes neither the count nor the sums: these are the same totals as
    // without the option.
    EXPECT_EQ(p2.filter(QStringLiteral("Total de registros:")).constFirst(), u8("Total de registros: 60 Total geral: 1.830.015,00"));

    // All ninety clients belong to one city, whose block cannot fit on any page. Moving it would
    // never help, so it has to start on page 1.
    RelatorioExemplo longo(90, 90);
    longo.cidade->manterJunto = true;
    const QString pdfLongo = longo.pdf(pasta, QStringLiteral("longo.pdf"));
    ASSERT_GE(PaginasPdf(pdfLongo), 2);
    EXPECT_EQ(LinhasPdf(pdfLongo, 1).filter(QStringLiteral("1 CLIENTE 001")).size(), 1);
    // Ninety lines over the whole document show that giving up on holding the group neither drops
    // nor repeats the rows gathered up to then.
    EXPECT_EQ(LinhasPdf(pdfLongo).filter(QStringLiteral("CLIENTE ")).size(), 90);
}

TEST(Relatorio, GrupoAninhadoFechaOsGruposDeDentroParaFora)
{
    QTemporaryDir pasta;
    // Eight clients, four to a city. The group added next lies inside the city group, since groups
    // nest in the order they are added.
    RelatorioExemplo exemplo(8, 4);
    // The field name is empty because the key comes from the function set below.
    auto *paridade = exemplo.relatorio.adicionarGrupo(QString());
    paridade->chave = [](const FonteDados &d) {
        const int codigo = d.valor(QStringLiteral("CL_CODIGO")).toInt();
        // The keys run X X Y Y for city A and X Y Y Y for city B. The change from client 4 to
        // client 5 alters the inner and outer keys together, which is the case where the closing
        // order matters.
        return codigo <= 2 || codigo == 5 ? QStringLiteral("X") : QStringLiteral("Y");
    };
    auto *rodape = paridade->adicionarRodape(16);
    rodape->adicionar<Rotulo>(QRectF(70, 0, 60, 16), QStringLiteral("Subtotal"));
    // A count needs no field: it adds one for each detail row of its group and starts over with
    // the next.
    rodape->adicionar<Agregado>(QRectF(140, 0, 60, 16), Agregado::Funcao::Contagem);

    const QStringList linhas = LinhasPdf(exemplo.pdf(pasta));
    const qsizetype inicio = linhas.indexOf(QStringLiteral("Cidade: CIDADE A"));
    // Each city takes eight lines: heading, four clients, two subtotals and footer. "Subtotal 2"
    // comes before "Clientes em CIDADE A" where both groups close on the same row, and the city's
    // count of 4 is not disturbed by the inner group's restarts.
    EXPECT_EQ(linhas.mid(inicio, 16).join(QLatin1Char('|')),
              u8("Cidade: CIDADE A|1 CLIENTE 001 1.000,25|2 CLIENTE 002 2.000,25|Subtotal 2|"
                 "3 CLIENTE 003 3.000,25|4 CLIENTE 004 4.000,25|Subtotal 2|Clientes em CIDADE A 4 10.001,00|"
                 "Cidade: CIDADE B|5 CLIENTE 005 5.000,25|Subtotal 1|6 CLIENTE 006 6.000,25|7 CLIENTE 007 7.000,25|"
                 "8 CLIENTE 008 8.000,25|Subtotal 3|Clientes em CIDADE B 4 26.001,00"));
}

TEST(Relatorio, EventoDoRelatorioPodeCancelarAImpressao)
{
    RelatorioExemplo exemplo(3);
    // This is the event of the report as a whole, asked before any page is made. Clearing the flag
    // gives a document without pages rather than one blank page.
    exemplo.relatorio.antesImprimir = [](bool &imprimir) { imprimir = false; };
    EXPECT_TRUE(exemplo.relatorio.gerar().paginas.isEmpty());
    QTemporaryDir pasta;
    // SalvarPdf reports false for a document with no pages, so a caller can tell a cancelled
    // report from a saved one.
    EXPECT_FALSE(SalvarPdf(exemplo.relatorio.gerar(), pasta.filePath(QStringLiteral("x.pdf"))));
}

TEST(Relatorio, PaginaPaisagemCartaComMargensEFontesMetricamenteCompativeis)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(3);
    // Size, orientation, margins and font are all set before the report is generated, as the
    // layout is worked out from them at that point.
    exemplo.relatorio.setTamanhoPagina(QPageSize(QPageSize::Letter));
    exemplo.relatorio.setOrientacao(QPageLayout::Landscape);
    exemplo.relatorio.setMargens(QMarginsF(20, 15, 20, 15));
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(13);
    exemplo.detalhe->setFonte(times);
    // A Letter sheet turned sideways is 279,4 mm wide. The side margins take 20 mm each, which
    // leaves 239,4 mm, compared here in the report's pixels.
    EXPECT_NEAR(exemplo.relatorio.larguraUtil(), (279.4 - 40) * rel::PixelsPorMm, 0.01);

    const QString pdf = exemplo.pdf(pasta);
    // The PDF page is measured in points of 1/72 inch: 11 × 72 = 792 and 8,5 × 72 = 612, with the
    // longer side across.
    EXPECT_EQ(TamanhoPaginaPdf(pdf), QStringLiteral("792 x 612"));
    const QString fontes = FontesPdf(pdf);
    // Liberation Sans and Liberation Serif have the same letter widths as Arial and Times New
    // Roman, so texts keep their width and line breaks on a machine without those fonts. The serif
    // face comes from the detail band's Times New Roman.
    EXPECT_TRUE(fontes.contains(QStringLiteral("LiberationSans"))) << fontes.toStdString();
    EXPECT_TRUE(fontes.contains(QStringLiteral("LiberationSerif"))) << fontes.toStdString();
    // DejaVu has wider letters, and its presence would mean that some text had fallen back to a
    // font with other widths.
    EXPECT_FALSE(fontes.contains(QStringLiteral("DejaVu"))) << fontes.toStdString();
}

TEST(Relatorio, LogoDeUmBlobOuNenhumQuandoOCampoEstaVazio)
{
    QTemporaryDir pasta;
    RelatorioExemplo exemplo(2);
    // The logo is given as the bytes of an encoded image, as a blob field would hold it.
    exemplo.logo->setDados(LogoPng(40, 20, Qt::red));
    EXPECT_EQ(ImagensPdf(exemplo.pdf(pasta, QStringLiteral("com.pdf"))), 1);

    // The same report is printed again with empty data. The earlier picture must be gone, and the
    // empty blob must leave neither an image nor an error in its place.
    exemplo.logo->setDados({});
    const QString sem = exemplo.pdf(pasta, QStringLiteral("sem.pdf"));
    EXPECT_EQ(ImagensPdf(sem), 0);
    // Without a picture the title still opens the page, so the header does not depend on the logo
    // being there.
    EXPECT_TRUE(LinhasPdf(sem).constFirst().startsWith(u8("Relatório de Clientes")));
}
