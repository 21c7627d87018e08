// The readers of what a municipality sends, on replies built to be as deep as
// a hostile or broken server could make them, each against a bare
// QXmlStreamReader pass over the same bytes in the same run (target at most
// 3× each): the reply reader on 1.4 MB nested 200 000 deep ("nfse-resposta"),
// on a prefix declared again at each of 9 990 levels above a note, on 9 990
// distinct prefixes above a note (refused) and on 5 000 levels of ten
// declarations ("nfse-prefixos-*"); the reply view on 350 KB nested 50 000
// deep and on 198 levels holding ~262 000 leaves just under its size limit
// ("nfse-resposta-vista", "nfse-vista-larga"); the "Comunicação" pages filled
// with a reply 140 000 deep, inline and escaped, the shown page laid out and
// painted ("nfse-comunicacao-*").
#include "../ModuloBenchmark.h"
#include "common/data/UDMSearch.h"
#include "nfse/EnvioNFSe.h"
#include "nfse/RespostaXml.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/provedor/RespostaAbrasf.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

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

// A bare QXmlStreamReader pass over `texto`, the measure of each case below.
template<typename Texto>
void PassagemNua(benchmark::State &state, const Texto &texto)
{
    for (auto _ : state) {
        QXmlStreamReader x(texto);
        qint64 elementos = 0;
        while (!x.atEnd())
            elementos += x.readNext() == QXmlStreamReader::StartElement;
        benchmark::DoNotOptimize(elementos);
    }
}

// `niveis` elements, each with the declarations `declaracoes(i)`, around `fundo`.
QByteArray Declarado(int niveis, const std::function<QByteArray(int)> &declaracoes, const QByteArray &fundo)
{
    QByteArray x;
    for (int i = 0; i < niveis; ++i)
        x += "<n" + declaracoes(i) + ">";
    x += fundo;
    for (int i = 0; i < niveis; ++i)
        x += "</n>";
    return x;
}

const QByteArray NotaNoFundo = "<CompNfse><Nfse><InfNfse><Numero>91</Numero></InfNfse></Nfse></CompNfse>";

const QByteArray &PrefixoRepetido()
{
    static const QByteArray r = Declarado(9990, [](int) { return QByteArray(" xmlns:p=\"urn:velquora:prefixo:repetido\""); }, NotaNoFundo);
    return r;
}

const QByteArray &PrefixosDistintos()
{
    static const QByteArray r = Declarado(9990, [](int i) { return " xmlns:p" + QByteArray::number(i) + "=\"urn:p\""; }, NotaNoFundo);
    return r;
}

const QByteArray &DezPorNivel()
{
    static const QByteArray r = Declarado(
        5000,
        [](int i) {
            QByteArray d;
            for (int j = 0; j < 10; ++j)
                d += " xmlns:q" + QByteArray::number(j) + "=\"urn:q" + QByteArray::number(i) + "\"";
            return d;
        },
        "<Protocolo>7</Protocolo>");
    return r;
}

void Leitura(benchmark::State &state, const QByteArray &resposta, bool lida)
{
    for (auto _ : state) {
        const RespostaAbrasf r = LerRespostaAbrasf(resposta, QStringLiteral("prefixos.xml"));
        if (r.lida() != lida)
            state.SkipWithError(lida ? "a resposta não foi lida" : "a resposta foi aceita");
        benchmark::DoNotOptimize(r.notas.size());
    }
}

void BarePrefixoRepetido(benchmark::State &state) { PassagemNua(state, PrefixoRepetido()); }
void LeituraPrefixoRepetido(benchmark::State &state) { Leitura(state, PrefixoRepetido(), true); }
void BarePrefixosDistintos(benchmark::State &state) { PassagemNua(state, PrefixosDistintos()); }
void LeituraPrefixosDistintos(benchmark::State &state) { Leitura(state, PrefixosDistintos(), false); }
void BareDezPorNivel(benchmark::State &state) { PassagemNua(state, DezPorNivel()); }
void LeituraDezPorNivel(benchmark::State &state) { Leitura(state, DezPorNivel(), true); }

