/*
 * Creates the read-only viewer widget for a document, choosing it by the given type and not by the
 * file's name or content. The comparison is exact, so "pdf" in lower case ends in the plain text
 * branch.
 */
#include "common/forms/VisorDocumento.h"

#include <QFile>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>

QWidget *CriarVisorDocumento(const QString &arquivo, const QString &tipo, QWidget *pai)
{
    if (tipo == QLatin1String("PDF")) {
        // Owned beside the view, never by it: the view must not outlive
        // its document's destruction inside its own.
        auto *documento = new QPdfDocument(pai);
        auto *visor = new QPdfView(pai);
        visor->setObjectName(QStringLiteral("visorPdf"));
        documento->load(arquivo);
        visor->setPageMode(QPdfView::PageMode::MultiPage);
        visor->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        visor->setDocument(documento);
        return visor;
    }
    if (tipo == QLatin1String("JPG")) {
        auto *imagem = new QLabel;
        imagem->setObjectName(QStringLiteral("visorImagem"));
        imagem->setAlignment(Qt::AlignCenter);
        // An unreadable picture gives a null pixmap and an empty label. The pixmap is set before
        // the label enters the scroll area, which takes its size from it and becomes its owner.
        imagem->setPixmap(QPixmap(arquivo));
        auto *rolagem = new QScrollArea(pai);
        rolagem->setAlignment(Qt::AlignCenter);
        rolagem->setWidget(imagem);
        return rolagem;
    }
    QFile texto(arquivo);
    texto.open(QIODevice::ReadOnly);
    auto *visor = new QPlainTextEdit(pai);
    visor->setObjectName(QStringLiteral("visorTexto"));
    visor->setReadOnly(true);
    // Bytes are decoded as UTF-8; a file that could not be opened yields an empty view.
    visor->setPlainText(QString::fromUtf8(texto.readAll()));
    return visor;
}
