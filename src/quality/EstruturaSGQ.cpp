/*
 * Turns a flat list of numbered folder entries into a tree and checks document paths and file
 * types. The tree comes purely from the number of dots in each entry's code, compared with the
 * entry before it, so the order of the list matters. Parents are stored as indexes into the
 * result, and a parent stands before its children.
 */
#include "quality/EstruturaSGQ.h"

#include <QDir>
#include <QFileInfo>

namespace sgq {

QString Codigo(const QString &entrada)
{
    const qsizetype hifen = entrada.indexOf(u'-');
    return (hifen < 0 ? entrada : entrada.left(hifen)).trimmed();
}

int Profundidade(const QString &entrada)
{
    // Only the code is counted, so dots in the title do not matter: "4.2.1 - Rev. B" has depth 2.
    return int(Codigo(entrada).count(u'.'));
}

QStringList SepararLista(QChar delimitador, const QString &texto)
{
    return texto.split(delimitador);
}

QList<No> MontarEstrutura(const QString &lista)
{
    QList<No> nos;
    if (lista.trimmed().isEmpty())
        return nos;
    const QStringList entradas = SepararLista(u';', lista);
    nos.append({entradas.first(), -1});
    int atual = 0;
    QString anterior = entradas.first();
    for (qsizetype i = 1; i < entradas.size(); ++i) {
        const QString &entrada = entradas[i];
        if (entrada.trimmed().isEmpty()) {
            // No node is added and atual stays on the last real one; only the depth used for the
            // next comparison falls to 0.
            anterior.clear();
            continue;
        }
        const int profundidade = Profundidade(entrada);
        const int antes = anterior.trimmed().isEmpty() ? 0 : Profundidade(anterior);
        int pai;
        if (profundidade == antes) {
            pai = nos[atual].pai;
        } else if (profundidade > antes) {
            pai = atual;
        } else {
            // Up to a node of the entry's depth (beside it) or, when the way
            // has none, the first shallower one (under it); else the root.
            int no = atual;
            while (no >= 0 && Profundidade(nos[no].texto) > profundidade)
                no = nos[no].pai;
            // With "4;4.1.1;5.1" the climb from depth 2 finds no node of depth 1 and stops at "4",
            // which becomes the parent.
            pai = no < 0 ? -1 : Profundidade(nos[no].texto) == profundidade ? nos[no].pai : no;
        }
        nos.append({entrada, pai});
        atual = int(nos.size()) - 1;
        anterior = entrada;
    }
    return nos;
}

QString CaminhoLocal(const QString &pastaLocal, const QString &relativo)
{
    if (relativo.trimmed().isEmpty() || QDir::isAbsolutePath(relativo))
        return {};
    // Both paths are cleaned so that ".." steps are resolved before the prefix is compared.
    const QString base = QDir::cleanPath(QDir(pastaLocal).absolutePath());
    const QString caminho = QDir::cleanPath(base + u'/' + relativo);
    // The slash is part of the test: with base "/sgq", the path "../sgq2/x" becomes "/sgq2/x",
    // which would pass a comparison with the bare base. The base folder itself is refused as well.
    if (!caminho.startsWith(base + u'/'))
        return {};
    return caminho;
}

namespace {

const QStringList &Documentos()
{
    static const QStringList extensoes = {
        QStringLiteral("pdf"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("bmp"),
        QStringLiteral("gif"),  QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("doc"), QStringLiteral("docx"),
        QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("odt"),
        QStringLiteral("ods"),  QStringLiteral("odp"),  QStringLiteral("rtf"),  QStringLiteral("txt"), QStringLiteral("csv"),
    };
    return extensoes;
}

} // namespace

bool DocumentoAbrivel(const QString &arquivo)
{
    // Only the part after the last dot counts, in any case: "a.PDF" is accepted, "a.pdf.exe" and a
    // name without a suffix are not.
    return Documentos().contains(QFileInfo(arquivo).suffix().toLower());
}

bool MostradoNoVisualizador(const QString &arquivo)
{
    const QString fim = arquivo.right(3).toUpper();
    return fim == QLatin1String("PDF") || fim == QLatin1String("JPG");
}

} // namespace sgq
