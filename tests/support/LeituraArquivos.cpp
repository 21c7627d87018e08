#include "LeituraArquivos.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace leitura {
namespace {

QByteArray executar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " falhou: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

QString infoPdf(const QString &caminho, const QString &chave)
{
    const QString saida = QString::fromUtf8(executar(QStringLiteral("pdfinfo"), {caminho}));
    const QRegularExpression linha(QStringLiteral("^%1:\\s*(.*)$").arg(chave), QRegularExpression::MultilineOption);
    return linha.match(saida).captured(1).trimmed();
}

// "AB12" -> column "AB", row 12.
std::pair<QString, int> separarCelula(const QString &referencia)
{
    static const QRegularExpression re(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const auto m = re.match(referencia);
    return {m.captured(1), m.captured(2).toInt()};
}

int numeroColuna(const QString &letras)
{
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
    argumentos << caminho << QStringLiteral("-");
    return QString::fromUtf8(executar(QStringLiteral("pdftotext"), argumentos));
}

QStringList LinhasPdf(const QString &caminho, int pagina)
{
    QStringList linhas;
    for (const QString &l : TextoPdf(caminho, pagina).split(QLatin1Char('\n'))) {
        const QString t = l.simplified();
        if (!t.isEmpty())
            linhas << t;
    }
    return linhas;
}

int PaginasPdf(const QString &caminho)
{
    return infoPdf(caminho, QStringLiteral("Pages")).toInt();
}

QString TamanhoPaginaPdf(const QString &caminho)
{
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
    return std::max(0, int(linhas.size()) - 2);  // two heading lines
}

QStringList Folha::linha(int numero) const
{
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
        if (textos.readNext() == QXmlStreamReader::StartElement && textos.name() == QLatin1String("t"))
            compartilhados << textos.readElementText();
    }

    Folha folha;
    QXmlStreamReader xml(executar(QStringLiteral("unzip"), {QStringLiteral("-p"), caminho, QStringLiteral("xl/worksheets/sheet1.xml")}));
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
                folha.celulas.insert(referencia, compartilhados.value(valor.toInt()));
            } else {
                folha.celulas.insert(referencia, valor);
                folha.numericas << referencia;
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return folha;
}

} // namespace leitura
