/*
 * Prints sample receipts through LayoutRecibo into a text job and checks the result as a saved
 * text file, as styled cells and as a PDF. The receipt builders supply the input, some of them by
 * copying another receipt and changing it. Each Caso pairs receipts with settings: Obtido prints
 * and saves them, Esperado reads the file named after the case, and Comparar joins the two. The
 * style tests skip that path and read the job's pages cell by cell. Column headings and the
 * wrapping of the observation are also tested by direct calls.
 */
#include "ImpressaoQt.h"
#include "LeituraArquivos.h"
#include "Reais.h"

#include "common/library/FuncoesTexto.h"
#include "platform/report/Saidas.h"
#include "platform/textprint/DocumentoTexto.h"
#include "platform/textprint/TrabalhoTexto.h"
#include "receipts/LayoutRecibo.h"
#include "CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

namespace layoutrecibo_teste {

// Decodes the literal as UTF-8, so an accented letter becomes one QChar. The tests count columns
// in characters: "Descrição" has to measure 9, while its UTF-8 bytes number 11.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Base settings for the printing tests, returned by value so a case can change its own copy.
// Fields not set here keep the defaults of ConfiguracaoRecibo. valorProprietario is turned on, and
// the cases that need it off say so through `configurar`.
ConfiguracaoRecibo Agencia()
{
    ConfiguracaoRecibo c;
    c.nomeImob = u8("IMOBILIÁRIA MODELO");
    c.enderecoImob = u8("AV. BRASIL, 100");
    c.cidadeImob = u8("PORTO ALEGRE");
    c.fone = QStringLiteral("(51) 3333-4444");
    c.creci = QStringLiteral("12345-J");
    c.valorProprietario = true;
    return c;
}

// Without `valor`, the paid amount serves as both amounts. The owner's rent gives all three:
// 1.500,00 less a fee of 150,00 pays 1.350,00. Mind the order: `pago` comes before `valor` in the
// parameters, but after it and the date in ItemImpressao.
ItemImpressao Item(const QString &descricao, const char *pago, const char *valor = nullptr, const char *taxa = "0,00")
{
    return ItemImpressao{descricao, Reais(valor ? valor : pago), QDate(2024, 3, 10), Reais(pago), Reais(taxa)};
}

// Numbers the items from 1, so the printed text shows which item fell on which page. Each pays
// 100,00, so 11 items come to 1.100,00.
QList<ItemImpressao> Itens(int quantos)
{
    QList<ItemImpressao> itens;
    for (int i = 1; i <= quantos; ++i)
        itens << Item(QStringLiteral("Item %1 referente ao mes 03/24").arg(i), "100,00");
    return itens;
}

// Contract 12 of tenant JOÃO DA SILVA and owner MARIA SANT'ANA, settled as
// receipt 345 on 05/03/2024.
ReciboImpressao ReciboContrato()
{
    ReciboImpressao r;
    r.codigo = 345;
    r.locacao = 12;
    r.imovel = 7;
    r.nomeLocatario = u8("JOÃO DA SILVA");
    r.nomeProprietario = QStringLiteral("MARIA SANT'ANA");
    r.endereco = QStringLiteral("RUA DAS FLORES, 55 AP 201");
    r.bairro = QStringLiteral("CENTRO");
    r.cidade = QStringLiteral("PORTO ALEGRE");
    r.estado = QStringLiteral("RS");
    r.quitado = true;
    r.dataPagamento = QDate(2024, 3, 5);
    r.observacao = u8("Pagamento em dinheiro no balcão. Recibo válido após compensação do cheque.");
    r.contrato.existe = true;
    r.contrato.codigo = 12;
    r.contrato.inicio = QDate(2023, 1, 10);
    r.contrato.fim = QDate(2025, 1, 9);
    r.contrato.periodo = 12;
    r.contrato.ultimoReajuste = QDate(2024, 1, 10);
    r.contrato.indice = QStringLiteral("IGPM");
    // The paid amounts add up to 1.500,00 - 350,25 + 85,10 = 1.234,85, the total that
    // PdfDeDuasViasComColunasAlinhadas looks for. Changing an amount here means changing that test
    // and the expected text files of the cases that print these items.
    r.itens = {Item(u8("Aluguel referente ao mês 03/24"), "1.500,00"),
               Item(u8("Condomínio março com descrição bem longa para a coluna"), "-350,25", "-350,25"),
               Item(QStringLiteral("IPTU parcela 3/10"), "85,10")};
    return r;
}

// Reuses the contract receipt, so number, contract period, payment date and observation stay the
// same. The items become a rent less its fee and a deduction: 1.350,00 - 420,00 leaves 930,00.
ReciboImpressao ReciboProprietario()
{
    ReciboImpressao r = ReciboContrato();
    // A default QDate is null, so this receipt covers a contract without a last adjustment date.
    r.contrato.ultimoReajuste = QDate();
    r.documentoProprietario = QStringLiteral("12.345.678/0001-95");
    r.linha11 = u8("BANCO: BANCO DO BRASIL  AGÊNCIA: 1234-5  CONTA: 98765-4  TÍTULAR: MARIA SANT'A  TIPO: CC");
    r.itens = {Item(u8("Aluguel referente ao mês 03/24"), "1.350,00", "1.500,00", "150,00"),
               Item(QStringLiteral("Conserto do telhado"), "-420,00", "-420,00")};
    return r;
}

// Starts from an empty ReciboImpressao, not from ReciboContrato: number, contract, tenant and
// observation stay at their defaults. Its only item is negative, so the receipt comes to -610,00.
ReciboImpressao ReciboImovel()
{
    ReciboImpressao r;
    r.imovel = 31;
    r.nomeProprietario = QStringLiteral("CARLOS PEREIRA");
    r.endereco = QStringLiteral("RUA B, 10");
    r.bairro = QStringLiteral("MOINHOS");
    r.cidade = QStringLiteral("PORTO ALEGRE");
    r.estado = QStringLiteral("RS");
    r.dataPagamento = QDate(2024, 3, 20);
    r.itens = {Item(QStringLiteral("Condominio do imovel vago"), "-610,00")};
    return r;
}

// The case tables fill this by position, so a new field belongs at the end, with a default. One
// put in the middle would shift the values of the existing rows.
struct Caso
{
    const char *nome;
    bool proprietario = false;
    bool duasVias = false;
    // May stay empty, which leaves the settings of Agencia as they are. `recibos` gets no such
    // check in Obtido: calling an empty std::function throws, so a case must supply it.
    std::function<void(ConfiguracaoRecibo &)> configurar;
    std::function<QList<ReciboImpressao>()> recibos;
    bool semAcentos = false;
    bool segundaVia = false;
};

// Works on fresh settings and a fresh job, so no case sees what another one changed.
QString Obtido(const Caso &caso)
{
    ConfiguracaoRecibo config = Agencia();
    if (caso.configurar)
        caso.configurar(config);
    txt::TrabalhoTexto trabalho;
    // Set before the layout is built, so the conversion is in place when the first text is
    // printed.
    if (caso.semAcentos)
        trabalho.setConversaoTexto(RemoveAcentos);
    LayoutRecibo layout(trabalho, config, caso.proprietario, caso.duasVias,
                        caso.segundaVia ? VarianteLayout::SegundaVia(caso.proprietario) : VarianteLayout::Recibos());
    // One layout prints all receipts of the case into the same job. That is what lets
    // "dois_recibos" show how a second receipt starts after the first.
    for (const ReciboImpressao &r : caso.recibos())
        layout.ImprimirRecibo(r);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("recibo.txt"));
    // The ASSERT macros cannot be used in a function that returns a value. A failed save or open
    // is therefore recorded, and the code goes on to return whatever could be read.
    EXPECT_TRUE(trabalho.salvarTexto(caminho));
    QFile arquivo(caminho);
    // Opened without QIODevice::Text, so the line ends stay as written; Diferenca splits on
    // "\r\n".
    EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
    return QString::fromUtf8(arquivo.readAll());
}