// 198 levels and as many leaves as keep it under the view's size limit.
const QString &VistaLarga()
{
    static const QString v = [] {
        const qsizetype folhas = (LimiteTamanhoIndentado - 198 * 7) / 4;
        return QString::fromLatin1(QByteArray("<a>").repeated(198) + QByteArray("<b/>").repeated(folhas) + QByteArray("</a>").repeated(198));
    }();
    return v;
}

void BareVistaLarga(benchmark::State &state) { PassagemNua(state, VistaLarga()); }

void VistaLargaIndentada(benchmark::State &state)
{
    for (auto _ : state) {
        const QString vista = XmlIndentado(VistaLarga());
        benchmark::DoNotOptimize(vista.size());
    }
}

// A reply 140 000 deep in one line, as the body or escaped in its carrier.
QByteArray Comunicacao(bool escapada)
{
    const QByteArray funda = QByteArray("<a>").repeated(140000) + QByteArray("</a>").repeated(140000);
    const QByteArray corpo = escapada ? QByteArray("<outputXML>") + QString::fromLatin1(funda).toHtmlEscaped().toLatin1() + "</outputXML>"
                                      : funda;
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo + "</soap:Body></soap:Envelope>";
}

const QByteArray &ComunicacaoEmLinha()
{
    static const QByteArray r = Comunicacao(false);
    return r;
}

const QByteArray &ComunicacaoEscapada()
{
    static const QByteArray r = Comunicacao(true);
    return r;
}

// The registry on the "Comunicação" tab, its "Respostas" page in front, filled
// with the reply at each pass.
DataModuloTeste *moduloComunicacao = nullptr;

void Paginas(benchmark::State &state, const QByteArray &resposta)
{
    TDMSearch busca{moduloComunicacao->dm};
    // The list's own search on this module is no part of the measure: what it says is let go.
    auto abertura = std::make_unique<DialogosGuardados>();
    TFrm_Cad_NFSE tela(nullptr, moduloComunicacao->dm, busca);
    tela.resize(1366, 728);
    tela.show();
    auto *paginas = qobject_cast<QTabWidget *>(tela.MemoRespostas->parentWidget()->parentWidget());
    tela.PageControl1->setCurrentWidget(paginas);
    paginas->setCurrentWidget(tela.MemoRespostas);
    QApplication::processEvents();
    abertura.reset();
    DialogosGuardados dialogos;
    ResultadoNFSe r;
    r.respostaBruta = resposta;
    for (auto _ : state) {
        MostrarComunicacaoNFSe(tela, r);
        // The shown page laid out and painted.
        benchmark::DoNotOptimize(tela.MemoRespostas->viewport()->grab().size());
    }
    dialogos.SeAvisou(state);
}

void BareComunicacaoEmLinha(benchmark::State &state) { PassagemNua(state, ComunicacaoEmLinha()); }
void ComunicacaoEmLinhaMostrada(benchmark::State &state) { Paginas(state, ComunicacaoEmLinha()); }
void BareComunicacaoEscapada(benchmark::State &state) { PassagemNua(state, ComunicacaoEscapada()); }
void ComunicacaoEscapadaMostrada(benchmark::State &state) { Paginas(state, ComunicacaoEscapada()); }

BENCHMARK(BarePrefixoRepetido)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(LeituraPrefixoRepetido)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BarePrefixosDistintos)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(LeituraPrefixosDistintos)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BareDezPorNivel)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(LeituraDezPorNivel)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BareVistaLarga)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(VistaLargaIndentada)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BareComunicacaoEmLinha)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ComunicacaoEmLinhaMostrada)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BareComunicacaoEscapada)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ComunicacaoEscapadaMostrada)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK(BareResposta)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(LeituraResposta)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BareVista)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(VistaResposta)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace benchrespostanfse
