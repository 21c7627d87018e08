/*
 * Runs the whole path from a template to a printed page: each successful case writes a small
 * .docx, fills it through DocumentoDocx, saves it, has LibreOffice convert it, and reads the PDF
 * page by page. Copies depend on call order: Abrir, then GuardarModelo while the placeholders are
 * still there, then NovaCopia before filling each copy after the first, and Salvar before the
 * conversion. Page counts and page text show what a reader of the paper would get, which the XML
 * alone cannot prove. Every test first requires LibreOffice to be found.
 */
#include "LeituraArquivos.h"
#include "LeituraDocx.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "documents/docx/DocumentoDocx.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste_conversaopdf {

using namespace docx;

// The suite installs LibreOffice (scripts/install-deps); this test runs
// wherever the suite does.
TEST(ConversaoPdf, TresCopiasDaoTresPaginasCadaUmaComSeuValor)
{
    // Without the program the test fails and stops here; it is not skipped, so an incomplete
    // installation shows up as an error.
    ASSERT_FALSE(ProgramaLibreOffice().isEmpty()) << "LibreOffice (libreoffice-writer-nogui) não está instalado";
    QTemporaryDir pasta;
    leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("CONTRATO DE LOCAÇÃO"))
                                 + leitura_docx::Paragrafo(QStringLiteral("Locatário: @nome@")),
                             {}, {}, {}, {}}
        .Gravar(pasta.filePath(QStringLiteral("modelo.docx")));
    DocumentoDocx documento;
    documento.Abrir(pasta.filePath(QStringLiteral("modelo.docx")));
    // Must come before the first replacement: later copies are made from what is kept here, and
    // they still need @nome@ in them.
    documento.GuardarModelo();
    const QStringList nomes = {QStringLiteral("ANA SOUZA"), QStringLiteral("BRUNO LIMA"), QStringLiteral("CÉLIA DIAS")};
    for (const QString &nome : nomes) {
        // Compares addresses, not text: the reference is bound to the element inside the list, so
        // only the first position skips NovaCopia, even if a name were repeated.
        if (&nome != &nomes.first())
            documento.NovaCopia();
        documento.SubstituirTodos(QStringLiteral("@nome@"), nome, Escopo::CopiaAtual);
    }
    documento.Salvar(pasta.filePath(QStringLiteral("contrato.docx")));

    // The pdf subfolder does not exist yet, so the conversion has to create it. Keeping it apart
    // from the .docx files lets the last check list everything the conversion leaves behind.
    const QString pdf = ConverterParaPdf(pasta.filePath(QStringLiteral("contrato.docx")), pasta.filePath(QStringLiteral("pdf")));
    EXPECT_EQ(pdf, pasta.filePath(QStringLiteral("pdf/contrato.pdf")));
    // Stops the test on a wrong count, since the loop below reads pages 1 to 3.
    ASSERT_EQ(leitura::PaginasPdf(pdf), 3);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        const QString texto = leitura::TextoPdf(pdf, pagina);
        // Pages count from 1 and the list from 0: page 2 must show nomes[1], BRUNO LIMA.
        EXPECT_TRUE(texto.contains(QStringLiteral("Locatário: ") + nomes[pagina - 1])) << texto.toStdString();
    }
    // Nothing but the PDF is left in the target folder.
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("pdf"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("contrato.pdf")});
}

// Both arguments go into the XML unescaped, so propriedades can be markup and texto must already
// be valid XML text. The two-argument arg fills both places in one pass, so a percent sign
// followed by a digit in either argument is not expanded.
QString ParagrafoComPropriedades(const QString &propriedades, const QString &texto)
{
    return QStringLiteral("<w:p><w:pPr>%1</w:pPr><w:r><w:t>%2</w:t></w:r></w:p>").arg(propriedades, texto);
}