QString Esperado(const char *nome)
{
    QFile arquivo(QStringLiteral(VELQ_SOURCE_DIR "/tests/receipts/impressao/esperados/%1.txt").arg(QLatin1String(nome)));
    // A file that cannot be opened reads as an empty text. A new case that prints something
    // therefore fails at first, and Comparar leaves its output in the build folder under the same
    // name the expected file needs.
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
}

// The first line (page and line from 1) where the two texts differ.
QString Diferenca(const QString &esperado, const QString &obtido)
{
    // The number reported counts lines through the whole file, not within a page.
    const QStringList e = esperado.split(QStringLiteral("\r\n")), o = obtido.split(QStringLiteral("\r\n"));
    for (int i = 0; i < std::max(e.size(), o.size()); ++i) {
        // value() gives an empty string past the end of a list, so texts of different lengths need
        // no bounds check. An extra line that is itself empty goes unreported: "a\r\n" against "a"
        // returns an empty result, though Comparar still fails because it compares the full texts.
        if (e.value(i) != o.value(i))
            return QStringLiteral("linha %1 do arquivo\nesperado: [%2]\nobtido:   [%3]").arg(i + 1).arg(e.value(i), o.value(i));
    }
    return {};
}

// The job as a text file against its expected file; what differs is kept
// in the build folder.
void Comparar(const Caso &caso)
{
    const QString obtido = Obtido(caso);
    const QString esperado = Esperado(caso.nome);
    if (obtido != esperado) {
        const QString pasta = QStringLiteral(VELQ_BINARY_DIR "/recibos-obtidos");
        // QFile does not create folders, so the path is made first. Output is written only on a
        // mismatch: a case that passes again leaves the file of its last failure in place.
        QDir().mkpath(pasta);
        QFile saida(pasta + QLatin1Char('/') + QLatin1String(caso.nome) + QStringLiteral(".txt"));
        if (saida.open(QIODevice::WriteOnly))
            saida.write(obtido.toUtf8());
    }
    // Testing the comparison with EXPECT_TRUE keeps the message to the first differing line, where
    // EXPECT_EQ would print both texts in full.
    EXPECT_TRUE(obtido == esperado) << caso.nome << "\n" << Diferenca(esperado, obtido).toStdString();
}

