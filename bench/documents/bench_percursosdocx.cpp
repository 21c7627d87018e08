/*
 * Measures the docx engine on templates built to be costly to walk. Builder functions return the
 * parts of a package as a map, Pacote adds the parts that bind them together, and Zipar writes the
 * result. Comparar takes one builder, runs its template through the engine and through
 * PassoSimples, and hands both times to Relatar. The later benchmarks differ: one compares the
 * engine with itself at two sizes, one makes copies in a child process to read its peak memory,
 * and one times the refusal of a package with too many entries.
 */
#include "documents/docx/DocumentoDocx.h"
#include "documents/docx/PacoteZip.h"

#include "../../tests/documents/PacotesForjados.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

// Templates small on disk whose walks were once quadratic in what they hold:
// each through the engine (open, one placeholder replaced, one copy, save)
// against a bare pass over the same XML in the same run.
namespace bench_percursosdocx {

const char *const NsW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
// Common start of the relationship types: Pacote appends the kind of part, such as styles, or
// officeDocument for the main part.
const std::string Rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string Secao = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";

// Wraps content in a root element that declares the w prefix, without which the parts would not be
// namespace-valid. Root and content go in unescaped, so they must already be valid XML.
std::string Xml(const char *raiz, const std::string &conteudo)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<") + raiz + " " + NsW + ">" + conteudo
           + "</" + raiz + ">";
}

// The word/ parts of a package, by name; the package's own parts are added.
using Partes = std::map<std::string, std::string>;

// Every part deflated at the level the engine writes its parts.
void Zipar(const QString &destino, const Partes &partes)
{
    // ZIP_EXCL refuses an existing file, and the bare pass writes to the same name in each
    // iteration.
    QFile::remove(destino);
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_EXCL, &erro);
    for (const auto &[nome, dados] : partes) {
        // libzip keeps only a pointer to the data until zip_close, so the map must stay unchanged
        // while this function runs.
        const zip_int64_t indice = zip_file_add(z, nome.c_str(), zip_source_buffer(z, dados.data(), dados.size(), 0), 0);
        zip_set_file_compression(z, zip_uint64_t(indice), ZIP_CM_DEFLATE, docx::NivelDeflate);
    }
    zip_close(z);
}

