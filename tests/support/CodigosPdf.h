#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The barcodes of one PDF page, rendered at 300 dpi and read by zbarimg. The
// page goes as an uncompressed grey map: compressing a PNG of it took most of
// the reading's time, and the bars need no colour.
inline QStringList decodificarPagina(const QString &pdf, int pagina, const QString &pasta)
{
    const QString base = QStringLiteral("%1/pagina-%2").arg(pasta).arg(pagina);
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-f"),
                                                   QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                                                   QStringLiteral("-singlefile"), pdf, base});
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".pgm")});
    zbar.waitForFinished(60000);
    return QString::fromLatin1(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