// The second copy's tenant receipt: line 11 as the documents reader gives
// it; the observation is long enough to need line 28.
ReciboImpressao SegundaViaLocatario()
{
    ReciboImpressao r = ReciboContrato();
    r.linha11 = QStringLiteral("DOCUMENTOS:  LOCATÁRIO - 123.456.789-09  PROPRIETÁRIO - 12.345.678/0001-95");
    return r;
}

ReciboImpressao SegundaViaProprietario()
{
    ReciboImpressao r = ReciboProprietario();
    r.observacao = QStringLiteral("Repasse por TED");
    return r;
}

// Takes the receipt by value, so the caller's own copy keeps its items.
ReciboImpressao ComItens(ReciboImpressao r, int quantos)
{
    r.itens = Itens(quantos);
    return r;
}

// The style of the printed characters from `coluna` for `quantas` cells,
// all alike (a value's leading blanks keep what was under them).
QString EstiloDoTrecho(const txt::TrabalhoTexto &trabalho, int pagina, int linha, int coluna, int quantas)
{
    // Page, line and column are given from 1, as printed, while the lists are indexed from 0.
    // Column 67 with 14 cells reads indexes 66 to 79, the end of an 80-column line. at() needs an
    // index that exists, so the tests check the page count before calling this.
    const QList<txt::Celula> &celulas = trabalho.paginas().at(pagina - 1).linhas.at(linha - 1);
    std::optional<txt::Estilos> e;
    for (int c = coluna - 1; c < coluna - 1 + quantas; ++c) {
        if (celulas.at(c).caractere == QLatin1Char(' '))
            continue;
        if (e && *e != celulas.at(c).estilo)
            return QStringLiteral("misto");
        e = celulas.at(c).estilo;
    }
    // The result is text: the style flags as a number, "misto" when two printed characters differ,
    // "vazio" when the stretch holds only blanks. As "vazio" equals no number, a stretch that was
    // never printed fails even where the normal style "0" is expected.
    return e ? QString::number(int(*e)) : QStringLiteral("vazio");
}

} // namespace layoutrecibo_teste
using namespace layoutrecibo_teste;

