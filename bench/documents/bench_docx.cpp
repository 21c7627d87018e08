/*
 * Times the docx engine filling one template 200 times against plain string replacement of the
 * same values. CorpoModelo builds the body once; Zipar packs it into the template that the engine
 * opens, while the bare side starts from the string in memory. In each iteration the two sides run
 * one after the other between three clock readings, and both end by writing a deflated package.
 * The summed times become the counters, with the ratio as the figure to watch.
 */
#include "documents/docx/DocumentoDocx.h"
#include "documents/docx/PacoteZip.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <zip.h>

namespace bench_docx {

// With 200 copies this makes 30 000 replacements per iteration on each side.
constexpr int Marcadores = 150;
constexpr int Copias = 200;

// Leaves the body open: the blocks follow, then Secao, then the closing tags added where the
// document is put together.
const char *const Cabeca =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
const char *const Secao = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
const char *const Quebra = "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";

// The closing @ keeps one placeholder from matching inside another: without it @campo1 would also
// be found in @campo10 and @campo100.
std::string Marcador(int i)
{
    return "@campo" + std::to_string(i) + "@";
}

// Three pages of 50 paragraphs, each with one placeholder split over two
// runs as a word processor leaves it.
std::string CorpoModelo()
{
    std::string corpo;
    for (int i = 0; i < Marcadores; ++i) {
        // Breaks go before paragraphs 50 and 100 but not before 0, which would leave a blank first
        // page.
        if (i > 0 && i % 50 == 0)
            corpo += Quebra;
        const std::string m = Marcador(i);
        // The placeholder stands between two other runs, whose blanks next to it survive through
        // xml:space="preserve".
        corpo += "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Cláusula " + std::to_string(i)
                 + ": o locatário </w:t></w:r><w:r><w:t>" + m + "</w:t></w:r><w:r><w:t xml:space=\"preserve\"> declara "
                   "conhecer o imóvel e as condições deste contrato.</w:t></w:r></w:p>";
    }
    return corpo;
}

void Zipar(const QString &destino, const std::string &documento)
{
    static const std::string tipos =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    static const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // ZIP_EXCL makes zip_open fail on an existing file, and the bare side writes to the same name
    // in every iteration.
    QFile::remove(destino);
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_EXCL, &erro);
    // Deflated at the level the engine writes its parts.
    const auto adicionar = [z](const char *nome, const std::string &dados) {
        // libzip neither copies nor frees this buffer (last argument 0) and reads it only in
        // zip_close, so the strings must live until then. Two are static and the third belongs to
        // the caller.
        const zip_int64_t indice = zip_file_add(z, nome, zip_source_buffer(z, dados.data(), dados.size(), 0), 0);
        zip_set_file_compression(z, zip_uint64_t(indice), ZIP_CM_DEFLATE, docx::NivelDeflate);
    };
    adicionar("[Content_Types].xml", tipos);
    adicionar("_rels/.rels", rels);
    adicionar("word/document.xml", documento);
    // Compression and writing happen here, not in the calls that added the parts.
    zip_close(z);
}

// 200 copies of the template, 150 placeholders filled in each: the engine
// against a bare string replacement on the template's XML, joined and zipped.
void BM_DuzentasCopiasPreenchidas(benchmark::State &state)
{
    QTemporaryDir pasta;
    const QString modelo = pasta.filePath(QStringLiteral("modelo.docx"));
    const std::string corpo = CorpoModelo();
    Zipar(modelo, Cabeca + corpo + Secao + "</w:body></w:document>");
    std::vector<std::string> marcadores;
    for (int i = 0; i < Marcadores; ++i)
        marcadores.push_back(Marcador(i));

    double segundosDocx = 0;
    double segundosSimples = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        docx::DocumentoDocx documento;
        documento.Abrir(modelo);
        documento.GuardarModelo();
        for (int c = 0; c < Copias; ++c) {
            // The opened document serves as copy 0, so 200 copies take 199 calls.
            if (c > 0)
                documento.NovaCopia();
            for (int i = 0; i < Marcadores; ++i)
                documento.SubstituirTodos(QString::fromStdString(marcadores[size_t(i)]),
                                          QStringLiteral("VALOR %1 DA CÓPIA %2").arg(i).arg(c), docx::Escopo::CopiaAtual);
        }
        documento.Salvar(pasta.filePath(QStringLiteral("docx.docx")));
        const auto t1 = std::chrono::steady_clock::now();

        std::string corpoTodo;
        for (int c = 0; c < Copias; ++c) {
            std::string copia = corpo;
            for (int i = 0; i < Marcadores; ++i) {
                // Formatted inside the loop, as on the engine's side, so both pay for building the
                // values.
                const std::string valor = QStringLiteral("VALOR %1 DA CÓPIA %2").arg(i).arg(c).toStdString();
                // The search goes on after the inserted value, so that text is not scanned again
                // and a value holding its own placeholder couldn't loop forever.
                for (size_t p = copia.find(marcadores[size_t(i)]); p != std::string::npos;
                     p = copia.find(marcadores[size_t(i)], p + valor.size()))
                    copia.replace(p, marcadores[size_t(i)].size(), valor);
            }
            if (c > 0)
                corpoTodo += Quebra;
            corpoTodo += copia;
        }
        Zipar(pasta.filePath(QStringLiteral("simples.docx")), Cabeca + corpoTodo + Secao + "</w:body></w:document>");
        const auto t2 = std::chrono::steady_clock::now();
        segundosDocx += std::chrono::duration<double>(t1 - t0).count();
        segundosSimples += std::chrono::duration<double>(t2 - t1).count();
    }
    // A quotient of two sums needs no averaging, whereas the seconds below are divided by the
    // number of iterations.
    state.counters["docx/bare ratio"] = segundosDocx / segundosSimples;
    state.counters["docx s"] = benchmark::Counter(segundosDocx, benchmark::Counter::kAvgIterations);
    state.counters["bare s"] = benchmark::Counter(segundosSimples, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DuzentasCopiasPreenchidas)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace bench_docx
