/*
 * Turns pictures by a quarter with one shared pixel loop; the two public functions differ only in
 * the target position they hand it.
 */
#include "properties/photos/RotacaoImagem.h"

namespace {

template<typename Destino>
QImage Rotacionar(const QImage &origem, Destino destino)
{
    // The loop reads and writes whole QRgb values, which needs 32 bits per pixel.
    const QImage fonte = origem.convertToFormat(QImage::Format_ARGB32);
    const int w = fonte.width();
    const int h = fonte.height();
    QImage r(h, w, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const auto *linha = reinterpret_cast<const QRgb *>(fonte.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QPoint p = destino(x, y, w, h);
            reinterpret_cast<QRgb *>(r.scanLine(p.y()))[p.x()] = linha[x];
        }
    }
    return r;
}

} // namespace

QImage RotacionarAntiHorario(const QImage &origem)
{
    // In a 3 x 2 picture the top right pixel (2, 0) lands at (0, 0).
    return Rotacionar(origem, [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); });
}

QImage RotacionarHorario(const QImage &origem)
{
    return Rotacionar(origem, [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); });
}