TEST(LayoutRecibo, ArquivoTextoIgualAoEsperadoLinhaEColuna)
{
    // With `discriminar` off and the owner's value shown, the heading has the "Taxa Adm" column,
    // as CincoCabecalhosDeColunaDe80 checks. Setting it here keeps the case independent of the
    // field's default.
    const auto proprietarioTaxa = [](ConfiguracaoRecibo &c) { c.discriminar = false; };
    const Caso casos[] = {
        {"locatario_contrato", false, false, {}, [] { return QList<ReciboImpressao>{ReciboContrato()}; }},
        {"locatario_sem_acentos", false, false, {}, [] { return QList<ReciboImpressao>{ReciboContrato()}; }, true},
        {"proprietario_taxa", true, false, proprietarioTaxa, [] { return QList<ReciboImpressao>{ReciboProprietario()}; }},
        {"proprietario_discriminado", true, false, [](ConfiguracaoRecibo &c) { c.discriminar = true; },
         [] { return QList<ReciboImpressao>{ReciboProprietario()}; }},
        {"proprietario_sem_valor", true, false, [](ConfiguracaoRecibo &c) { c.valorProprietario = false; },
         [] { return QList<ReciboImpressao>{ReciboProprietario()}; }},
        {"recibo_imovel", true, false, {}, [] { return QList<ReciboImpressao>{ReciboImovel()}; }},
        // A tenant receipt follows the tenant setting only.
        {"data_branco_locatario", false, false, [](ConfiguracaoRecibo &c) { c.dataEmBrancoLocatario = true; },
         [] {
             ReciboImpressao r = ReciboContrato();
             r.quitado = false;
             return QList<ReciboImpressao>{r};
         }},
        {"data_branco_so_locatario_proprietario", true, false, [](ConfiguracaoRecibo &c) { c.dataEmBrancoLocatario = true; },
         [] { return QList<ReciboImpressao>{ReciboImovel()}; }},
        {"itens_10", false, false, {}, [] {
             // Ten, eleven and 21 items probe the page breaks. Eleven already need a second page,
             // as EstilosPorTrecho checks, and 21 is one more than twice ten.
             ReciboImpressao r = ReciboContrato();
             r.itens = Itens(10);
             return QList<ReciboImpressao>{r};
         }},
        {"itens_11", false, false, {}, [] {
             ReciboImpressao r = ReciboContrato();
             r.itens = Itens(11);
             return QList<ReciboImpressao>{r};
         }},
        {"itens_21", false, false, {}, [] {
             ReciboImpressao r = ReciboContrato();
             r.itens = Itens(21);
             return QList<ReciboImpressao>{r};
         }},
        {"duas_vias", false, true, {}, [] { return QList<ReciboImpressao>{ReciboContrato()}; }},
        {"duas_vias_11_itens_negativo", true, true, {}, [] {
             ReciboImpressao r = ReciboProprietario();
             r.itens = Itens(11);
             // The first ten items pay 1.000,00 and this one takes off 2.000,00, so the sum stays
             // positive until the last item turns it into -1.000,00.
             r.itens.last() = Item(QStringLiteral("Reforma do banheiro"), "-2.000,00");
             return QList<ReciboImpressao>{r};
         }},
        // The receipt number and the page mark print whole, side by side at
        // the end of line 6, or of line 9 when the owner's document fills line 6.
        {"numero_longo_duas_paginas", false, false, {}, [] {
             ReciboImpressao r = ReciboContrato();
             r.codigo = 1234567;
             r.itens = Itens(11);
             return QList<ReciboImpressao>{r};
         }},
        {"proprietario_numero_longo", true, false, {}, [] {
             ReciboImpressao r = ReciboProprietario();
             r.codigo = 98765;
             return QList<ReciboImpressao>{r};
         }},
        // The first receipt's last page keeps its own total, observation,
        // date and signature when the second starts.
        {"dois_recibos", true, false, {}, [] {
             // Eleven items push the first receipt onto a second page, so the second receipt has
             // to start after a continuation page.
             ReciboImpressao primeiro = ReciboProprietario();
             primeiro.itens = Itens(11);
             ReciboImpressao segundo = ReciboImovel();
             segundo.observacao = QStringLiteral("Segundo recibo");
             return QList<ReciboImpressao>{primeiro, segundo};
         }},
    };
    // Comparar reports with EXPECT, so a failing case does not stop the ones after it, and each
    // leaves its own output file.
    for (const Caso &caso : casos)
        Comparar(caso);
}

