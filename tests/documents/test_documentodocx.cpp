/*
 * Checks what DocumentoDocx does to the package itself, without LibreOffice. Each test writes a
 * .docx into its own temporary folder, opens it, replaces text or makes copies, saves, and then
 * reads the result either as the paragraphs a reader sees or as the raw XML of a part. A table of
 * cases covers the text of replacements; the remaining tests cover formatting, split paragraphs,
 * the ids and references that copies must not share, refused files and failed writes. Copies need
 * GuardarModelo before NovaCopia, and a replacement limited to Escopo::CopiaAtual reaches just the
 * newest copy.
 */
#include "LeituraDocx.h"
#include "documents/docx/DocumentoDocx.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste_documentodocx {

using docx::DocumentoDocx;
using docx::ErroDocumento;
using docx::Escopo;
using leitura_docx::LerTextoDocx;
using leitura_docx::PacoteDocx;
using leitura_docx::Paragrafo;

// Neither argument is escaped, so texto must already be valid XML text. The preserve attribute
// keeps blanks at its ends, which matters where a sentence is split over runs.
QString RunFormatado(const QString &propriedades, const QString &texto)
{
    return QStringLiteral("<w:r><w:rPr>%1</w:rPr><w:t xml:space=\"preserve\">%2</w:t></w:r>").arg(propriedades, texto);
}

// A text box anchored in a paragraph of the body.
QString CaixaDeTexto(const QString &texto)
{
    // The box's paragraph is nested in a body paragraph that has no text of its own, which is why
    // the case using it expects an empty first paragraph.
    return QStringLiteral("<w:p><w:r><w:drawing><wp:anchor><wp:docPr id=\"7\" name=\"Caixa\"/><a:graphic><a:graphicData "
                          "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:txbx>"
                          "<w:txbxContent>%1</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor>"
                          "</w:drawing></w:r></w:p>")
        .arg(Paragrafo(texto));
}

// Selects the call a case makes: SubstituirTodos, DigitarSobreTodos or DigitarSobrePrimeiro.
enum class Modo { Todos, DigitarTodos, DigitarPrimeiro };

// One row of the table: the body to write, the operation to run, and the count and paragraphs
// expected afterwards.
struct CasoSubstituicao
{
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold just
    // letters, digits or underscores.
    const char *nome;
    // Raw XML for the document body, so a case can split a placeholder over runs or place it in a
    // table, link or field.
    QString corpo;
    // Searched without regard to case: @nomelocatario@ also finds @NOMELOCATARIO@ and
    // @NomeLocatario@.
    QString marcador;
    // Plain text, not markup: "<b>" comes out as those three characters. A carriage return, a line
    // feed or the pair of them each start one new paragraph, a tab stays a tab, and other control
    // characters are dropped, so "a", two controls and "b" give "ab".
    QString valor;
    Modo modo;
    // Counts occurrences, not paragraphs: "@x@" followed by "-@x@-@x@" gives 3. A placeholder that
    // is absent gives 0 and is no error.
    int substituidos;
    // The text as LerTextoDocx returns it: a tab appears as \t and a line break inside a paragraph
    // as \n, so a new paragraph and a mere line break can be told apart.
    QStringList paragrafos;
};

// GoogleTest builds a new fixture for each case, so each one has its own folder, deleted with it,
// and the fixed file names do not clash.
class SubstituicaoDocx : public ::testing::TestWithParam<CasoSubstituicao>
{
protected:
    QTemporaryDir pasta;
};

TEST_P(SubstituicaoDocx, ParagrafosComoOLeitorOsVe)
{
    // The modes differ in a single call; opening, saving and both checks are shared, so a new row
    // gets all of them without new code.
    const CasoSubstituicao &caso = GetParam();
    const QString modelo = pasta.filePath(QStringLiteral("modelo.docx"));
    const QString saida = pasta.filePath(QStringLiteral("saida.docx"));
    PacoteDocx{caso.corpo, {}, {}, {}, {}}.Gravar(modelo);
    DocumentoDocx documento;
    documento.Abrir(modelo);
    int n = 0;
    switch (caso.modo) {
    case Modo::Todos:
        n = documento.SubstituirTodos(caso.marcador, caso.valor);
        break;
    case Modo::DigitarTodos:
        // Typing differs from replacing in how it treats blanks: a value of three blanks leaves
        // just one, turning "[@x@]" into "[ ]".
        n = documento.DigitarSobreTodos(caso.marcador, caso.valor);
        break;
    case Modo::DigitarPrimeiro:
        // This call reports only whether it found something; turning that into 1 or 0 lets one
        // expected count serve the three modes.
        n = documento.DigitarSobrePrimeiro(caso.marcador, caso.valor) ? 1 : 0;
        break;
    }
    documento.Salvar(saida);
    EXPECT_EQ(n, caso.substituidos);
    EXPECT_EQ(LerTextoDocx(saida).paragrafos, caso.paragrafos);
    // Every text written keeps its blanks.
    const QString xml = QString::fromUtf8(leitura_docx::EntradaZip(saida, QStringLiteral("word/document.xml")));
    // Looks for a w:t without xml:space whose text starts or ends with a blank, such as "<w:t>
    // B</w:t>": a word processor may discard that blank and join two words.
    EXPECT_FALSE(xml.contains(QRegularExpression(QStringLiteral("<w:t>( [^<]*|[^<]* )</w:t>")))) << xml.toStdString();
}