// Builds a complete package from a body and the extra parts it needs. Each extra part is listed
// twice, in the content types and in the document's relationships, and both lists are closed only
// after the loop.
Partes Pacote(const std::string &corpo, const Partes &outras)
{
    // Kinds of the extra parts by file name. at() below throws for a name not listed, so a builder
    // that uses a new part needs an entry here.
    static const std::map<std::string, std::string> tipos = {
        {"numbering.xml", "numbering"}, {"styles.xml", "styles"}, {"footnotes.xml", "footnotes"}};
    std::string ct = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
                     "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
                     "PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                     "wordprocessingml.document.main+xml\"/>";
    std::string rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                       "package/2006/relationships\">";
    Partes partes;
    int n = 0;
    for (const auto &[nome, dados] : outras) {
        const std::string tipo = tipos.at(nome);
        partes["word/" + nome] = dados;
        ct += "<Override PartName=\"/word/" + nome + "\" ContentType=\"application/vnd.openxmlformats-officedocument."
              "wordprocessingml." + tipo + "+xml\"/>";
        // Ids follow the map's alphabetical order: for the chain of styles, numbering.xml gets
        // rId1 and styles.xml rId2. The rId1 in _rels/.rels doesn't clash, since ids need to be
        // unique only within one relationships part.
        rels += "<Relationship Id=\"rId" + std::to_string(++n) + "\" Type=\"" + Rel + tipo + "\" Target=\"" + nome + "\"/>";
    }
    partes["[Content_Types].xml"] = ct + "</Types>";
    partes["_rels/.rels"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                            "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + Rel
                            + "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    partes["word/_rels/document.xml.rels"] = rels + "</Relationships>";
    // The section properties are the last child of the body, which PassoSimples relies on when it
    // appends the second copy.
    partes["word/document.xml"] = Xml("w:document", "<w:body>" + corpo + Secao + "</w:body>");
    return partes;
}

// The properties come before the runs, as the format requires of w:pPr. Both arguments are XML,
// not plain text.
std::string Paragrafo(const std::string &propriedades, const std::string &runs)
{
    return "<w:p><w:pPr>" + propriedades + "</w:pPr>" + runs + "</w:p>";
}

// The text is inserted without escaping, so it must hold no ampersand or less-than sign. The
// preserve attribute keeps blanks at its ends.
std::string Run(const std::string &texto)
{
    return "<w:r><w:t xml:space=\"preserve\">" + texto + "</w:t></w:r>";
}

// The value is 7 characters longer than the placeholder (13 against 6), so each replacement makes
// its text grow.
const std::string Marcador = "@nome@";
const std::string Valor = "Fulano de Tal";

// Lists are numbered from 1 to listas and all share definition 0, so the part grows by one short
// element per list.
std::string Numeracao(int listas)
{
    std::string xml = "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
                      "w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>";
    for (int i = 1; i <= listas; ++i)
        xml += "<w:num w:numId=\"" + std::to_string(i) + "\"><w:abstractNumId w:val=\"0\"/></w:num>";
    return Xml("w:numbering", xml);
}

// 20 000 styles each based on the next, the last numbered, and 200
// paragraphs of styles along the chain.
Partes CadeiaDeEstilos()
{
    constexpr int Estilos = 20000;
    std::string estilos;
    // Style E0 reaches the numbering only through 19 999 steps, since the last style alone carries
    // it and has no base.
    for (int i = 0; i < Estilos; ++i) {
        estilos += "<w:style w:type=\"paragraph\" w:styleId=\"E" + std::to_string(i) + "\">";
        if (i + 1 < Estilos)
            estilos += "<w:basedOn w:val=\"E" + std::to_string(i + 1) + "\"/>";
        else
            estilos += "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr></w:pPr>";
        estilos += "</w:style>";
    }
    std::string corpo;
    // The step of 97 spreads the paragraphs from E0 to E19303, still inside the chain. Following
    // the chain afresh for each of them would take about two million steps.
    for (int i = 0; i < 200; ++i)
        corpo += Paragrafo("<w:pStyle w:val=\"E" + std::to_string(i * 97) + "\"/>", Run("Item " + Marcador));
    return Pacote(corpo, {{"styles.xml", Xml("w:styles", estilos)}, {"numbering.xml", Numeracao(1)}});
}

// All 200 000 placeholders stand back to back in a single text node of 1.2 MB. Moving the rest of
// the text at each replacement would make the work grow with the square of their number.
Partes MarcadorRepetido()
{
    std::string texto;
    for (int i = 0; i < 200000; ++i)
        texto += Marcador;
    return Pacote("<w:p>" + Run(texto) + "</w:p>", {});
}

// Each paragraph belongs to a list of its own. The count given to Numeracao must match the loop,
// so that each numId used is also defined.
Partes VinteMilListas()
{
    std::string corpo;
    for (int i = 1; i <= 20000; ++i)
        corpo += Paragrafo("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(i) + "\"/></w:numPr>",
                           Run("Item " + Marcador));
    return Pacote(corpo, {{"numbering.xml", Numeracao(20000)}});
}

// 20 000 paragraphs refer to the same footnote, so looking it up, or handling it anew, at each
// reference costs 20 000 times over.
Partes VinteMilNotas()
{
    std::string corpo;
    for (int i = 0; i < 20000; ++i)
        corpo += "<w:p><w:r><w:t>" + Marcador + "</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>";
    // Notes -1 and 0 are the separators; note 1 is the one the body refers to.
    const std::string notas = "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
                              "<w:footnote w:id=\"0\"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>"
                              "<w:footnote w:id=\"1\"><w:p><w:r><w:t>Conforme a lei.</w:t></w:r></w:p></w:footnote>";
    return Pacote(corpo, {{"footnotes.xml", Xml("w:footnotes", notas)}});
}

// The bare pass: every XML part loaded, each node visited once, the
// placeholder replaced in each text in one pass, the body appended once more,
// every part written.
void PassoSimples(const Partes &partes, const QString &destino)
{
    // Holds the written parts until Zipar returns, because libzip reads them only when it closes
    // the package.
    Partes saida;
    for (const auto &[nome, dados] : partes) {
        pugi::xml_document xml;
        // parse_default drops text nodes made only of whitespace and the XML declaration; the two
        // extra flags keep them.
        xml.load_buffer(dados.data(), dados.size(), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration);
        struct Passo : pugi::xml_tree_walker
        {
            bool for_each(pugi::xml_node &no) override
            {
                // Returning true lets the traversal go on; false would end it for the whole
                // document.
                if (no.type() != pugi::node_pcdata)
                    return true;
                const char *texto = no.value();
                // Most of the text in some parts holds no placeholder; such a node is left alone
                // and not rebuilt.
                if (!std::strstr(texto, Marcador.c_str()))
                    return true;
                std::string novo;
                // One pass from left to right builds the new text, so the cost stays in proportion
                // to its length however many placeholders it has. strncmp stops at the terminator,
                // so a placeholder cut short at the end is not read past.
                for (const char *p = texto; *p;) {
                    if (std::strncmp(p, Marcador.c_str(), Marcador.size()) == 0) {
                        novo += Valor;
                        p += Marcador.size();
                    } else {
                        novo += *p++;
                    }
                }
                no.set_value(novo.c_str());
                return true;
            }
        } passo;
        xml.traverse(passo);
        if (nome == "word/document.xml") {
            pugi::xml_node corpo = xml.child("w:document").child("w:body");
            const pugi::xml_node secao = corpo.last_child();
            // Taken before any copying, since the copies go between this block and the section.
            // Without a fixed end the loop would run into its own copies and never finish.
            const pugi::xml_node ultimo = secao.previous_sibling();
            for (pugi::xml_node bloco = corpo.first_child();; bloco = bloco.next_sibling()) {
                corpo.insert_copy_before(bloco, secao);
                // Tested after the insertion, so the last block is copied too: A B S becomes A B A
                // B S. The body needs at least one block before the section, which each builder
                // gives it.
                if (bloco == ultimo)
                    break;
            }
        }
        struct Escritor : pugi::xml_writer
        {
            std::string bytes;
            // pugixml may hand over the output in several chunks, hence append and not assignment.
            void write(const void *d, size_t n) override { bytes.append(static_cast<const char *>(d), n); }
        } escritor;
        // Raw format adds no indentation or line breaks, which would otherwise put new whitespace
        // into the document.
        xml.save(escritor, "", pugi::format_raw, pugi::encoding_utf8);
        saida[nome] = std::move(escritor.bytes);
    }
    Zipar(destino, saida);
}

void Relatar(benchmark::State &state, double docx, double simples)
{
    // Both sums cover the same iterations, so their quotient stands as it is, while the seconds
    // are averaged per iteration.
    state.counters["docx/bare ratio"] = docx / simples;
    state.counters["docx s"] = benchmark::Counter(docx, benchmark::Counter::kAvgIterations);
    state.counters["bare s"] = benchmark::Counter(simples, benchmark::Counter::kAvgIterations);
}

// The builder is passed as a function and called once before the loop, so making the template is
// in neither time. The benchmark's own time covers both sides together; the comparison is in the
// counters.
void Comparar(benchmark::State &state, Partes (*modelo)())
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("modelo.docx"));
    const Partes partes = modelo();
    Zipar(arquivo, partes);
    double docx = 0;
    double simples = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        docx::DocumentoDocx documento;
        documento.Abrir(arquivo);
        documento.GuardarModelo();
        // The replacement comes before the copy is added, and nothing is replaced afterwards.
        documento.SubstituirTodos(QString::fromStdString(Marcador), QString::fromStdString(Valor));
        documento.NovaCopia();
        documento.Salvar(pasta.filePath(QStringLiteral("docx.docx")));
        const auto t1 = std::chrono::steady_clock::now();
        // The bare pass reads the package's parts as the engine does.
        Partes lidas;
        // Opened after t1, so unpacking counts in the bare time just as opening the file counts in
        // the engine's.
        zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, nullptr);
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(z, zip_uint64_t(i), 0, &st);
            // st.size is the size after unpacking, so the buffer takes the whole part in a single
            // read.
            std::string dados(st.size, '\0');
            zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
            zip_fread(f, dados.data(), st.size);
            zip_fclose(f);
            lidas[st.name] = std::move(dados);
        }
        // Closes the archive without writing, as nothing in it was changed.
        zip_discard(z);
        PassoSimples(lidas, pasta.filePath(QStringLiteral("simples.docx")));
        const auto t2 = std::chrono::steady_clock::now();
        docx += std::chrono::duration<double>(t1 - t0).count();
        simples += std::chrono::duration<double>(t2 - t1).count();
    }
    Relatar(state, docx, simples);
}