// The second copy of a settled receipt: 30 lines (66 with two copies), the
// number always at 6/61, the observation on the upper copy only, the marker
// and the signature on line 30; the form's blank-date and itemised settings
// do not reach it.
TEST(LayoutRecibo, SegundaViaIgualAoEsperadoLinhaEColuna)
{
    const auto semValor = [](ConfiguracaoRecibo &c) { c.valorProprietario = false; };
    const auto ajustesDoFormulario = [](ConfiguracaoRecibo &c) {
        c.discriminar = true;
        c.dataEmBrancoLocatario = c.dataEmBrancoProprietario = true;
    };
    // Turns a finished receipt into the function that Caso expects. The receipt is copied into the
    // lambda, so changes to `longa`, `semObservacao` and `imovel` must be made before the table
    // calls `um`.
    const auto um = [](ReciboImpressao r) { return [r] { return QList<ReciboImpressao>{r}; }; };
    ReciboImpressao longa = SegundaViaLocatario();
    longa.observacao = QStringLiteral("Pago com atraso de cinco dias; multa e juros dispensados pela gerência conforme "
                                      "acordo registrado em ata, com nova data de vencimento a partir do próximo mês e "
                                      "mais um texto que não cabe");
    ReciboImpressao semObservacao = SegundaViaProprietario();
    semObservacao.observacao.clear();
    ReciboImpressao imovel = ReciboImovel();
    // ReciboImovel leaves the number at its default; the second copy prints a number, so the case
    // gives it one.
    imovel.codigo = 88;
    const Caso casos[] = {
        {"segunda_via_locatario", false, false, ajustesDoFormulario, um(SegundaViaLocatario()), false, true},
        {"segunda_via_locatario_duas_vias", false, true, {}, um(SegundaViaLocatario()), false, true},
        {"segunda_via_proprietario", true, false, ajustesDoFormulario, um(SegundaViaProprietario()), false, true},
        {"segunda_via_proprietario_duas_vias_sem_valor", true, true, semValor, um(SegundaViaProprietario()), false, true},
        {"segunda_via_locatario_duas_vias_sem_valor", false, true, semValor, um(SegundaViaLocatario()), false, true},
        {"segunda_via_itens_10", false, false, {}, um(ComItens(SegundaViaLocatario(), 10)), false, true},
        {"segunda_via_itens_11", false, false, {}, um(ComItens(SegundaViaLocatario(), 11)), false, true},
        {"segunda_via_itens_21_duas_vias", false, true, {}, um(ComItens(SegundaViaLocatario(), 21)), false, true},
        {"segunda_via_proprietario_11_itens_sem_observacao", true, false, {}, um(ComItens(semObservacao, 11)), false, true},
        {"segunda_via_observacao_longa", false, false, {}, um(longa), false, true},
        {"segunda_via_imovel", true, false, {}, um(imovel), false, true},
    };
    for (const Caso &caso : casos)
        Comparar(caso);
}

TEST(LayoutRecibo, EstilosPorTrecho)
{
    txt::TrabalhoTexto trabalho;
    LayoutRecibo layout(trabalho, Agencia(), false, true);
    ReciboImpressao r = ReciboContrato();
    r.itens = Itens(11);
    layout.ImprimirRecibo(r);
    // Closes the job before its pages are read. The tests that look at pages or build a PDF all do
    // this, while Obtido calls salvarTexto without it.
    trabalho.fechar();
    // Ends the test on a wrong page count, because the lookups below index page 2.
    ASSERT_EQ(trabalho.paginas().size(), 2);

    const auto estilo = [&](int pagina, int linha, int coluna, int quantas) {
        return EstiloDoTrecho(trabalho, pagina, linha, coluna, quantas);
    };
    const QString negrito = QString::number(int(txt::Estilos(txt::Estilo::Negrito)));
    const QString italico = QString::number(int(txt::Estilos(txt::Estilo::Italico)));
    const QString largo = QString::number(int(txt::Largo));
    const QString normal = QStringLiteral("0");
    const struct
    {
        int pagina, linha, coluna, quantas;
        // Refers to the strings declared above instead of copying them, so they must outlive the
        // table.
        const QString &esperado;
    } trechos[] = {
        {1, 2, 1, 80, largo},   {1, 4, 1, 80, largo},    {1, 37, 1, 80, largo},   {1, 39, 1, 80, largo},
        {1, 3, 1, 80, normal},  {1, 13, 1, 80, normal},  {1, 15, 1, 80, normal},
        {1, 26, 67, 14, negrito}, {1, 61, 67, 14, negrito}, {1, 26, 50, 10, negrito},
        {1, 27, 69, 12, italico}, {1, 62, 69, 12, italico}, {1, 27, 1, 39, italico}, {1, 62, 1, 39, italico},
        {2, 26, 50, 10, negrito}, {2, 26, 67, 14, negrito}, {2, 27, 44, 16, negrito}, {2, 27, 67, 14, negrito},
        {2, 62, 44, 16, negrito},
    };
    for (const auto &t : trechos)
        EXPECT_EQ(estilo(t.pagina, t.linha, t.coluna, t.quantas), t.esperado)
            << "página " << t.pagina << " linha " << t.linha << " coluna " << t.coluna;
}