// The placeholder lies over three runs, "@nome" in bold, "Loca" in italics and "tario@"
// underlined, with a bookmark and spelling marks between them, as an edited template may have it.
const QString Tresruns = QStringLiteral("<w:p>") + RunFormatado(QStringLiteral("<w:b/>"), QStringLiteral("Sr. @nome"))
                         + QStringLiteral("<w:bookmarkStart w:id=\"0\" w:name=\"marca\"/><w:proofErr w:type=\"spellStart\"/>")
                         + RunFormatado(QStringLiteral("<w:i/>"), QStringLiteral("Loca"))
                         + QStringLiteral("<w:proofErr w:type=\"spellEnd\"/><w:bookmarkEnd w:id=\"0\"/>")
                         + RunFormatado(QStringLiteral("<w:u w:val=\"single\"/>"), QStringLiteral("tario@, bem-vindo"))
                         + QStringLiteral("</w:p>");
// The blanks on both sides show whether a replacement keeps its surroundings: an empty value must
// give "A  B", with two blanks.
const QString Simples = Paragrafo(QStringLiteral("A @x@ B"));

// The rows also fix where a search may reach. A tab or line break ends a match, so "@x", tab, "@"
// is no placeholder. Inserted text and field results are replaced, while deleted text, field codes
// and text boxes are left alone. Inside a hyperlink a paragraph cannot be split, so a carriage
// return becomes a line break there. Replaced text is not searched again: "[@x@ @1@]" put over @x@
// twice gives a count of 2 and stays literal.
INSTANTIATE_TEST_SUITE_P(
    Casos, SubstituicaoDocx,
    ::testing::Values(
        CasoSubstituicao{"TresRunsComMarcaEOrtografia", Tresruns, QStringLiteral("@nomelocatario@"), QStringLiteral("JOÃO"),
                         Modo::Todos, 1, {QStringLiteral("Sr. JOÃO, bem-vindo")}},
        CasoSubstituicao{"AcentosEmVoltaDeUmMarcadorDividido",
                         QStringLiteral("<w:p>") + RunFormatado(QStringLiteral("<w:b/>"), QStringLiteral("Ação é @NO"))
                             + RunFormatado(QStringLiteral("<w:i/>"), QStringLiteral("mé@ já, @nomé@!")) + QStringLiteral("</w:p>"),
                         QStringLiteral("@nomé@"), QStringLiteral("çã"), Modo::Todos, 2, {QStringLiteral("Ação é çã já, çã!")}},
        CasoSubstituicao{"CelulaDeTabela",
                         QStringLiteral("<w:tbl><w:tr><w:tc>%1</w:tc><w:tc>%2</w:tc></w:tr></w:tbl>")
                             .arg(Paragrafo(QStringLiteral("@x@")), Paragrafo(QStringLiteral("y"))),
                         QStringLiteral("@x@"), QStringLiteral("célula"), Modo::Todos, 1, {QStringLiteral("célula"), QStringLiteral("y")}},
        CasoSubstituicao{"HiperlinkComQuebra",
                         QStringLiteral("<w:p><w:hyperlink w:anchor=\"marca\"><w:r><w:t>ver @x@</w:t></w:r></w:hyperlink></w:p>"),
                         QStringLiteral("@x@"), QStringLiteral("um\rdois"), Modo::Todos, 1, {QStringLiteral("ver um\ndois")}},
        CasoSubstituicao{"InsercaoSimApagadoECodigoDeCampoNao",
                         QStringLiteral("<w:p><w:ins w:id=\"1\" w:author=\"a\"><w:r><w:t>@x@</w:t></w:r></w:ins>"
                                        "<w:del w:id=\"2\" w:author=\"a\"><w:r><w:delText>@x@</w:delText></w:r></w:del>"
                                        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>REF @x@</w:instrText></w:r>"
                                        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>[@x@]</w:t></w:r>"
                                        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"),
                         QStringLiteral("@x@"), QStringLiteral("V"), Modo::Todos, 2, {QStringLiteral("V[V]")}},
        CasoSubstituicao{"CaixaDeTextoIntocada", CaixaDeTexto(QStringLiteral("@x@")) + Simples, QStringLiteral("@x@"),
                         QStringLiteral("V"), Modo::Todos, 1, {QString(), QStringLiteral("A V B")}},
        CasoSubstituicao{"TabulacaoEQuebraSaoBarreiras",
                         QStringLiteral("<w:p><w:r><w:t>@x</w:t><w:tab/><w:t>@</w:t><w:br/><w:t>@x@</w:t></w:r></w:p>"),
                         QStringLiteral("@x@"), QStringLiteral("V"), Modo::Todos, 1, {QStringLiteral("@x\t@\nV")}},
        CasoSubstituicao{"RetornoDeCarro", Simples, QStringLiteral("@x@"), QStringLiteral("um\rdois"), Modo::Todos, 1,
                         {QStringLiteral("A um"), QStringLiteral("dois B")}},
        CasoSubstituicao{"AvancoDeLinha", Simples, QStringLiteral("@x@"), QStringLiteral("um\ndois\n"), Modo::Todos, 1,
                         {QStringLiteral("A um"), QStringLiteral("dois"), QStringLiteral(" B")}},
        CasoSubstituicao{"CrLfEUmSoParagrafo", Simples, QStringLiteral("@x@"), QStringLiteral("um\r\ndois"), Modo::Todos, 1,
                         {QStringLiteral("A um"), QStringLiteral("dois B")}},
        CasoSubstituicao{"Tabulacao", Simples, QStringLiteral("@x@"), QStringLiteral("um\tdois"), Modo::Todos, 1,
                         {QStringLiteral("A um\tdois B")}},
        CasoSubstituicao{"CaracteresDeMarcacaoLiterais", Simples, QStringLiteral("@x@"), QStringLiteral("<b>&amp;\"'^p"),
                         Modo::Todos, 1, {QStringLiteral("A <b>&amp;\"'^p B")}},
        CasoSubstituicao{"CaractereDeControleCai", Simples, QStringLiteral("@x@"), QStringLiteral("a\x01\x1f" "b"), Modo::Todos, 1,
                         {QStringLiteral("A ab B")}},
        CasoSubstituicao{"OProprioMarcadorNaoVoltaASerTrocado", Paragrafo(QStringLiteral("@x@ @x@")), QStringLiteral("@x@"),
                         QStringLiteral("[@x@ @1@]"), Modo::Todos, 2, {QStringLiteral("[@x@ @1@] [@x@ @1@]")}},
        CasoSubstituicao{"DoisBrancosMantidos", Paragrafo(QStringLiteral("FULANO@q@.")), QStringLiteral("@q@"),
                         QStringLiteral(",  brasileiro"), Modo::Todos, 1, {QStringLiteral("FULANO,  brasileiro.")}},
        CasoSubstituicao{"MaiusculasNoModelo", Paragrafo(QStringLiteral("@NOMELOCATARIO@/@NomeLocatario@")),
                         QStringLiteral("@nomelocatario@"), QStringLiteral("ana"), Modo::Todos, 2, {QStringLiteral("ana/ana")}},
        CasoSubstituicao{"TresOcorrencias", Paragrafo(QStringLiteral("@x@")) + Paragrafo(QStringLiteral("-@x@-@x@")),
                         QStringLiteral("@x@"), QStringLiteral("1"), Modo::Todos, 3, {QStringLiteral("1"), QStringLiteral("-1-1")}},
        CasoSubstituicao{"TrezentosCaracteres", Simples, QStringLiteral("@x@"), QString(300, u'é'), Modo::Todos, 1,
                         {QStringLiteral("A ") + QString(300, u'é') + QStringLiteral(" B")}},
        CasoSubstituicao{"ValorVazioRemove", Simples, QStringLiteral("@x@"), QString(), Modo::Todos, 1, {QStringLiteral("A  B")}},
        CasoSubstituicao{"DigitarSobreTodos", Paragrafo(QStringLiteral("@x@|@x@")), QStringLiteral("@x@"),
                         QStringLiteral("longo texto"), Modo::DigitarTodos, 2, {QStringLiteral("longo texto|longo texto")}},
        CasoSubstituicao{"DigitarSobrePrimeiro", Paragrafo(QStringLiteral("@x@|@x@")) + Paragrafo(QStringLiteral("@x@")),
                         QStringLiteral("@x@"), QStringLiteral("V"), Modo::DigitarPrimeiro, 1,
                         {QStringLiteral("V|@x@"), QStringLiteral("@x@")}},
        CasoSubstituicao{"DigitarBrancoDeixaUmBranco", Paragrafo(QStringLiteral("[@x@]")), QStringLiteral("@x@"),
                         QStringLiteral("   "), Modo::DigitarTodos, 1, {QStringLiteral("[ ]")}},
        CasoSubstituicao{"MarcadorAusenteNaoEErro", Simples, QStringLiteral("@y@"), QStringLiteral("V"), Modo::Todos, 0,
                         {QStringLiteral("A @x@ B")}}),
    [](const ::testing::TestParamInfo<CasoSubstituicao> &info) { return std::string(info.param.nome); });

// Shared by the tests that need more than a table row, mostly because they look at the XML and not
// just at the text.
class DocumentoDocxTeste : public ::testing::Test
{
protected:
    // Only builds the path inside the temporary folder; nothing is created.
    QString caminho(const char *nome) const { return pasta.filePath(QString::fromUtf8(nome)); }
    // Reads one part of a saved package as text; the main document is the default because most
    // checks look there.
    QString xml(const QString &arquivo, const char *parte = "word/document.xml") const
    {
        return QString::fromUtf8(leitura_docx::EntradaZip(arquivo, QString::fromUtf8(parte)));
    }
    QTemporaryDir pasta;
};

TEST_F(DocumentoDocxTeste, OValorFicaNaFormatacaoDoRunOndeOMarcadorComeca)
{
    PacoteDocx{Tresruns, {}, {}, {}, {}}.Gravar(caminho("m.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("m.docx"));
    // Spelled with a capital L, as the runs have it; the table searches the same body in lower
    // case.
    documento.SubstituirTodos(QStringLiteral("@nomeLocatario@"), QStringLiteral("JOÃO"));
    documento.Salvar(caminho("s.docx"));
    const QString corpo = xml(caminho("s.docx"));
    // The bold run is now cut into two texts, the part before the placeholder and the value, so
    // the value inherits bold because "@nome" began there.
    EXPECT_TRUE(corpo.contains(QRegularExpression(QStringLiteral("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Sr. "
                                                                 "</w:t><w:t xml:space=\"preserve\">JOÃO</w:t></w:r>"))))
        << corpo.toStdString();
    // The italic run held only matched characters and is gone; the bookmark stays.
    EXPECT_FALSE(corpo.contains(QStringLiteral("<w:i/>")));
    // The bookmark starts inside the matched stretch. Only characters are removed there, not the
    // elements between runs, or references to the bookmark would break.
    EXPECT_TRUE(corpo.contains(QStringLiteral("<w:bookmarkStart w:id=\"0\" w:name=\"marca\"/>")));
    // The last run loses "tario@" but keeps its underline and the rest of its text.
    EXPECT_TRUE(corpo.contains(QStringLiteral("<w:u w:val=\"single\"/></w:rPr><w:t xml:space=\"preserve\">, bem-vindo</w:t>")));
}

// Twelve placeholders in a row in one text, filled with a value that markup
// escapes: each value its own w:t, in the bold run, with its blanks kept;
// a later replacement sees all twelve, even across two of them.
TEST_F(DocumentoDocxTeste, UmValorRepetidoEmSequenciaSaiUmWtPorValor)
{
    // Builds "[", twelve times "@x@" with nothing between them, and "]", all in one bold text.
    PacoteDocx{QStringLiteral("<w:p>") + RunFormatado(QStringLiteral("<w:b/>"), QStringLiteral("[") + QString(12, u'x').replace(u'x', QStringLiteral("@x@")) + u']')
                   + QStringLiteral("</w:p>"),
               {}, {}, {}, {}}
        .Gravar(caminho("m.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("m.docx"));
    // The search must resume right after each closing @. Taking that same @ as the start of the
    // next placeholder would miscount the row.
    EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("@X@"), QStringLiteral(" a&<>")), 12);
    documento.Salvar(caminho("s1.docx"));
    QString valores;
    for (int i = 0; i < 12; ++i)
        valores += QStringLiteral("<w:t xml:space=\"preserve\"> a&amp;&lt;&gt;</w:t>");
    EXPECT_TRUE(xml(caminho("s1.docx"))
                    .contains(QStringLiteral("<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">[</w:t>") + valores
                              + QStringLiteral("<w:t xml:space=\"preserve\">]</w:t></w:r></w:p>")))
        << xml(caminho("s1.docx")).toStdString();

    // "> A" matches the end of one value and the start of the next, so twelve values in a row
    // offer 11 such joints. It shows that a search reads through the separate texts written
    // before, on the unescaped characters and still ignoring case.
    EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("> A"), QStringLiteral("|")), 11);
    documento.Salvar(caminho("s2.docx"));
    // The first value keeps " a&<", each of the 11 joints leaves "|&<", and the last value's ">"
    // stays before the bracket.
    EXPECT_EQ(leitura_docx::LerTextoDocx(caminho("s2.docx")).paragrafos,
              QStringList{QStringLiteral("[ a&<") + QString(11, u'|').replace(u'|', QStringLiteral("|&<")) + QStringLiteral(">]")});
}

// Returns the first capture of every match in document order. Repeats are kept, so a caller can
// compare the number found with the number of distinct ones.
QStringList Valores(const QString &xml, const QString &padrao)
{
    QStringList valores;
    for (const auto &m : QRegularExpression(padrao).globalMatch(xml))
        valores << m.captured(1);
    return valores;
}

// A value of three paragraphs in the last paragraph of a section: each
// paragraph takes its properties, the section break goes with the last, which
// also takes what followed the placeholder.
TEST_F(DocumentoDocxTeste, QuebraDeParagrafoLevaAsPropriedadesEASecaoFicaComOFim)
{
    PacoteDocx{QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/><w:sectPr/></w:pPr>")
                   + RunFormatado(QStringLiteral("<w:b/>"), QStringLiteral("@x@ fim")) + RunFormatado(QStringLiteral("<w:i/>"), QStringLiteral("."))
                   + QStringLiteral("</w:p>") + Paragrafo(QStringLiteral("seguinte")),
               {}, {}, {}, {}}
        .Gravar(caminho("m.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("m.docx"));
    // The two kinds of break are mixed on purpose: \r\n counts as one, so the value makes three
    // paragraphs and not four with an empty one.
    documento.SubstituirTodos(QStringLiteral("@x@"), QStringLiteral("um\rdois\r\ntrês"));
    documento.Salvar(caminho("s.docx"));
    EXPECT_EQ(LerTextoDocx(caminho("s.docx")).paragrafos,
              (QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três fim."), QStringLiteral("seguinte")}));
    const QString corpo = xml(caminho("s.docx"));
    // Each of the three pieces is centred like the original paragraph; "seguinte" has no
    // properties and adds nothing to the count.
    EXPECT_EQ(corpo.count(QStringLiteral("<w:jc w:val=\"center\"/>")), 3);
    // A repeated section break would end a section, and usually a page, after each piece.
    EXPECT_EQ(corpo.count(QStringLiteral("<w:sectPr/>")), 1);
    // The last piece opens with "três" in the bold run, then takes " fim" from the same run and
    // the italic run after it, so the formatting behind the placeholder is unchanged.
    EXPECT_TRUE(corpo.contains(QStringLiteral("<w:p><w:pPr><w:jc w:val=\"center\"/><w:sectPr/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
                                              "<w:t xml:space=\"preserve\">três</w:t><w:t xml:space=\"preserve\"> fim</w:t></w:r>"
                                              "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">.</w:t></w:r></w:p>")))
        << corpo.toStdString();
}

// Copies rename their bookmarks, and with them what refers to them in the
// copy: REF, PAGEREF and NOTEREF codes (also split over runs), HYPERLINK's \l
// and hyperlink anchors. Field results, literal text and references to
// bookmarks the template does not have stay as they were.
TEST_F(DocumentoDocxTeste, ReferenciasAMarcasSeguemAsMarcasDeCadaCopia)
{
    // The code is cut between " REF " and the bookmark's name, so neither text alone shows a
    // reference. The field's result repeats the name, to prove that results are not renamed.
    const QString campo = QStringLiteral(
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> REF </w:instrText></w:r>"
        "<w:r><w:instrText xml:space=\"preserve\">Clausula1 \\h </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        "<w:r><w:t>Clausula1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>");
    PacoteDocx{QStringLiteral("<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Clausula1\"/><w:r><w:t>Primeira @n@</w:t></w:r>"
                              "<w:bookmarkEnd w:id=\"1\"/></w:p>")
                   + campo
                   + QStringLiteral("<w:p><w:fldSimple w:instr=\" PAGEREF clausula1 \\p \"><w:r><w:t>1</w:t></w:r></w:fldSimple>"
                                    "<w:fldSimple w:instr=\" HYPERLINK \\l &quot;Clausula1&quot; \"><w:r><w:t>ir</w:t></w:r></w:fldSimple>"
                                    "<w:fldSimple w:instr=\" REF Outra \"><w:r><w:t>outra</w:t></w:r></w:fldSimple>"
                                    "<w:hyperlink w:anchor=\"Clausula1\"><w:r><w:t>Clausula1</w:t></w:r></w:hyperlink>"
                                    "<w:hyperlink w:anchor=\"Outra\"><w:r><w:t>outra</w:t></w:r></w:hyperlink></w:p>"),
               {}, {}, {}, {}}
        .Gravar(caminho("m.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("m.docx"));
    // Nothing is replaced in this test, so differences between the copies come from copying alone.
    documento.GuardarModelo();
    documento.NovaCopia();
    documento.NovaCopia();
    documento.Salvar(caminho("s.docx"));
    const QString corpo = xml(caminho("s.docx"));
    // The first copy keeps its two texts. In each later one the whole code is written into the
    // first text and the second is left empty, since the new name can only be placed once the
    // pieces are joined.
    EXPECT_EQ(Valores(corpo, QStringLiteral("<w:instrText xml:space=\"preserve\">([^<]*)</w:instrText>")),
              (QStringList{QStringLiteral(" REF "), QStringLiteral("Clausula1 \\h "), QStringLiteral(" REF Clausula1_2 \\h "),
                           QString(), QStringLiteral(" REF Clausula1_3 \\h "), QString()}));
    // The template writes clausula1 in lower case, yet the copies refer to Clausula1_2 and
    // Clausula1_3: names are compared without regard to case and written as the bookmark spells
    // them.
    EXPECT_EQ(Valores(corpo, QStringLiteral("w:instr=\"([^\"]*)\"")),
              (QStringList{QStringLiteral(" PAGEREF clausula1 \\p "), QStringLiteral(" HYPERLINK \\l &quot;Clausula1&quot; "),
                           QStringLiteral(" REF Outra "), QStringLiteral(" PAGEREF Clausula1_2 \\p "),
                           QStringLiteral(" HYPERLINK \\l &quot;Clausula1_2&quot; "), QStringLiteral(" REF Outra "),
                           QStringLiteral(" PAGEREF Clausula1_3 \\p "), QStringLiteral(" HYPERLINK \\l &quot;Clausula1_3&quot; "),
                           QStringLiteral(" REF Outra ")}));
    EXPECT_EQ(Valores(corpo, QStringLiteral("w:anchor=\"([^\"]*)\"")),
              (QStringList{QStringLiteral("Clausula1"), QStringLiteral("Outra"), QStringLiteral("Clausula1_2"), QStringLiteral("Outra"),
                           QStringLiteral("Clausula1_3"), QStringLiteral("Outra")}));
    // The suffix is the copy's number, and the first copy keeps the plain name.
    EXPECT_EQ(Valores(corpo, QStringLiteral("w:name=\"([^\"]*)\"")),
              (QStringList{QStringLiteral("Clausula1"), QStringLiteral("Clausula1_2"), QStringLiteral("Clausula1_3")}));
    EXPECT_EQ(LerTextoDocx(caminho("s.docx")).paragrafos.count(QStringLiteral("Clausula1")), 3);
    // Two literal texts per copy, the field's result and the link's text, make 6 in three copies.
    EXPECT_EQ(corpo.count(QStringLiteral("<w:t>Clausula1</w:t>")), 6);
}

TEST_F(DocumentoDocxTeste, CabecalhoEPartesNaoAlteradasSaemIdenticas)
{
    // The header holds the same placeholder as the body, so replacing in every part would be
    // noticed: SubstituirTodos is expected to change the main document only.
    PacoteDocx pacote{Simples, Paragrafo(QStringLiteral("@x@ no cabeçalho")), {}, {}, {}};
    // A long binary entry shows that parts which are not XML pass through byte for byte.
    pacote.extras.insert(QStringLiteral("word/media/imagem.bin"), QByteArray(5000, '\x7f') + QByteArray("fim"));
    pacote.Gravar(caminho("m.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("m.docx"));
    documento.SubstituirTodos(QStringLiteral("@x@"), QStringLiteral("V"));
    documento.Salvar(caminho("s.docx"));
    EXPECT_EQ(leitura_docx::EntradasZip(caminho("s.docx")), leitura_docx::EntradasZip(caminho("m.docx")));
    for (const char *parte : {"word/header1.xml", "word/media/imagem.bin", "[Content_Types].xml", "_rels/.rels",
                              "word/_rels/document.xml.rels"})
        EXPECT_EQ(leitura_docx::EntradaZip(caminho("s.docx"), QString::fromUtf8(parte)),
                  leitura_docx::EntradaZip(caminho("m.docx"), QString::fromUtf8(parte)))
            << parte;
    // The main part is rewritten, unlike the others, and has to keep its XML declaration.
    EXPECT_TRUE(xml(caminho("s.docx")).startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")));
}

// A template as a word processor saves it: a numbered list, a bookmark, a
// drawing, paragraph ids, a comment and a footnote.
PacoteDocx ModeloComCopias()
{
    PacoteDocx pacote;
    // Nearly every element here carries an id that a plain copy of the XML would duplicate:
    // paragraph, bookmark, comment, footnote and drawing. The numbered item would instead go on
    // counting through the copies.
    pacote.corpo =
        QStringLiteral("<w:p w14:paraId=\"11111111\" w14:textId=\"22222222\"><w:r><w:t>Nome: @nome@ @sobra@</w:t></w:r></w:p>"
                       "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                       "<w:bookmarkStart w:id=\"3\" w:name=\"item\"/><w:r><w:t>item</w:t></w:r><w:bookmarkEnd w:id=\"3\"/></w:p>"
                       "<w:p><w:commentRangeStart w:id=\"4\"/><w:r><w:t>nota</w:t></w:r><w:commentRangeEnd w:id=\"4\"/>"
                       "<w:r><w:commentReference w:id=\"4\"/></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
                       "<w:p><w:r><w:drawing><wp:inline><wp:docPr id=\"5\" name=\"Imagem\"/></wp:inline></w:drawing></w:r></w:p>");
    pacote.numeracao = QStringLiteral("<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
                                      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
                                      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    // The first two entries are separator lines that belong to the layout. Just note 1 is referred
    // to in the body and needs duplicating.
    pacote.notasRodape = QStringLiteral("<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
                                        "<w:footnote w:id=\"0\"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>"
                                        "<w:footnote w:id=\"1\"><w:p w14:paraId=\"33333333\"><w:r><w:t>rodapé</w:t></w:r></w:p></w:footnote>");
    return pacote;
}

TEST_F(DocumentoDocxTeste, TresCopiasComIdsProprios)
{
    ModeloComCopias().Gravar(caminho("m.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("m.docx"));
    documento.GuardarModelo();
    // Fills the first copy while it is the only one; the template kept just before still has both
    // placeholders for the next ones.
    documento.SubstituirTodos(QStringLiteral("@nome@"), QStringLiteral("PRIMEIRA"), Escopo::CopiaAtual);
    for (const QString &nome : {QStringLiteral("SEGUNDA"), QStringLiteral("TERCEIRA")}) {
        documento.NovaCopia();
        // A count of 1 shows that the new copy came from the template and not from the filled
        // text, which has no @nome@ left.
        EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("@nome@"), nome, Escopo::CopiaAtual), 1);
    }
    // Only the newest copy loses its leftover placeholder.
    EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("@sobra@"), QString(), Escopo::CopiaAtual), 1);
    documento.Salvar(caminho("s.docx"));
    // The original text counts as a copy, so two calls to NovaCopia give 3.
    EXPECT_EQ(documento.Copias(), 3);

    const auto texto = LerTextoDocx(caminho("s.docx"));
    // One page break between neighbouring copies and none after the last, which would print an
    // empty page.
    EXPECT_EQ(texto.quebrasPagina, 2);
    EXPECT_EQ(texto.paragrafos.filter(QStringLiteral("Nome:")),
              (QStringList{QStringLiteral("Nome: PRIMEIRA @sobra@"), QStringLiteral("Nome: SEGUNDA @sobra@"),
                           QStringLiteral("Nome: TERCEIRA ")}));
    const QString corpo = xml(caminho("s.docx"));
    // The kept template is never written: the part is its declaration and one document.
    EXPECT_TRUE(corpo.startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(corpo.trimmed().endsWith(QStringLiteral("</w:document>")));
    // Counts distinct values. It is used beside the plain size, so that both a missing id and a
    // repeated one are caught.
    const auto unicos = [](const QStringList &l) { return QSet<QString>(l.cbegin(), l.cend()).size(); };
    const QStringList marcas = Valores(corpo, QStringLiteral("<w:bookmarkStart w:id=\"(\\d+)\""));
    EXPECT_EQ(marcas.size(), 3);
    EXPECT_EQ(unicos(marcas), 3);
    // Bookmark names must differ as well as their ids, because references find a bookmark by name.
    EXPECT_EQ(unicos(Valores(corpo, QStringLiteral("w:name=\"(item[^\"]*)\""))), 3);
    const QStringList desenhos = Valores(corpo, QStringLiteral("<wp:docPr id=\"(\\d+)\""));
    EXPECT_EQ(desenhos.size(), 3);
    EXPECT_EQ(unicos(desenhos), 3);
    // These ids must be unique but are optional, so the later copies leave them out and the first
    // keeps its own.
    EXPECT_EQ(corpo.count(QStringLiteral("w14:paraId")), 1);
    EXPECT_EQ(corpo.count(QStringLiteral("w14:textId")), 1);
    // A comment has one place in the text, so its range and reference stay in the first copy
    // alone.
    EXPECT_EQ(corpo.count(QStringLiteral("<w:commentRangeStart")), 1);
    EXPECT_EQ(corpo.count(QStringLiteral("<w:commentReference")), 1);
    // Each copy's list starts again at its own numbering instance.
    const QStringList listas = Valores(corpo, QStringLiteral("<w:numId w:val=\"(\\d+)\"/>"));
    EXPECT_EQ(listas.size(), 3);
    EXPECT_EQ(unicos(listas), 3);
    const QString numeracao = xml(caminho("s.docx"), "word/numbering.xml");
    // Skips the first copy, which keeps the template's instance and therefore has no override.
    for (const QString &lista : listas.mid(1))
        EXPECT_TRUE(numeracao.contains(QStringLiteral("<w:num w:numId=\"%1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride "
                                                      "w:ilvl=\"0\"><w:startOverride w:val=\"1\"/></w:lvlOverride></w:num>")
                                           .arg(lista)))
            << numeracao.toStdString();
    // Each copy has its own footnote.
    const QStringList notas = Valores(corpo, QStringLiteral("<w:footnoteReference w:id=\"(\\d+)\""));
    // Three references with distinct ids; the checks that follow make sure that each of them has a
    // note with its text in the footnotes part.
    EXPECT_EQ(unicos(notas), 3);
    const QString rodape = xml(caminho("s.docx"), "word/footnotes.xml");
    EXPECT_EQ(rodape.count(QStringLiteral("rodapé")), 3);
    for (const QString &nota : notas)
        EXPECT_TRUE(rodape.contains(QStringLiteral("<w:footnote w:id=\"%1\">").arg(nota)));
    // The copies precede the final section properties.
    EXPECT_TRUE(corpo.endsWith(QStringLiteral("</w:sectPr></w:body></w:document>")));
}

TEST_F(DocumentoDocxTeste, CopiaSemModeloGuardadoERecusada)
{
    PacoteDocx{Simples, {}, {}, {}, {}}.Gravar(caminho("m.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("m.docx"));
    // Calling NovaCopia without a kept template is a mistake in the calling code, not a problem
    // with the user's file, so the type is logic_error and not ErroDocumento.
    EXPECT_THROW(documento.NovaCopia(), std::logic_error);
}

// One file to be refused: the name it is saved under, its content, and what the error must say.
struct CasoRecusa
{
    // Used twice: to write the file and to look for the same name, in quotes, in the message.
    const char *arquivo;
    QByteArray bytes;
    // Just the part of the message that tells one reason from another, so the wording around it
    // may change.
    const char *mensagem;
};

TEST_F(DocumentoDocxTeste, ArquivosQueNaoSaoDocxSaoRecusadosComONome)
{
    PacoteDocx{Simples, {}, {}, {}, {}}.Gravar(caminho("valido.docx"));
    QFile valido(caminho("valido.docx"));
    ASSERT_TRUE(valido.open(QIODevice::ReadOnly));
    const QByteArray inteiro = valido.readAll();
    // The signature that opens a compound file, the container of the old .doc format, followed by
    // zeros as padding.
    const QByteArray composto = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0');
    QByteArray criptografado = composto;
    // The stream name in two-byte characters, 16 letters in 32 bytes. The length is given
    // explicitly because the embedded zeros would end an ordinary string at the first letter. The
    // same container is thus reported as password-protected and not as an old .doc.
    criptografado.append(QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32));
    // A zip keeps its directory at the end, so half of a valid file still starts like a .docx but
    // cannot be listed.
    const CasoRecusa casos[] = {
        {"antigo.doc", composto, "formato antigo do Word (.doc)"},
        {"senha.docx", criptografado, "protegido por senha"},
        {"cortado.docx", inteiro.left(inteiro.size() / 2), "danificado ou não é um documento do Word (.docx)"},
        {"texto.docx", QByteArray("apenas texto"), "danificado ou não é um documento do Word (.docx)"},
    };
    for (const CasoRecusa &caso : casos) {
        QFile f(caminho(caso.arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(caso.bytes);
        // Closed before Abrir reads it, so that the bytes are on disk and not in the buffer of f.
        f.close();
        DocumentoDocx documento;
        // A try block in place of EXPECT_THROW, because the message is checked too; returning
        // normally is reported as a failure.
        try {
            documento.Abrir(caminho(caso.arquivo));
            ADD_FAILURE() << caso.arquivo << " foi aceito";
        } catch (const ErroDocumento &e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(caso.arquivo)))) << e.what();
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(caso.mensagem))) << e.what();
        }
    }
    // A zip without a main part.
    PacoteDocx semPrincipal{Simples, {}, {}, {}, {}};
    // The main part of a package is found through these root relationships. With none listed there
    // is no text to open, even though the file is a readable zip.
    semPrincipal.extras.insert(QStringLiteral("_rels/.rels"),
                               QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"));
    semPrincipal.Gravar(caminho("vazio.docx"));
    DocumentoDocx documento;
    try {
        documento.Abrir(caminho("vazio.docx"));
        ADD_FAILURE() << "aceito sem texto principal";
    } catch (const ErroDocumento &e) {
        // Compared whole, which also shows that the user is given the file's name without its
        // folder.
        EXPECT_EQ(e.Mensagem(), QStringLiteral("O arquivo \"vazio.docx\" não contém o texto principal de um documento do Word (.docx)."));
    }
}

TEST_F(DocumentoDocxTeste, GravacaoQueFalhaNaoDeixaArquivo)
{
    PacoteDocx{Simples, {}, {}, {}, {}}.Gravar(caminho("m.docx"));
    DocumentoDocx documento;
    documento.Abrir(caminho("m.docx"));
    documento.SubstituirTodos(QStringLiteral("@x@"), QStringLiteral("V"));
    // A folder that does not exist, and a target that is a folder.
    EXPECT_THROW(documento.Salvar(caminho("falta/s.docx")), ErroDocumento);
    // Puts a folder where the file should go: its parent exists and can be written, so the failure
    // comes from the target itself and not from a missing path.
    QDir(pasta.path()).mkdir(QStringLiteral("saida"));
    QDir(caminho("saida")).mkdir(QStringLiteral("s.docx"));
    try {
        documento.Salvar(caminho("saida/s.docx"));
        ADD_FAILURE() << "gravou sobre uma pasta";
    } catch (const ErroDocumento &e) {
        // Only the start is fixed, since the reason after the colon may depend on the system.
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Não foi possível gravar o documento \"s.docx\": "))) << e.what();
    }
    // Hidden entries are listed as well, so a temporary file left by the failed save would be
    // seen; just the folder made above may remain.
    EXPECT_EQ(QDir(caminho("saida")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("s.docx")});
    // The failed save must not have created the missing folder on its way.
    EXPECT_FALSE(QFileInfo::exists(caminho("falta")));
}

} // namespace teste_documentodocx
