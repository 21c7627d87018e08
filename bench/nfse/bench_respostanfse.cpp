// The readers of what a municipality sends, on replies built to be as deep as
// a hostile or broken server could make them, each against a bare
// QXmlStreamReader pass over the same bytes in the same run ("nfse-resposta/bare",
// target at most 3× each): the reply reader on 1.4 MB nested 200 000 deep,
// the reply view on 350 KB nested 50 000 deep. Both stop at their depth limit.
#include "nfse/RespostaXml.h"
#include "nfse/provedor/RespostaAbrasf.h"

#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace benchrespostanfse {

QByteArray Aninhado(int profundidade)
{
    return QByteArray("<a>").repeated(profundidade) + QByteArray("</a>").repeated(profundidade);
}

const QByteArray &RespostaFunda()
{
    static const QByteArray r = Aninhado(200000);
    return r;
}

const QString &VistaFunda()
{
    static const QString v = QString::fromLatin1(Aninhado(50000));
    return v;
}

void BareResposta(benchmark::State &state)
{
    for (auto _ : state) {
        QXmlStreamReader x(RespostaFunda());
        qint64 elementos = 0;
        while (!x.atEnd())
            elementos += x.readNext() == QXmlStreamReader::StartElement;
        benchmark::DoNotOptimize(elementos);
    }
}

void LeituraResposta(benchmark::State &state)
{
    for (auto _ : state) {
        // Refused past its depth limit, with the reason.
        const RespostaAbrasf r = LerRespostaAbrasf(RespostaFunda(), QStringLiteral("funda.xml"));
        if (r.lida())
            state.SkipWithError("uma resposta funda demais foi aceita");
        benchmark::DoNotOptimize(r.ilegivel.size());
    }
}

void BareVista(benchmark::State &state)
{
    for (auto _ : state) {
        QXmlStreamReader x(VistaFunda());
        qint64 elementos = 0;
        while (!x.atEnd())
            elementos += x.readNext() == QXmlStreamReader::StartElement;
        benchmark::DoNotOptimize(elementos);
    }
}

void VistaResposta(benchmark::State &state)
{
    for (auto _ : state) {
        const QString vista = XmlIndentado(VistaFunda());
        benchmark::DoNotOptimize(vista.size());
    }
}

BENCHMARK(BareResposta)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(LeituraResposta)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BareVista)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(VistaResposta)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace benchrespostanfse
