/*
 * Prints a file by the route its extension selects. PDF pages and pictures share imprimirPaginas,
 * which owns the printer and painter and asks a callback for the image of each page. Plain text is
 * laid out by a QTextDocument, and other extensions go to an external soffice process.
 */
#include "platform/ui/ImpressaoArquivo.h"

#include "platform/ini/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

namespace {

// Draws each image on its own page, scaled to fit the printable area.
template<typename Pagina>
bool imprimirPaginas(int quantidade, Pagina pagina)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        return false;
    QPrinter impressora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPainter pintor;
    if (!pintor.begin(&impressora))
        return false;
    const QRect area = pintor.viewport();
    for (int i = 0; i < quantidade; ++i) {
        // The painter already starts on a first page, so a page break at index 0 would leave a
        // blank sheet.
        if (i > 0)
            impressora.newPage();
        const QImage imagem = pagina(i, area.size());
        // Fits either dimension: a 1000x500 image on a 4800x6800 area becomes 4800x2400, drawn
        // from the top left corner.
        const QSize tamanho = imagem.size().scaled(area.size(), Qt::KeepAspectRatio);
        pintor.drawImage(QRect(area.topLeft(), tamanho), imagem);
    }
    return pintor.end();
}

// Enough for print; the printer's own resolution would take hundreds of
// megabytes per page.
constexpr qreal DpiMaximoPdf = 300;

bool imprimirPdf(const QString &caminho)
{
    QPdfDocument documento;
    if (documento.load(caminho) != QPdfDocument::Error::None)
        return false;
    return imprimirPaginas(documento.pageCount(), [&documento](int i, const QSize &area) {
        const QSizeF pontos = documento.pagePointSize(i);
        const QSize tamanho = pontos.toSize().scaled(area, Qt::KeepAspectRatio);
        // Points are 1/72 inch, so a page 595 points wide is capped at about 2479 pixels;
        // imprimirPaginas then enlarges the image to the area.
        const QSize limite = (pontos * (DpiMaximoPdf / 72)).toSize();
        return documento.render(i, tamanho.width() > limite.width() ? limite : tamanho);
    });
}

bool imprimirImagem(const QString &caminho)
{
    const QImage imagem(caminho);
    if (imagem.isNull())
        return false;
    return imprimirPaginas(1, [&imagem](int, const QSize &) { return imagem; });
}

bool imprimirTexto(const QString &caminho)
{
    QFile arquivo(caminho);
    if (QPrinterInfo::defaultPrinter().isNull() || !arquivo.open(QIODevice::ReadOnly))
        return false;
    QTextDocument documento;
    documento.setPlainText(decodeUtf8OrWindows1252(arquivo.readAll()));
    QPrinter impressora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    documento.print(&impressora);
    return true;
}

bool imprimirPeloLibreOffice(const QString &caminho)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return false;
    // Blocks until soffice ends. A failed start or a crash gives a negative code and so counts as
    // false too.
    return QProcess::execute(soffice, {QStringLiteral("--headless"), QStringLiteral("-p"), caminho}) == 0;
}

} // namespace

bool ImprimirArquivoPadrao(const QString &caminho)
{
    // Lower case makes "JPG" and "jpg" equal; a name without a suffix falls through to
    // LibreOffice.
    const QString tipo = QFileInfo(caminho).suffix().toLower();
    if (tipo == QStringLiteral("pdf"))
        return imprimirPdf(caminho);
    if (tipo == QStringLiteral("jpg") || tipo == QStringLiteral("jpeg") || tipo == QStringLiteral("png")
        || tipo == QStringLiteral("bmp"))
        return imprimirImagem(caminho);
    if (tipo == QStringLiteral("xml") || tipo == QStringLiteral("txt"))
        return imprimirTexto(caminho);
    return imprimirPeloLibreOffice(caminho);
}