TEST(LayoutRecibo, SegundaViaEstilosPorTrecho)
{
    txt::TrabalhoTexto trabalho;
    LayoutRecibo layout(trabalho, Agencia(), false, true, VarianteLayout::SegundaVia(false));
    layout.ImprimirRecibo(ComItens(SegundaViaLocatario(), 11));
    trabalho.fechar();
    ASSERT_EQ(trabalho.paginas().size(), 2);
    EXPECT_EQ(trabalho.linhasPorPagina(), 66);
    const QString negrito = QString::number(int(txt::Estilos(txt::Estilo::Negrito)));
    const QString italico = QString::number(int(txt::Estilos(txt::Estilo::Italico)));
    const QString largo = QString::number(int(txt::Largo));
    const QString normal = QStringLiteral("0");
    const struct
    {
        int pagina, linha, coluna, quantas;
        const QString &esperado;
    } trechos[] = {
        {1, 2, 1, 80, largo},     {1, 4, 1, 80, largo},     {1, 37, 1, 80, largo},    {1, 39, 1, 80, largo},
        {1, 6, 61, 20, normal},   {1, 27, 1, 43, normal},   {1, 28, 1, 80, normal},   {1, 30, 1, 80, normal},
        {1, 65, 1, 80, normal},   {1, 26, 67, 14, negrito}, {1, 61, 67, 14, negrito}, {1, 27, 69, 12, italico},
        {1, 62, 69, 12, italico}, {2, 26, 50, 10, negrito}, {2, 27, 44, 16, negrito}, {2, 27, 67, 14, negrito},
        {2, 62, 44, 16, negrito}, {2, 61, 50, 10, negrito},
    };
    for (const auto &t : trechos)
        EXPECT_EQ(EstiloDoTrecho(trabalho, t.pagina, t.linha, t.coluna, t.quantas), t.esperado)
            << "página " << t.pagina << " linha " << t.linha << " coluna " << t.coluna;
}

TEST(LayoutRecibo, CincoCabecalhosDeColunaDe80)
{
    // The six rows give four different headings. For a tenant `discriminar` changes nothing; for
    // an owner whose value is shown it replaces the "Taxa Adm" column with blanks. The two rows
    // without the value share one heading, with the due date.
    const struct
    {
        bool proprietario, valor, discriminar;
        const char *cabecalho;
    } casos[] = {
        {false, true, false, "[                 Descrição                   ] [Valor][Vencimento] [Valor Pago]"},
        {false, true, true, "[                 Descrição                   ] [Valor][Vencimento] [Valor Pago]"},
        {false, false, true, "[                 Descrição                   ]        [Vencimento] [Valor Pago]"},
        {true, true, true, "[                 Descrição                   ] [Valor]             [Valor Pago]"},
        {true, true, false, "[                 Descrição                   ] [Valor][ Taxa Adm ] [Valor Pago]"},
        {true, false, false, "[                 Descrição                   ]        [Vencimento] [Valor Pago]"},
    };
    for (const auto &c : casos) {
        ConfiguracaoRecibo config;
        config.valorProprietario = c.valor;
        config.discriminar = c.discriminar;
        const QString cabecalho = CabecalhoColunas(c.proprietario, config);
        EXPECT_EQ(cabecalho, u8(c.cabecalho));
        // A column left out is replaced by blanks, so the width must stay 80 in each row.
        EXPECT_EQ(cabecalho.size(), 80);
    }
}

