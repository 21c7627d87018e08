// The watermark job ("proporcional", mark at the bottom right) over 20
// camera-sized JPEGs of 3000 x 2000, against a bare QImage load, scale and
// save of the same files. The closing line "marca/bare" gives the job's time
// as a multiple of the bare loop's.
#include "properties/photos/MarcaDAgua.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench_marcadagua {

constexpr int Fotos = 20;
constexpr int Largura = 1024;
constexpr int Altura = 768;

struct Arquivos
{
    QTemporaryDir dir;
    QStringList fotos;
    QString marca;
};

// Written once, before the first measured loop.
const Arquivos &arquivos()
{
    static const Arquivos a = [] {
        Arquivos r;
        QImage foto(3000, 2000, QImage::Format_RGB32);
        for (int i = 0; i < Fotos; ++i) {
            QPainter p(&foto);
            p.fillRect(foto.rect(), QColor::fromHsv(i * 17 % 360, 120, 200));
            p.setPen(Qt::black);
            for (int x = 0; x < foto.width(); x += 37)
                p.drawLine(x, 0, foto.width() - x, foto.height());
            p.end();
            r.fotos << r.dir.filePath(QStringLiteral("foto%1.jpg").arg(i));
            foto.save(r.fotos.last(), "jpg", 90);
        }
        QImage marca(200, 100, QImage::Format_ARGB32);
        marca.fill(QColor(255, 255, 255, 128));
        r.marca = r.dir.filePath(QStringLiteral("marca.png"));
        marca.save(r.marca);
        return r;
    }();
    return a;
}

void BareFotos(benchmark::State &state)
{
    const Arquivos &a = arquivos();
    const QString saida = a.dir.filePath(QStringLiteral("bare.jpg"));
    for (auto _ : state)
        for (const QString &f : a.fotos) {
            const QImage imagem = QImage(f).scaled(Largura, Altura, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            if (!imagem.save(saida, "jpg", 90))
                state.SkipWithError("not written");
        }
}

void MarcaDAguaFotos(benchmark::State &state)
{
    const Arquivos &a = arquivos();
    for (auto _ : state) {
        TMarcaDAgua job;
        job.AplicarMarca = true;
        job.Redimensionar = true;
        job.TipoRedimensionar = QStringLiteral("proporcional");
        job.Largura = Largura;
        job.Altura = Altura;
        job.CaminhoMarca = a.marca;
        job.PosicaoMarca = QStringLiteral("bot-direito");
        job.Destino = a.dir.filePath(QStringLiteral("marcada.jpg"));
        for (const QString &f : a.fotos) {
            job.Origem = f;
            if (!job.Processar())
                state.SkipWithError("not written");
        }
    }
}

BENCHMARK(BareFotos)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(MarcaDAguaFotos)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace bench_marcadagua
