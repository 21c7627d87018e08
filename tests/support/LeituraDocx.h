#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Word packages for the tests: a small .docx written from its XML through
// the zip command, and its main text read back through unzip, apart from the
// program's own engine.
namespace leitura_docx {

// The body's paragraphs as a reader sees them: text of runs, hyperlinks,
// insertions and table cells; "\t" for a tab, "\n" for a line break. Deleted
// text, field codes and text boxes are not part of it; page breaks are
// counted.
struct TextoDocx
{
    QStringList paragrafos;
    int quebrasPagina = 0;
};
TextoDocx LerTextoDocx(const QString &caminho);
// One entry of the package, as stored (uncompressed).
QByteArray EntradaZip(const QString &caminho, const QString &nome);
QStringList EntradasZip(const QString &caminho);

// The namespaces a word processor declares on its parts.
extern const char *const NamespacesWord;

// A package with a body, and optionally a header, numbering, footnotes and
// styles; `extras` are written as given (over the generated ones of the same
// name).
struct PacoteDocx
{
    QString corpo;
    QString cabecalho;
    QString numeracao;
    QString notasRodape;
    QMap<QString, QByteArray> extras;
    QString estilos = {};

    void Gravar(const QString &arquivo) const;
};

// A paragraph of one plain run each.
QString Paragrafo(const QString &texto);

} // namespace leitura_docx
