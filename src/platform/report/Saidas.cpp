#include "platform/report/Saidas.h"

#include "platform/report/JanelaVisualizacao.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <malloc.h>
#include <mutex>

namespace rel {
namespace {

// Reports place bands from the paper's edge: the page carries no margins of
// its own.
QPageLayout semMargens(const Documento &documento)
{
    QPageLayout layout = documento.layout;
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    return layout;
}

bool pintarPaginas(const Documento &documento, QPagedPaintDevice &dispositivo, int resolucao, int de, int ate)
{
    ReutilizarBlocosGrandes();
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        return false;
    const qreal escala = resolucao / PixelsPorPolegada;
    pintor.scale(escala, escala);
    for (int i = de; i <= ate; ++i) {
        if (i > de)
            dispositivo.newPage();
        PintarPagina(pintor, documento, i);
    }
    return pintor.end();
}

} // namespace

// Qt's PDF engine compresses every page through two buffers of 10 MB that
// it allocates and frees again; with the allocator's default thresholds
// each page maps (or grows the heap by) them afresh and gives them back,
// page faults included, which took half the time of a long listing. Kept
// in the heap instead, they are reused page after page. A long listing's
// rows, bands and pages fare the same.
void ReutilizarBlocosGrandes()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
}

bool SalvarPdf(const Documento &documento, const QString &caminho)
{
    if (documento.paginas.isEmpty())
        return false;
    // Written to a temporary name and renamed when whole: a failed output
    // never leaves half a PDF where the last good one was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter escritor(&arquivo);
        escritor.setTitle(documento.titulo);
        escritor.setCreator(QStringLiteral("Velquora"));
        escritor.setPageLayout(semMargens(documento));
        if (!pintarPaginas(documento, escritor, escritor.resolution(), 0, int(documento.paginas.size()) - 1))
            return false;
    }
    return arquivo.commit();
}

void Imprimir(const Documento &documento, QPrinter &impressora)
{
    if (documento.paginas.isEmpty())
        return;
    const int ultima = int(documento.paginas.size()) - 1;
    const int de = impressora.fromPage() > 0 ? std::min(impressora.fromPage() - 1, ultima) : 0;
    const int ate = impressora.toPage() > 0 ? std::min(impressora.toPage() - 1, ultima) : ultima;
    impressora.setFullPage(true);
    pintarPaginas(documento, impressora, impressora.resolution(), de, ate);
}

bool ImprimirComDialogo(const Documento &documento, QWidget *pai)
{
    if (documento.paginas.isEmpty())
        return false;
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(documento.titulo);
    impressora.setFullPage(true);
    impressora.setPageLayout(semMargens(documento));
    QPrintDialog dialogo(&impressora, pai);
    dialogo.setMinMax(1, int(documento.paginas.size()));
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    Imprimir(documento, impressora);
    return true;
}

bool Visualizar(const Documento &documento, QWidget *pai)
{
    if (documento.paginas.isEmpty())
        return false;
    JanelaVisualizacao janela(documento, pai);
    janela.exec();
    return true;
}

} // namespace rel