// Clauses numbered through their style (based on the one that names the list)
// and items numbered directly start again at 1 in every copy; the first copy
// is left as the template was.
TEST(ConversaoPdf, ListasDoEstiloEDiretasRecomecamEmCadaCopia)
{
    ASSERT_FALSE(ProgramaLibreOffice().isEmpty());
    QTemporaryDir pasta;
    leitura_docx::PacoteDocx pacote;
    // The clauses get list 2 only by inheritance, Clausula to Lista, while the item names list 1
    // itself. Between them stands a paragraph whose style switches numbering off, so each way of
    // being numbered, or not, appears in every copy.
    pacote.corpo = ParagrafoComPropriedades(QStringLiteral("<w:pStyle w:val=\"Clausula\"/>"), QStringLiteral("Primeira @n@"))
                   + ParagrafoComPropriedades(QStringLiteral("<w:pStyle w:val=\"Clausula\"/>"), QStringLiteral("Segunda"))
                   + ParagrafoComPropriedades(QStringLiteral("<w:pStyle w:val=\"SemLista\"/>"), QStringLiteral("Solto"))
                   + ParagrafoComPropriedades(QStringLiteral("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"),
                                              QStringLiteral("Item"));
    const QString nivel = QStringLiteral("<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                                         "<w:lvlText w:val=\"%1.\"/></w:lvl>");
    // The arg call puts the level into both abstract lists at once. The level's own "%1." survives
    // because inserted text is not scanned again; there it is the numbering pattern that prints
    // "1.". Two abstract lists keep the clauses and the item on separate counts.
    pacote.numeracao = QStringLiteral("<w:abstractNum w:abstractNumId=\"0\">%1</w:abstractNum>"
                                      "<w:abstractNum w:abstractNumId=\"1\">%1</w:abstractNum>"
                                      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                                      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>")
                           .arg(nivel);
    // Every style named, as a word processor writes them: LibreOffice drops
    // the styles (their numbering and the page breaks with them) otherwise.
    pacote.estilos = QStringLiteral(
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Lista\"><w:name w:val=\"Lista\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:pPr><w:numPr><w:numId w:val=\"2\"/></w:numPr></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Clausula\"><w:name w:val=\"Clausula\"/><w:basedOn w:val=\"Lista\"/>"
        "<w:pPr><w:keepNext/></w:pPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"SemLista\"><w:name w:val=\"SemLista\"/><w:basedOn w:val=\"Lista\"/>"
        "<w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr></w:pPr></w:style>");
    pacote.Gravar(pasta.filePath(QStringLiteral("modelo.docx")));
    DocumentoDocx documento;
    documento.Abrir(pasta.filePath(QStringLiteral("modelo.docx")));
    documento.GuardarModelo();
    for (int copia = 1; copia <= 3; ++copia) {
        if (copia > 1)
            documento.NovaCopia();
        documento.SubstituirTodos(QStringLiteral("@n@"), QString::number(copia), Escopo::CopiaAtual);
    }
    documento.Salvar(pasta.filePath(QStringLiteral("contrato.docx")));

    const QString corpo = QString::fromUtf8(leitura_docx::EntradaZip(pasta.filePath(QStringLiteral("contrato.docx")),
                                                                     QStringLiteral("word/document.xml")));
    const QString numeracao = QString::fromUtf8(leitura_docx::EntradaZip(pasta.filePath(QStringLiteral("contrato.docx")),
                                                                         QStringLiteral("word/numbering.xml")));
    // Collects the first capture of each match in document order, so positions in the result
    // follow the order of the copies.
    const auto listas = [&](const QString &padrao) {
        QStringList valores;
        for (const auto &m : QRegularExpression(padrao).globalMatch(corpo))
            valores << m.captured(1);
        return valores;
    };
    // The first copy as the template; each later one names its own instance
    // of each list, the clauses beside the items of theirs.
    EXPECT_TRUE(corpo.contains(QRegularExpression(
        QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"Clausula\"/></w:pPr><w:r><w:t[^>]*>Primeira </w:t><w:t[^>]*>1</w:t>"))))
        << corpo.toStdString();
    // Matches only clauses with a numPr written straight after their style. The first copy has
    // none, so the 4 matches are two clauses in each of the two later copies.
    const QStringList clausulas = listas(QStringLiteral("<w:pStyle w:val=\"Clausula\"/><w:numPr><w:ilvl w:val=\"0\"/>"
                                                        "<w:numId w:val=\"(\\d+)\"/></w:numPr></w:pPr><w:r><w:t[^>]*>(?:Primeira|Segunda)"));
    const QStringList itens = listas(QStringLiteral("<w:numId w:val=\"(\\d+)\"/></w:numPr></w:pPr><w:r><w:t>Item"));
    ASSERT_EQ(clausulas.size(), 4) << corpo.toStdString();
    // Both clauses of a copy must share one instance, or the second would print 1 instead of 2.
    EXPECT_EQ(clausulas[0], clausulas[1]);
    EXPECT_EQ(clausulas[2], clausulas[3]);
    ASSERT_EQ(itens.size(), 3);
    // The item of the first copy keeps the template's own instance; only the later two get new
    // ones.
    EXPECT_EQ(itens[0], QStringLiteral("1"));
    // Clauses and items of copies 2 and 3: a set of size 4 means that no instance is shared
    // between copies or between the two lists.
    const QStringList novas = {clausulas[0], clausulas[2], itens[1], itens[2]};
    EXPECT_EQ(QSet<QString>(novas.cbegin(), novas.cend()).size(), 4);
    // The startOverride is what restarts the count. A new instance of the same abstract list
    // without it could go on counting from the previous copy.
    for (const QString &lista : novas)
        EXPECT_TRUE(numeracao.contains(QRegularExpression(
            QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"\\d\"/><w:lvlOverride w:ilvl=\"0\">"
                           "<w:startOverride w:val=\"1\"/></w:lvlOverride></w:num>")
                .arg(lista))))
            << lista.toStdString();
    // List 0 in the SemLista style means no numbering, so a copy must not give that paragraph an
    // instance of its own.
    EXPECT_FALSE(corpo.contains(QRegularExpression(QStringLiteral("SemLista\"/><w:numPr>"))));

    const QString pdf = ConverterParaPdf(pasta.filePath(QStringLiteral("contrato.docx")), pasta.filePath(QStringLiteral("pdf")));
    ASSERT_EQ(leitura::PaginasPdf(pdf), 3);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        const QString texto = leitura::TextoPdf(pdf, pagina);
        // Without a restart, page 2 would show "3. Primeira". The patterns accept any run of
        // blanks after the number, since the gap in the extracted text depends on the layout.
        for (const char *linha : {"1\\.\\s+Primeira", "2\\.\\s+Segunda", "1\\.\\s+Item"})
            EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromLatin1(linha)))) << pagina << ": " << texto.toStdString();
    }
}

