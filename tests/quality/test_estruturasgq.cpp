// The quality folder tree built from the store's list, the codes read out of
// entries, the local paths kept inside the local folder, and the RTF of old
// minutes read as text.
#include "quality/EstruturaSGQ.h"
#include "quality/TextoRtf.h"

#include <gtest/gtest.h>

namespace estruturasgq_teste {

// "parent>child" for each node, the root written "SGQ".
QString Arvore(const QString &lista)
{
    // Nodes come back as a flat list in which `pai` is the index of the parent in that same list,
    // negative for a child of the root. "1 - A;1.1 - B" therefore reads "SGQ>1 1>1.1".
    const QList<sgq::No> nos = sgq::MontarEstrutura(lista);
    QStringList r;
    for (const sgq::No &no : nos)
        r << (no.pai < 0 ? QStringLiteral("SGQ") : sgq::Codigo(nos[no.pai].texto)) + u'>' + sgq::Codigo(no.texto);
    return r.join(u' ');
}

} // namespace estruturasgq_teste
using namespace estruturasgq_teste;

TEST(EstruturaSGQ, ArvoreDaListaDePastas)
{
    const struct
    {
        // The trees pin down irregular lists too. A jump from 1 to 1.1.1 still hangs the entry
        // directly under 1, and the 1.2 after it becomes its sibling. An empty entry is not a node
        // but does influence the next one: "2 - D" after ";;" lands under 1.1, not under the root.
        const char *caso, *lista, *arvore;
    } casos[] = {
        {"the example", "1 - A;1.1 - B;1.1.1 - C;2 - D", "SGQ>1 1>1.1 1.1>1.1.1 SGQ>2"},
        {"two levels deeper: one level down", "1 - A;1.1.1 - C;1.2 - B", "SGQ>1 1>1.1.1 1>1.2"},
        {"shallower with no node of its depth above: under a shallower one", "1 - A;1.1 - B;1.1.1.1 - C;1.1.2 - D",
         "SGQ>1 1>1.1 1.1>1.1.1.1 1.1>1.1.2"},
        {"a deep first entry under the root", "4.2.1 - X;4.2.2 - Y;5 - Z", "SGQ>4.2.1 SGQ>4.2.2 SGQ>5"},
        {"blank entries skipped, counting as depth 0", "1 - A;1.1 - B; ;1.1.1 - C;;2 - D", "SGQ>1 1>1.1 1.1>1.1.1 1.1>2"},
        {"climbing past the root attaches under it", "1.1 - B;1.1.1 - C;2 - D", "SGQ>1.1 1.1>1.1.1 SGQ>2"},
        {"empty list", "", ""},
        {"blank list", " ", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Arvore(QString::fromUtf8(c.lista)), QLatin1String(c.arvore)) << c.caso;
}

TEST(EstruturaSGQ, CodigosCaminhosEDocumentosAbriveis)
{
    // The first " - " ends the code; later ones belong to the title.
    EXPECT_EQ(sgq::Codigo(QStringLiteral("4.2 - Manual - revisão")), QStringLiteral("4.2"));
    EXPECT_EQ(sgq::Codigo(QStringLiteral("12 - plano-de-acao.docx")), QStringLiteral("12"));
    // Depth counts the dots of the code: 4.2.1 has two, and a top entry such as 4 has none.
    EXPECT_EQ(sgq::Profundidade(QStringLiteral("4.2.1 - X")), 2);
    // A closing separator yields a last empty item, so callers must expect it.
    EXPECT_EQ(sgq::SepararLista(u';', QStringLiteral("1 - a.pdf;2 - b.pdf;")), QStringList({"1 - a.pdf", "2 - b.pdf", ""}));

    const QString local = QStringLiteral("/inst/SGQ");
    const struct
    {
        // A refused path comes back empty. "4 - A/../../fora.pdf" starts inside the folder, but
        // its two steps up end above it, so looking only at the beginning would not do.
        const char *relativo, *caminho;
    } caminhos[] = {
        {"4.2 - Manual/3/manual.docx", "/inst/SGQ/4.2 - Manual/3/manual.docx"},
        {"../fora.pdf", ""},
        {"4 - A/../../fora.pdf", ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    for (const auto &c : caminhos)
        EXPECT_EQ(sgq::CaminhoLocal(local, QString::fromUtf8(c.relativo)), QString::fromUtf8(c.caminho)) << c.relativo;

    // The extension decides, in upper or lower case; a name without one is refused.
    for (const char *aceito : {"a.pdf", "b.JPG", "c.docx", "d.xlsx", "e.txt", "f.png"})
        EXPECT_TRUE(sgq::DocumentoAbrivel(QString::fromLatin1(aceito))) << aceito;
    for (const char *recusado : {"a.exe", "b.sh", "c.desktop", "d.bat", "semextensao"})
        EXPECT_FALSE(sgq::DocumentoAbrivel(QString::fromLatin1(recusado))) << recusado;
    // Narrower than what may be opened: a .docx opens but is not shown in the viewer, and .jpeg is
    // not treated as .jpg.
    for (const auto &[arquivo, visor] : {std::pair{"a.pdf", true}, {"b.JpG", true}, {"c.jpeg", false}, {"d.docx", false}})
        EXPECT_EQ(sgq::MostradoNoVisualizador(QString::fromLatin1(arquivo)), visor) << arquivo;
}

TEST(EstruturaSGQ, RtfDasAtasAntigasLidoComoTexto)
{
    // Covers the tables to be skipped, an accented letter as a hex escape (\'e3 is ã), escaped
    // braces, and a closing \par that must not leave an empty line at the end.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                                       "\\pard\\f0\\fs20 Revis\\'e3o do manual\\par Item 2: \\{ok\\}\\par}");
    EXPECT_TRUE(EhRtf(rtf));
    EXPECT_EQ(TextoDeRtf(rtf), QStringLiteral("Revisão do manual\nItem 2: {ok}"));
    EXPECT_EQ(HtmlDoTextoRico(rtf), QStringLiteral("<p>Revisão do manual<br/>Item 2: {ok}</p>"));
    // Text that is not RTF is passed through as it is, without being escaped or wrapped again.
    EXPECT_EQ(HtmlDoTextoRico(QStringLiteral("<b>x</b>")), QStringLiteral("<b>x</b>"));
}
