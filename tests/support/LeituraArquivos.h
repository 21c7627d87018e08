#pragma once

#include "ImpressaoQt.h"

#include <QMap>
#include <QString>
#include <QStringList>

// What a person would read in the files a report writes, through the
// poppler and unzip command-line tools.
namespace leitura {

// The text of one page (from 1), or of the whole file (0), laid out as on
// the page.
QString TextoPdf(const QString &caminho, int pagina = 0);
int PaginasPdf(const QString &caminho);
// "841.89 x 595.28" for an A4 landscape page.
QString TamanhoPaginaPdf(const QString &caminho);
QString FontesPdf(const QString &caminho);
int ImagensPdf(const QString &caminho);
// The page's lines of text, trimmed, without the empty ones.
QStringList LinhasPdf(const QString &caminho, int pagina = 0);
// The words printed over one another, as "página 1: «Reservado» × «Até»"
// (pairs of word boxes of a page that cross by more than a point across and
// half a line down), and those that run past the page's edge. Empty when
// every word stands clear.
QStringList SobreposicoesPdf(const QString &caminho);

// The first sheet of an .xlsx file: each cell ("B3") with its shown text
// (shared strings resolved), and the cells that hold numbers.
struct Folha
{
    QMap<QString, QString> celulas;
    QStringList numericas;
    // The texts of one row, by column, empty cells skipped.
    QStringList linha(int numero) const;
    int linhas() const;
};
Folha LerPlanilha(const QString &caminho);

} // namespace leitura