// A value of two paragraphs filling the last paragraph of a section: what
// followed the placeholder stays on the section's page, before the break to the
// next section (another orientation).
TEST(ConversaoPdf, ParagrafoDivididoFicaNaSuaSecao)
{
    ASSERT_FALSE(ProgramaLibreOffice().isEmpty());
    QTemporaryDir pasta;
    // A sectPr inside a paragraph's properties ends the section with that paragraph, so ANEXO
    // belongs to the next section and to page 2.
    leitura_docx::PacoteDocx{QStringLiteral("<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
                                            "</w:sectPr></w:pPr><w:r><w:t xml:space=\"preserve\">Locatário: @nome@ assina.</w:t>"
                                            "</w:r></w:p>")
                                 + leitura_docx::Paragrafo(QStringLiteral("ANEXO")),
                             {}, {}, {}, {}}
        .Gravar(pasta.filePath(QStringLiteral("modelo.docx")));
    DocumentoDocx documento;
    documento.Abrir(pasta.filePath(QStringLiteral("modelo.docx")));
    // The carriage return splits the paragraph into "Locatário: ANA SOUZA" and "CPF 123 assina.".
    // With a single copy, neither GuardarModelo nor a scope is needed.
    documento.SubstituirTodos(QStringLiteral("@nome@"), QStringLiteral("ANA SOUZA\rCPF 123"));
    documento.Salvar(pasta.filePath(QStringLiteral("contrato.docx")));
    const QString pdf = ConverterParaPdf(pasta.filePath(QStringLiteral("contrato.docx")), pasta.path());
    ASSERT_EQ(leitura::PaginasPdf(pdf), 2);
    const QString primeira = leitura::TextoPdf(pdf, 1);
    EXPECT_TRUE(primeira.contains(QStringLiteral("Locatário: ANA SOUZA"))) << primeira.toStdString();
    EXPECT_TRUE(primeira.contains(QStringLiteral("CPF 123 assina."))) << primeira.toStdString();
    const QString segunda = leitura::TextoPdf(pdf, 2);
    EXPECT_TRUE(segunda.contains(QStringLiteral("ANEXO"))) << segunda.toStdString();
    // Had the section break stayed on the first half, "CPF 123 assina." would have moved to the
    // second page.
    EXPECT_FALSE(segunda.contains(QStringLiteral("assina"))) << segunda.toStdString();
}

TEST(ConversaoPdf, ArquivoQueOLibreOfficeNaoConverteDaErroComONome)
{
    ASSERT_FALSE(ProgramaLibreOffice().isEmpty());
    // A missing source must raise ErroDocumento; a returned path would make the caller believe
    // that a PDF exists.
    EXPECT_THROW(ConverterParaPdf(QStringLiteral("/nao/existe/modelo.docx")), ErroDocumento);
}

} // namespace teste_conversaopdf