TEST(LayoutRecibo, ObservacaoEmAteQuatroLinhasAntesDaColuna40)
{
    // Lines break between words and hold at most 39 characters. "Pagamento em dinheiro no balcão.
    // Recibo" is exactly 39, so the next word starts a new line.
    EXPECT_EQ(LinhasObservacao(u8("Pagamento em dinheiro no balcão. Recibo válido após compensação do cheque.")),
              QStringList({u8("Pagamento em dinheiro no balcão. Recibo"), u8("válido após compensação do cheque.")}));
    // Both "\r\n" and "\n" end a line, and the fifth line is dropped, not joined to the fourth.
    EXPECT_EQ(LinhasObservacao(QStringLiteral("um\r\ndois\ntres\nquatro\ncinco")),
              QStringList({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"), QStringLiteral("quatro")}));
    // A word with no blank to break at is cut at the limit: 45 characters give 39 and 6.
    EXPECT_EQ(LinhasObservacao(QString(45, QLatin1Char('X'))), QStringList({QString(39, QLatin1Char('X')), QStringLiteral("XXXXXX")}));
    EXPECT_TRUE(LinhasObservacao(QString()).isEmpty());
}

TEST(LayoutRecibo, PdfDeDuasViasComColunasAlinhadas)
{
    // The receipts form's print and the second copy of a settled receipt.
    for (const bool segundaVia : {false, true}) {
        SCOPED_TRACE(segundaVia ? "segunda via" : "formulário");
        txt::TrabalhoTexto trabalho;
        LayoutRecibo layout(trabalho, Agencia(), false, true,
                            segundaVia ? VarianteLayout::SegundaVia(false) : VarianteLayout::Recibos());
        layout.ImprimirRecibo(ReciboContrato());
        trabalho.fechar();
        QTemporaryDir pasta;
        const QString variavel = segundaVia ? QStringLiteral("VELQ_PDF_SEGUNDA_VIA") : QStringLiteral("VELQ_PDF_RECIBO");
        // Setting the variable keeps the PDF at the path it names, for viewing. Otherwise the file
        // disappears with the temporary folder at the end of each pass.
        const QString caminho = qEnvironmentVariableIsSet(qPrintable(variavel)) ? qEnvironmentVariable(qPrintable(variavel))
                                                                                 : pasta.filePath(QStringLiteral("recibo.pdf"));
        ASSERT_TRUE(rel::SalvarPdf(txt::DocumentoDoTrabalho(trabalho, QStringLiteral("Recibo Locação"), false), caminho));
        EXPECT_EQ(leitura::PaginasPdf(caminho), 1);

        // Read back as laid out, every value ends under the end of its heading,
        // on both copies.
        const QStringList linhas = leitura::TextoPdf(caminho, 1).split(QLatin1Char('\n'));
        // Gives the position just after the text. For an absent text indexOf returns -1, so a
        // missing amount surfaces as a wrong position and not as an error.
        const auto fimDe = [](const QString &linha, const QString &texto) { return linha.indexOf(texto) + texto.size(); };
        int cabecalhos = 0, valores = 0;
        for (const QString &cabecalho : linhas.filter(QStringLiteral("[Valor Pago]"))) {
            ++cabecalhos;
            // The closing bracket keeps "[Valor]" from matching inside "[Valor Pago]".
            const int fimValor = fimDe(cabecalho, QStringLiteral("[Valor]")), fimPago = fimDe(cabecalho, QStringLiteral("[Valor Pago]"));
            for (const QString &linha : linhas.filter(QStringLiteral("Aluguel referente"))) {
                // The rent line shows 1.500,00 twice, as value and as amount paid. Searching with
                // a trailing blank finds the first, and the 1 taken off removes that blank again.
                // The next check takes the last occurrence, which is 8 characters long.
                EXPECT_EQ(fimDe(linha, QStringLiteral("1.500,00 ")) - 1, fimValor) << linha.toStdString();
                EXPECT_EQ(linha.lastIndexOf(QStringLiteral("1.500,00")) + 8, fimPago) << linha.toStdString();
                ++valores;
            }
            for (const QString &linha : linhas.filter(QStringLiteral("TOTAL ==>")))
                EXPECT_EQ(fimDe(linha, QStringLiteral("1.234,85")), fimPago) << linha.toStdString();
        }
        EXPECT_EQ(cabecalhos, 2);
        // Two headings are each compared with two rent lines, hence 4. Without these counts, a PDF
        // whose text could not be read would run the loops zero times and raise no failure there.
        EXPECT_EQ(valores, 4);
        EXPECT_EQ(linhas.filter(QStringLiteral("TOTAL ==>")).size(), 2);
        EXPECT_EQ(linhas.filter(QStringLiteral("RECIBO SEGUNDA VIA")).size(), segundaVia ? 2 : 0);
    }
}
