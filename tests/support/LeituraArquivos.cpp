/*
 * Runs the poppler tools and unzip as child processes and turns their output into text, counts and
 * cells that tests can compare. All readers go through executar, which records a failed tool as a
 * test failure and hands back empty bytes, so callers carry on with empty text or zero. The
 * overlap search reads word boxes from XML, while the other PDF readers work on plain text. For a
 * spreadsheet the shared strings are loaded before the sheet, whose cells refer to them by
 * position.
 */
#include "LeituraArquivos.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace leitura {
namespace {

QByteArray executar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // A program that cannot start, runs past 60 seconds or exits non-zero ends up here;
    // ADD_FAILURE marks the test as failed but lets it go on.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " falhou: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

QString infoPdf(const QString &caminho, const QString &chave)
{
    const QString saida = QString::fromUtf8(executar(QStringLiteral("pdfinfo"), {caminho}));
    // The multiline option makes ^ and $ match at each line, so "Pages:   3" gives "3" for the key
    // "Pages". The key enters the pattern unescaped and must hold no regex characters; an absent
    // key gives an empty string.
    const QRegularExpression linha(QStringLiteral("^%1:\\s*(.*)$").arg(chave), QRegularExpression::MultilineOption);
    return linha.match(saida).captured(1).trimmed();
}

// "AB12" -> column "AB", row 12.
std::pair<QString, int> separarCelula(const QString &referencia)
{
    // Only capitals followed by digits match; any other reference gives an empty column and row 0.
    static const QRegularExpression re(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const auto m = re.match(referencia);
    return {m.captured(1), m.captured(2).toInt()};
}

int numeroColuna(const QString &letras)
{
    // Base 26 with digits 1 to 26 and no zero: "Z" is 26, and "AB" is 1 * 26 + 2 = 28.
    int n = 0;
    for (QChar c : letras)
        n = n * 26 + (c.unicode() - 'A' + 1);
    return n;
}

} // namespace

QString TextoPdf(const QString &caminho, int pagina)
{
    QStringList argumentos{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (pagina > 0)
        argumentos << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    // The final "-" sends the text to standard output, where executar collects it.
    argumentos << caminho << QStringLiteral("-");
    return QString::fromUtf8(executar(QStringLiteral("pdftotext"), argumentos));
}

QStringList LinhasPdf(const QString &caminho, int pagina)
{
    QStringList linhas;
    for (const QString &l : TextoPdf(caminho, pagina).split(QLatin1Char('\n'))) {
        // simplified also shrinks the runs of spaces that -layout uses to keep columns apart, so
        // expected lines have single spaces.
        const QString t = l.simplified();
        if (!t.isEmpty())
            linhas << t;
    }
    return linhas;
}

QStringList SobreposicoesPdf(const QString &caminho)
{
    struct Palavra
    {
        QRectF caixa;
        QString texto;
    };
    // Both lists grow together at each page element, so one index serves a page's words and its
    // width.
    QList<QList<Palavra>> paginas;
    QList<qreal> larguras;
    QXmlStreamReader xml(executar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                                 caminho, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            paginas.append(QList<Palavra>());
            larguras.append(xml.attributes().value(QLatin1String("width")).toDouble());
        } else if (xml.name() == QLatin1String("word") && !paginas.isEmpty()) {
            const auto valor = [&xml](const char *nome) { return xml.attributes().value(QLatin1String(nome)).toDouble(); };
            // The box is built before readElementText, which moves the reader on to the end tag,
            // where the attributes are gone.
            const QRectF caixa(QPointF(valor("xMin"), valor("yMin")), QPointF(valor("xMax"), valor("yMax")));
            paginas.last().append(Palavra{caixa, xml.readElementText()});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QStringList sobrepostas;
    for (int p = 0; p < paginas.size(); ++p) {
        const QList<Palavra> &palavras = paginas.at(p);
        for (int i = 0; i < palavras.size(); ++i) {
            if (palavras.at(i).caixa.right() > larguras.at(p))
                sobrepostas << QStringLiteral("página %1: «%2» fora da página").arg(p + 1).arg(palavras.at(i).texto);
            for (int j = i + 1; j < palavras.size(); ++j) {
                const QRectF &a = palavras.at(i).caixa;
                const QRectF &b = palavras.at(j).caixa;
                // The smaller far edge minus the larger near edge is the shared length, negative
                // when the boxes are apart. Words at x 10 to 50 and 48 to 90 share 2 points,
                // enough across; with heights of 10 they must also share more than 5 down, so
                // tight neighbouring lines pass.
                const qreal largura = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
                const qreal altura = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
                if (largura > 1.0 && altura > 0.5 * std::min(a.height(), b.height()))
                    sobrepostas << QStringLiteral("página %1: «%2» × «%3»").arg(p + 1).arg(palavras.at(i).texto, palavras.at(j).texto);
            }
        }
    }
    return sobrepostas;
}

int PaginasPdf(const QString &caminho)
{
    return infoPdf(caminho, QStringLiteral("Pages")).toInt();
}

QString TamanhoPaginaPdf(const QString &caminho)
{
    // From "841.89 x 595.28 pts (A4)" this keeps what stands before " pts".
    return infoPdf(caminho, QStringLiteral("Page size")).section(QStringLiteral(" pts"), 0, 0);
}

QString FontesPdf(const QString &caminho)
{
    return QString::fromUtf8(executar(QStringLiteral("pdffonts"), {caminho}));
}

int ImagensPdf(const QString &caminho)
{
    const QStringList linhas =
        QString::fromUtf8(executar(QStringLiteral("pdfimages"), {QStringLiteral("-list"), caminho})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Five lines mean three images; max turns the -2 of an empty output into 0.
    return std::max(0, int(linhas.size()) - 2);  // two heading lines
}

QStringList Folha::linha(int numero) const
{
    // Keyed by column number to get left-to-right order: the cell map sorts by text and would put
    // "AA3" before "B3".
    QMap<int, QString> porColuna;
    for (auto it = celulas.cbegin(); it != celulas.cend(); ++it) {
        const auto [coluna, l] = separarCelula(it.key());
        if (l == numero)
            porColuna.insert(numeroColuna(coluna), it.value());
    }
    return porColuna.values();
}

int Folha::linhas() const
{
    // The highest row number in use, not a count: cells in rows 1 and 5 alone give 5, and no cells
    // give 0.
    int maior = 0;
    for (auto it = celulas.cbegin(); it != celulas.cend(); ++it)
        maior = std::max(maior, separarCelula(it.key()).second);
    return maior;
}

Folha LerPlanilha(const QString &caminho)
{
    QStringList compartilhados;
    QXmlStreamReader textos(executar(QStringLiteral("unzip"), {QStringLiteral("-p"), caminho, QStringLiteral("xl/sharedStrings.xml")}));
    while (!textos.atEnd()) {
        // Cells name a shared string by its position, so this list must keep the file's order,
        // with one t element per string.
        if (textos.readNext() == QXmlStreamReader::StartElement && textos.name() == QLatin1String("t"))
            compartilhados << textos.readElementText();
    }

    Folha folha;
    QXmlStreamReader xml(executar(QStringLiteral("unzip"), {QStringLiteral("-p"), caminho, QStringLiteral("xl/worksheets/sheet1.xml")}));
    // Set at each c element and used by the v inside it.
    QString referencia, tipo;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("c")) {
            referencia = xml.attributes().value(QLatin1String("r")).toString();
            tipo = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.name() == QLatin1String("v")) {
            const QString valor = xml.readElementText();
            if (tipo == QLatin1String("s")) {
                // For type "s" the value is an index: 4 takes the fifth shared string, and an
                // index outside the list gives an empty text.
                folha.celulas.insert(referencia, compartilhados.value(valor.toInt()));
            } else {
                // The stored value is kept unformatted, so a date comes out as its serial number.
                folha.celulas.insert(referencia, valor);
                folha.numericas << referencia;
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return folha;
}

} // namespace leitura
