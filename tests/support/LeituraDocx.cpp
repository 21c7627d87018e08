/*
 * Reads and writes small Word packages through the unzip and zip commands, which must be on the
 * path. Reading streams word/document.xml once, with counters and a stack that tell whether the
 * current text belongs to the result. Writing gathers the parts in a map, saves them as files in a
 * temporary folder and zips that folder. A part, its relationship and its content type have to
 * agree, so one lambda adds all three. A failing tool is recorded as a test failure and yields
 * empty output.
 */
#include "LeituraDocx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace leitura_docx {

// Goes into the root element of the generated Word parts, so that content may use these prefixes
// without declaring them. mc:Ignorable needs both mc and w14 declared beside it. The extern
// declaration in the header is what gives this constant external linkage.
const char *const NamespacesWord =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "mc:Ignorable=\"w14\"";

namespace leitura_docx_aux {

QByteArray Executar(const QString &programa, const QStringList &argumentos, const QString &pasta = {})
{
    QProcess p;
    // Gravar sets the folder so that zip stores names relative to the package root.
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " falhou: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

void GravarArquivo(const QString &caminho, const QByteArray &dados)
{
    // Part names such as "word/_rels/document.xml.rels" need their folders made first.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    // A fatal assertion returns from this function only; the caller continues with its next part.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(dados);
}

QByteArray Xml(const QString &corpo)
{
    // The declaration promises UTF-8, so the bytes must be encoded to match.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + corpo).toUtf8();
}

} // namespace leitura_docx_aux

using namespace leitura_docx_aux;

QByteArray EntradaZip(const QString &caminho, const QString &nome)
{
    // unzip reads names as patterns: a literal "[" is the class "[[]".
    QString padrao = nome;
    // "[Content_Types].xml" is asked for as "[[]Content_Types].xml".
    padrao.replace(u'[', QStringLiteral("[[]"));
    return Executar(QStringLiteral("unzip"), {QStringLiteral("-p"), caminho, padrao});
}

QStringList EntradasZip(const QString &caminho)
{
    // -Z1 lists the entry names alone, one to a line.
    return QString::fromUtf8(Executar(QStringLiteral("unzip"), {QStringLiteral("-Z1"), caminho})).split(u'\n', Qt::SkipEmptyParts);
}

TextoDocx LerTextoDocx(const QString &caminho)
{
    TextoDocx texto;
    QXmlStreamReader xml(EntradaZip(caminho, QStringLiteral("word/document.xml")));
    // Counters and not flags, since these elements can nest and only the outermost end tag brings
    // the text back.
    int caixas = 0;
    int apagados = 0;
    QList<bool> campos;  // per open field: still in its code
    QString atual;
    while (!xml.atEnd()) {
        xml.readNext();
        // A view into the reader's own data, valid until the next read. Names are compared with
        // their prefix, so the document must use "w:".
        const QStringView nome = xml.qualifiedName();
        if (xml.isEndElement()) {
            // A paragraph ending inside a text box is ignored, or it would split the outer
            // paragraph that holds the box. An outer one hands over its text, even when empty, and
            // leaves atual clear for the next.
            if (nome == u"w:txbxContent")
                --caixas;
            else if (nome == u"w:del")
                --apagados;
            else if (nome == u"w:p" && caixas == 0)
                texto.paragrafos << std::exchange(atual, {});
            continue;
        }
        if (!xml.isStartElement())
            continue;
        // Depth is counted before the skip below; if skipped elements were not counted, the end
        // tags would bring the counters out of step.
        if (nome == u"w:txbxContent")
            ++caixas;
        else if (nome == u"w:del")
            ++apagados;
        if (caixas > 0 || apagados > 0)
            continue;
        if (nome == u"w:fldChar") {
            // A field runs begin, code, separate, result, end. Its entry is true until "separate",
            // so text in the code is dropped and the result is kept: a page field showing 3 adds
            // just "3". Markers with no open field are ignored.
            const QStringView tipo = xml.attributes().value(QLatin1String("w:fldCharType"));
            if (tipo == u"begin")
                campos << true;
            else if (tipo == u"separate" && !campos.isEmpty())
                campos.last() = false;
            else if (tipo == u"end" && !campos.isEmpty())
                campos.removeLast();
        } else if (nome == u"w:t" && (campos.isEmpty() || !campos.last())) {
            atual += xml.readElementText();
        } else if (nome == u"w:tab" && xml.attributes().isEmpty()) {
            // A w:tab with attributes defines a tab stop in the paragraph's properties; one
            // without is a typed tab.
            atual += u'\t';
        } else if (nome == u"w:br" || nome == u"w:cr") {
            // A page break is counted and adds no text; other breaks become a line feed within the
            // same paragraph.
            if (xml.attributes().value(QLatin1String("w:type")) == u"page")
                ++texto.quebrasPagina;
            else
                atual += u'\n';
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texto;
}

QString Paragrafo(const QString &texto)
{
    // The text goes in as it is, so it must already be escaped for XML. The preserve attribute
    // keeps its leading and trailing spaces.
    return QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(texto);
}

void PacoteDocx::Gravar(const QString &arquivo) const
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QMap<QString, QByteArray> partes;
    QString tipos = QStringLiteral(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>");
    QString relacoes = QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QString secao = QStringLiteral("<w:sectPr>");
    const QString base = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    // Registers one part in three places: its file under word/, its relationship from the document
    // and its content type. Targets are relative to word/, so "header1.xml" means
    // "word/header1.xml".
    const auto parte = [&](const QString &id, const QString &tipo, const QString &nome, const QString &conteudo,
                           const QString &raiz, const QString &contentType) {
        // The arg call with several values fills the places in one pass, so a "%1" inside the
        // content stays untouched.
        partes.insert(QStringLiteral("word/") + nome,
                      Xml(QStringLiteral("<%1 %2>%3</%1>").arg(raiz, QLatin1String(NamespacesWord), conteudo)));
        relacoes += QStringLiteral("<Relationship Id=\"%1\" Type=\"%2%3\" Target=\"%4\"/>").arg(id, base, tipo, nome);
        tipos += QStringLiteral("<Override PartName=\"/word/%1\" ContentType=\"application/"
                                "vnd.openxmlformats-officedocument.wordprocessingml.%2+xml\"/>")
                     .arg(nome, contentType);
    };
    if (!cabecalho.isEmpty()) {
        parte(QStringLiteral("rIdCab"), QStringLiteral("header"), QStringLiteral("header1.xml"), cabecalho,
              QStringLiteral("w:hdr"), QStringLiteral("header"));
        // A header also has to be named by the section, through the same id as its relationship;
        // the other optional parts are found by relationship type. The schema wants this reference
        // before the page size.
        secao += QStringLiteral("<w:headerReference w:type=\"default\" r:id=\"rIdCab\"/>");
    }
    if (!numeracao.isEmpty())
        parte(QStringLiteral("rIdNum"), QStringLiteral("numbering"), QStringLiteral("numbering.xml"), numeracao,
              QStringLiteral("w:numbering"), QStringLiteral("numbering"));
    if (!notasRodape.isEmpty())
        parte(QStringLiteral("rIdNotas"), QStringLiteral("footnotes"), QStringLiteral("footnotes.xml"), notasRodape,
              QStringLiteral("w:footnotes"), QStringLiteral("footnotes"));
    if (!estilos.isEmpty())
        parte(QStringLiteral("rIdEstilos"), QStringLiteral("styles"), QStringLiteral("styles.xml"), estilos,
              QStringLiteral("w:styles"), QStringLiteral("styles"));
    // Lengths are in twentieths of a point: 11906 by 16838 is about 595.3 by 841.9 points, an
    // upright A4 page.
    secao += QStringLiteral("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                            "<w:pgMar w:top=\"1417\" w:right=\"1701\" w:bottom=\"1417\" w:left=\"1701\" w:header=\"708\" "
                            "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>");
    // Written after the optional parts, whose entries are in tipos only by now.
    partes.insert(QStringLiteral("[Content_Types].xml"), Xml(tipos + QStringLiteral("</Types>")));
    partes.insert(QStringLiteral("_rels/.rels"),
                  Xml(QStringLiteral("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                     "<Relationship Id=\"rId1\" Type=\"%1officeDocument\" Target=\"word/document.xml\"/>"
                                     "</Relationships>")
                          .arg(base)));
    partes.insert(QStringLiteral("word/_rels/document.xml.rels"), Xml(relacoes + QStringLiteral("</Relationships>")));
    partes.insert(QStringLiteral("word/document.xml"),
                  Xml(QStringLiteral("<w:document %1><w:body>%2%3</w:body></w:document>")
                          .arg(QLatin1String(NamespacesWord), corpo, secao)));
    // Inserted last, so an extra replaces the generated part of the same name. One under a new
    // name gets no relationship or content type override; the caller supplies those as extras too.
    for (auto e = extras.cbegin(); e != extras.cend(); ++e)
        partes.insert(e.key(), e.value());
    for (auto p = partes.cbegin(); p != partes.cend(); ++p)
        GravarArquivo(pasta.filePath(p.key()), p.value());
    // zip adds to an archive that already exists, so entries of an earlier package would remain.
    QFile::remove(arquivo);
    QStringList nomes = partes.keys();
    // Moved to the front so that the content types come first in the archive whatever names the
    // extras bring.
    nomes.removeOne(QStringLiteral("[Content_Types].xml"));
    nomes.prepend(QStringLiteral("[Content_Types].xml"));
    // The archive path is absolute because zip runs inside the temporary folder. -nw turns
    // wildcards off, so the "[" in the content types name is taken literally, and -X leaves out
    // extra file attributes.
    Executar(QStringLiteral("zip"), QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-nw"), QFileInfo(arquivo).absoluteFilePath()} + nomes,
             pasta.path());
}

} // namespace leitura_docx
