#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The quality folders as a tree, from the file store's folder list, and the
// codes and paths the quality window reads out of its entries.
namespace sgq {

// A folder node: its entry ("4.2 - Manual") and the index of its parent in
// the list (-1: the root "SGQ").
struct No
{
    QString texto;
    int pai = -1;
};

// The code of a folder or document entry: the text up to the blank before
// its first hyphen ("4.2" of "4.2 - Manual"); the whole text without a hyphen.
QString Codigo(const QString &entrada);
// The number of "." in the entry's code.
int Profundidade(const QString &entrada);

// The ";"-separated folder list in tree order as nodes: the first entry
// under the root, a deeper entry one level under the previous one, an entry
// as deep as the previous one beside it, a shallower one beside the nearest
// node above of its depth (under the nearest shallower one when the way up
// has none of its depth, under the root past it). Blank entries are skipped
// but count as the previous entry, of depth 0.
QList<No> MontarEstrutura(const QString &lista);

// The parts of the text split at the delimiter, that character only.
QStringList SepararLista(QChar delimitador, const QString &texto);

// The local path of a document: the local folder joined with the store's
// relative path, or empty when that path would lead outside the folder.
QString CaminhoLocal(const QString &pastaLocal, const QString &relativo);

// Whether a fetched file may be handed to the desktop or the viewer: PDF,
// pictures, office documents and text; never a program or a script.
bool DocumentoAbrivel(const QString &arquivo);
// Whether the viewer shows the file itself (PDF and pictures) rather than a
// PDF converted from it.
bool MostradoNoVisualizador(const QString &arquivo);

} // namespace sgq
