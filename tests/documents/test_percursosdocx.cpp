#include "LeituraDocx.h"
#include "documents/docx/DocumentoDocx.h"

#include "CaminhosTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste_percursosdocx {

using docx::DocumentoDocx;
using docx::Escopo;
using leitura_docx::PacoteDocx;
using leitura_docx::Paragrafo;

QString ParagrafoDeEstilo(const QString &estilo, const QString &texto)
{
    return QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"%1\"/><w:jc w:val=\"both\"/></w:pPr><w:r><w:t>%2</w:t></w:r></w:p>")
        .arg(estilo, texto);
}

QString Estilo(const QString &id, const QString &base, const QString &numeracao = {}, const QString &extra = {})
{
    return QStringLiteral("<w:style w:type=\"paragraph\"%4 w:styleId=\"%1\">%2<w:pPr>%3</w:pPr></w:style>")
        .arg(id, base.isEmpty() ? QString() : QStringLiteral("<w:basedOn w:val=\"%1\"/>").arg(base), numeracao, extra);
}

// A template with what makes the copy's walks go through the other parts:
// a chain of styles whose far end numbers, an ilvl met half way, a style that
// turns numbering off, two styles based on each other, a repeated style id, a
// default style, lists by number (one absent), footnotes referenced twice and
// one absent, and placeholders repeated in one text and split over runs.
PacoteDocx ModeloCompleto()
{
    PacoteDocx pacote;
    QString estilos = Estilo(QStringLiteral("Normal"), {}, {}, QStringLiteral(" w:default=\"1\""));
    for (int i = 0; i < 8; ++i)
        estilos += Estilo(QStringLiteral("E%1").arg(i), QStringLiteral("E%1").arg(i + 1),
                          i == 3 ? QStringLiteral("<w:numPr><w:ilvl w:val=\"1\"/></w:numPr>") : QString());
    estilos += Estilo(QStringLiteral("E8"), {}, QStringLiteral("<w:numPr><w:numId w:val=\"2\"/></w:numPr>"));
    estilos += Estilo(QStringLiteral("Sem"), QStringLiteral("E5"), QStringLiteral("<w:numPr><w:numId w:val=\"0\"/></w:numPr>"));
    estilos += Estilo(QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("<w:numPr><w:ilvl w:val=\"2\"/></w:numPr>"));
    estilos += Estilo(QStringLiteral("C2"), QStringLiteral("C1"), QStringLiteral("<w:numPr><w:numId w:val=\"3\"/></w:numPr>"));
    estilos += Estilo(QStringLiteral("E6"), {}, QStringLiteral("<w:numPr><w:numId w:val=\"1\"/></w:numPr>"));
    pacote.estilos = estilos;
    pacote.numeracao = QStringLiteral(
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/></w:lvl>"
        "<w:lvl w:ilvl=\"1\"><w:start w:val=\"3\"/></w:lvl></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"/><w:lvl w:ilvl=\"2\"><w:start w:val=\"5\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/></w:num>");
    pacote.notasRodape = QStringLiteral(
        "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
        "<w:footnote w:id=\"0\"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>"
        "<w:footnote w:id=\"2\"><w:p w14:paraId=\"33333333\"><w:r><w:t>dois</w:t></w:r></w:p></w:footnote>"
        "<w:footnote w:id=\"1\"><w:p><w:r><w:t>um</w:t></w:r></w:p></w:footnote>");
    pacote.corpo = ParagrafoDeEstilo(QStringLiteral("E0"), QStringLiteral("@x@ e @x@, -@x@-"))
                   + ParagrafoDeEstilo(QStringLiteral("E4"), QStringLiteral("quatro"))
                   + ParagrafoDeEstilo(QStringLiteral("Sem"), QStringLiteral("sem"))
                   + ParagrafoDeEstilo(QStringLiteral("C1"), QStringLiteral("c1"))
                   + ParagrafoDeEstilo(QStringLiteral("C2"), QStringLiteral("c2"))
                   + ParagrafoDeEstilo(QStringLiteral("E6"), QStringLiteral("seis"))
                   + Paragrafo(QStringLiteral("normal @y@"))
                   + QStringLiteral("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
                                    "<w:r><w:t>@x</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>@ fim</w:t></w:r></w:p>"
                                    "<w:p><w:pPr><w:numPr><w:numId w:val=\"9\"/></w:numPr></w:pPr><w:r><w:t>nove</w:t></w:r>"
                                    "<w:r><w:footnoteReference w:id=\"2\"/></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r>"
                                    "<w:r><w:footnoteReference w:id=\"2\"/></w:r><w:r><w:footnoteReference w:id=\"7\"/></w:r></w:p>");
    return pacote;
}

// Three copies of the template above, filled: every part the engine writes,
// byte for byte as the engine has written them since copies were first made.
TEST(PercursosDocx, TresCopiasSaemIdenticasAsDeAntes)
{
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("m.docx"));
    const QString saida = pasta.filePath(QStringLiteral("s.docx"));
    ModeloCompleto().Gravar(modelo);
    DocumentoDocx documento;
    documento.Abrir(modelo);
    documento.GuardarModelo();
    EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("@x@"), QStringLiteral("vé"), Escopo::CopiaAtual), 4);
    documento.NovaCopia();
    EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("@X@"), QStringLiteral("um\rdois\tfim"), Escopo::CopiaAtual), 4);
    documento.NovaCopia();
    EXPECT_EQ(documento.SubstituirTodos(QStringLiteral("@y@"), QStringLiteral("&<"), Escopo::Documento), 3);
    documento.Salvar(saida);
    for (const char *parte : {"document.xml", "numbering.xml", "footnotes.xml"}) {
        const QByteArray obtido = leitura_docx::EntradaZip(saida, QStringLiteral("word/") + QString::fromUtf8(parte));
        QFile esperado(QStringLiteral(VELQ_SOURCE_DIR "/tests/documents/dados/tres_copias_") + QString::fromUtf8(parte));
        // VELQ_ATUALIZAR_ESPERADO=1 writes what the engine gave, to be read
        // and checked by eye before it is committed.
        if (qEnvironmentVariableIsSet("VELQ_ATUALIZAR_ESPERADO")) {
            ASSERT_TRUE(esperado.open(QIODevice::WriteOnly | QIODevice::Truncate));
            esperado.write(obtido);
            esperado.close();
        }
        ASSERT_TRUE(esperado.open(QIODevice::ReadOnly)) << parte;
        EXPECT_EQ(obtido, esperado.readAll()) << parte;
    }
}

} // namespace teste_percursosdocx