// The second argument is only the label in the report; the third is the builder given to Comparar.
BENCHMARK_CAPTURE(Comparar, CadeiaDeVinteMilEstilos, CadeiaDeEstilos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Comparar, MarcadorDuzentasMilVezesNumTexto, MarcadorRepetido)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Comparar, VinteMilListas, VinteMilListas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Comparar, VinteMilReferenciasANotas, VinteMilNotas)->Unit(benchmark::kMillisecond)->Iterations(3);

// A value of one paragraph per ten runs put where a paragraph of `runs` runs
// starts: what follows the placeholder is moved once, so four times the runs
// take four times as long. Reports the quotient of 8 000 runs' time over
// 2 000's (linear: 4).
void ValorDeMuitosParagrafos(benchmark::State &state)
{
    QTemporaryDir pasta;
    // Builds and opens a document of the given size, then times the replacement alone. The result
    // is computed before the document is destroyed, so its destruction isn't counted either.
    const auto tempo = [&](int runs) {
        std::string corpo = "<w:p>" + Run(Marcador);
        for (int i = 0; i < runs; ++i)
            corpo += Run(std::to_string(i));
        corpo += "</w:p>";
        const QString arquivo = pasta.filePath(QStringLiteral("runs%1.docx").arg(runs));
        Zipar(arquivo, Pacote(corpo, {}));
        QString valor;
        // The value grows with the paragraph: 200 lines for 2 000 runs, 800 for 8 000. Moving the
        // following runs once per line would therefore cost sixteen times as much at the larger
        // size, not four.
        for (int i = 0; i < runs / 10; ++i)
            valor += QStringLiteral("linha %1\r").arg(i);
        docx::DocumentoDocx documento;
        documento.Abrir(arquivo);
        const auto t0 = std::chrono::steady_clock::now();
        documento.SubstituirTodos(QString::fromStdString(Marcador), valor);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double curto = 0;
    double longo = 0;
    for (auto _ : state) {
        curto += tempo(2000);
        longo += tempo(8000);
    }
    // Dividing the sums of all iterations evens out the noise of single runs.
    state.counters["8000/2000 ratio"] = longo / curto;
    state.counters["2000 runs s"] = benchmark::Counter(curto, benchmark::Counter::kAvgIterations);
    state.counters["8000 runs s"] = benchmark::Counter(longo, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ValorDeMuitosParagrafos)->Unit(benchmark::kMillisecond)->Iterations(5);

// 100 references to one footnote of 8,8 MB.
Partes NotaCemVezes()
{
    std::string corpo;
    for (int i = 0; i < 100; ++i)
        corpo += "<w:p>" + Run("Cláusula " + std::to_string(i) + " " + Marcador) + "<w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>";
    // 9 011 200 times the same letter, which deflates to a small part on disk. A copy of the note
    // for each of the 100 references would come to about 900 MB.
    const std::string notas = "<w:footnote w:id=\"1\"><w:p>" + Run(std::string(8800 * 1024, 'n')) + "</w:p></w:footnote>";
    return Pacote(corpo, {{"footnotes.xml", Xml("w:footnotes", notas)}});
}

// One list definition of 20 000 levels, 200 lists of it, a paragraph in each.
Partes ListaDeVinteMilNiveis()
{
    std::string numeracao = "<w:abstractNum w:abstractNumId=\"0\">";
    // The levels are empty, as their number is what weighs. Repeating the definition for each of
    // the 200 lists would give four million levels.
    for (int i = 0; i < 20000; ++i)
        numeracao += "<w:lvl w:ilvl=\"" + std::to_string(i) + "\"/>";
    numeracao += "</w:abstractNum>";
    std::string corpo;
    for (int i = 1; i <= 200; ++i) {
        numeracao += "<w:num w:numId=\"" + std::to_string(i) + "\"><w:abstractNumId w:val=\"0\"/></w:num>";
        corpo += Paragrafo("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(i) + "\"/></w:numPr>", Run("Item"));
    }
    return Pacote(corpo, {{"numbering.xml", Xml("w:numbering", numeracao)}});
}

// A run of `copias` records over a template that once multiplied its notes
// or lists, in a process of its own: generated, or refused before the first
// copy. Reports whether it was refused, the process's peak memory and the
// file written.
void CopiasEmProcessoProprio(benchmark::State &state, Partes (*modelo)(), int copias)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("modelo.docx"));
    const QString saida = pasta.filePath(QStringLiteral("saida.docx"));
    Zipar(arquivo, modelo());
    for (auto _ : state) {
        // Without this, a refused run could report the size of a file left by an earlier
        // iteration.
        QFile::remove(saida);
        // The child gets its own memory figures, so the peaks of benchmarks run earlier in this
        // process don't hide its peak.
        const pid_t filho = fork();
        if (filho == 0) {
            int codigo = 0;
            try {
                docx::DocumentoDocx documento;
                documento.Abrir(arquivo);
                // Asked with the total number of copies before any is made, so a refusal costs no
                // more than opening the template.
                documento.ConferirCopias(copias);
                documento.GuardarModelo();
                // Starts at 1 because the opened document is the first copy: 4 copies take three
                // calls.
                for (int i = 1; i < copias; ++i)
                    documento.NovaCopia();
                documento.Salvar(saida);
            } catch (const docx::ErroDocumento &) {
                // Code 2 tells the parent that the engine refused; 0 means the file was generated.
                codigo = 2;
            }
            // Ends the child at once. Going on would run the benchmark loop a second time and let
            // the child delete the temporary folder the parent still uses; exit() would flush
            // output buffers inherited from the parent.
            _exit(codigo);
        }
        int situacao = 0;
        rusage uso{};
        // Waits for this child and returns its resource usage in the same call.
        wait4(filho, &situacao, 0, &uso);
        state.counters["refused"] = WIFEXITED(situacao) && WEXITSTATUS(situacao) == 2;
        // Linux gives ru_maxrss in kilobytes, so dividing by 1024 yields megabytes.
        state.counters["peak MB"] = double(uso.ru_maxrss) / 1024;
        // The size of a file that doesn't exist is 0, so a refused run shows 0 MB here.
        state.counters["output MB"] = double(QFileInfo(saida).size()) / (1 << 20);
    }
}
BENCHMARK_CAPTURE(CopiasEmProcessoProprio, NotaCemVezes4, NotaCemVezes, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(CopiasEmProcessoProprio, NotaCemVezes20, NotaCemVezes, 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(CopiasEmProcessoProprio, ListaDeVinteMilNiveis4, ListaDeVinteMilNiveis, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(CopiasEmProcessoProprio, ListaDeVinteMilNiveis20, ListaDeVinteMilNiveis, 20)->Unit(benchmark::kMillisecond)->Iterations(1);

// A package of a million empty stored entries with its directory, ended as a
// zip tool ends it or forged to be read as 5 entries: refused from its end
// records, against reading the file's bytes.
void RecusaDeUmMilhaoDeEntradas(benchmark::State &state, pacotes_forjados::Final final)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("milhao.docx"));
    // Written once, outside both times. On failure the error is set before the loop, which then
    // doesn't run.
    if (!pacotes_forjados::GravarPacote(arquivo, 1000010, final))
        state.SkipWithError("o pacote não pôde ser gravado");
    double docx = 0;
    double simples = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Refusal is the expected outcome, so the exception is swallowed and an opening that
        // succeeds marks the run as failed. The time includes throwing the exception and
        // destroying the document.
        try {
            docx::DocumentoDocx documento;
            documento.Abrir(arquivo);
            state.SkipWithError("o pacote de um milhão de entradas abriu");
        } catch (const docx::ErroDocumento &) {
        }
        const auto t1 = std::chrono::steady_clock::now();
        QFile leitura(arquivo);
        leitura.open(QIODevice::ReadOnly);
        // Keeps the compiler from dropping the read, whose result is not used otherwise.
        benchmark::DoNotOptimize(leitura.readAll().size());
        const auto t2 = std::chrono::steady_clock::now();
        docx += std::chrono::duration<double>(t1 - t0).count();
        simples += std::chrono::duration<double>(t2 - t1).count();
    }
    Relatar(state, docx, simples);
}
BENCHMARK_CAPTURE(RecusaDeUmMilhaoDeEntradas, Zip64, pacotes_forjados::Final::Zip64)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RecusaDeUmMilhaoDeEntradas, ContagemDe5AoLadoDoZip64, pacotes_forjados::Final::Zip64ComContagemPequena)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(RecusaDeUmMilhaoDeEntradas, RegistroFalsoNoComentario, pacotes_forjados::Final::FinalFalsoNoComentario)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace bench_percursosdocx
