#include "documents/docx/DocumentoDocx.h"

#include "documents/docx/PacoteZip.h"
#include "documents/docx/PercursoXml.h"
#include "documents/docx/TextoParagrafos.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <pugixml.hpp>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <string_view>
#include <vector>

namespace docx {

ErroDocumento::ErroDocumento(const QString &mensagem)
    : std::runtime_error(mensagem.toStdString())
{
}

namespace documento_docx {

constexpr quint64 MB = quint64(1) << 20;
// What the engine inflates and parses: each XML part it reads, all of them
// together, and the package it reads whole.
constexpr quint64 LimiteParte = 64 * MB;
constexpr quint64 LimitePartes = 128 * MB;
constexpr quint64 LimitePacote = 256 * MB;
// Entries of the package. A part the engine writes is never larger than
// LimiteParte either, so that it reads back what it wrote.
constexpr quint64 LimiteEntradas = 10000;

// A count with the thousands point ("1.024").
QString Milhares(quint64 numero)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qulonglong(numero));
}

// Whole megabytes with the thousands point; a size over `limite` never reads
// as the limit itself.
QString Megabytes(quint64 bytes, quint64 limite = 0)
{
    quint64 megabytes = (bytes + MB / 2) / MB;
    if (limite && bytes > limite)
        megabytes = std::max(megabytes, limite / MB + 1);
    return Milhares(megabytes);
}

constexpr unsigned OpcoesLeitura =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi | pugi::parse_comments;

// A part of the package read as XML, written back only when changed.
struct ParteXml
{
    QString nome;
    // The part's bytes as read, where the parsed document keeps its texts.
    QByteArray fonte;
    pugi::xml_document xml;
    bool alterada = false;
};

// Written into pieces of a fixed size: a part of many megabytes is never
// copied to grow. Past `limite` bytes only the size is counted.
struct EscritorBytes : pugi::xml_writer
{
    static constexpr qsizetype Pedaco = qsizetype(1) << 20;
    PacoteZip::Pedacos pedacos;
    quint64 total = 0;
    quint64 limite = LimiteParte;
    void write(const void *dados, size_t tamanho) override
    {
        total += tamanho;
        if (total > limite) {
            pedacos.clear();
            return;
        }
        auto *origem = static_cast<const char *>(dados);
        while (tamanho > 0) {
            if (pedacos.empty() || pedacos.back().size() == Pedaco) {
                pedacos.emplace_back();
                pedacos.back().reserve(Pedaco);
            }
            QByteArray &atual = pedacos.back();
            const qsizetype parte = std::min(qsizetype(tamanho), Pedaco - atual.size());
            atual.append(origem, parte);
            origem += parte;
            tamanho -= size_t(parte);
        }
    }
};

// The part as pugixml's save writes it, less `omitido` (a node of our own at
// the document's top level that is never written); nothing but its size in
// `tamanho` once it passes LimiteParte.
PacoteZip::Pedacos Serializar(const pugi::xml_document &xml, pugi::xml_node omitido, quint64 &tamanho)
{
    EscritorBytes escritor;
    if (!omitido) {
        xml.save(escritor, "", pugi::format_raw, pugi::encoding_utf8);
        tamanho = escritor.total;
        return std::move(escritor.pedacos);
    }
    // save() adds a declaration when none stands before the first element.
    bool declaracao = false;
    for (pugi::xml_node no = xml.first_child(); no && no.type() != pugi::node_element; no = no.next_sibling())
        declaracao = declaracao || no.type() == pugi::node_declaration;
    if (!declaracao)
        escritor.write("<?xml version=\"1.0\"?>", std::strlen("<?xml version=\"1.0\"?>"));
    for (pugi::xml_node no : xml.children())
        if (no != omitido)
            no.print(escritor, "", pugi::format_raw, pugi::encoding_utf8);
    tamanho = escritor.total;
    return std::move(escritor.pedacos);
}

// The bytes `no` takes written.
quint64 TamanhoEscrito(pugi::xml_node no)
{
    struct Contador : pugi::xml_writer
    {
        quint64 total = 0;
        void write(const void *, size_t tamanho) override { total += tamanho; }
    } contador;
    no.print(contador, "", pugi::format_raw, pugi::encoding_utf8);
    return contador.total;
}

bool Carregar(pugi::xml_document &xml, const QByteArray &bytes)
{
    return xml.load_buffer(bytes.constData(), size_t(bytes.size()), OpcoesLeitura, pugi::encoding_utf8);
}

// Parsed where it was read, without a copy.
bool Carregar(ParteXml &parte, QByteArray bytes)
{
    parte.fonte = std::move(bytes);
    return parte.xml.load_buffer_inplace(parte.fonte.data(), size_t(parte.fonte.size()), OpcoesLeitura, pugi::encoding_utf8);
}

// The compound-file signature of the old binary Office formats, which also
// wrap an encrypted OOXML package.
bool ArquivoComposto(const QByteArray &bytes)
{
    static const QByteArray assinatura = QByteArray::fromHex("D0CF11E0A1B11AE1");
    return bytes.startsWith(assinatura);
}

bool PacoteCriptografado(const QByteArray &bytes)
{
    static const QByteArray nome = QByteArray::fromRawData(
        "E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return bytes.contains(nome);
}

bool TerminaEm(const pugi::char_t *texto, const char *fim)
{
    const QByteArray t(texto);
    return t.endsWith(fim);
}

// A relationship's target as a part name, relative to the folder of the part
// that owns it (empty for the package's own relationships).
QString ResolverAlvo(const QString &pasta, const QString &alvo)
{
    if (alvo.startsWith(u'/'))
        return alvo.mid(1);
    QStringList partes = pasta.isEmpty() ? QStringList() : pasta.split(u'/');
    for (const QString &p : alvo.split(u'/')) {
        if (p == u"..") {
            if (!partes.isEmpty())
                partes.removeLast();
        } else if (p != u"." && !p.isEmpty()) {
            partes << p;
        }
    }
    return partes.join(u'/');
}

QString PastaDaParte(const QString &parte)
{
    const qsizetype barra = parte.lastIndexOf(u'/');
    return barra < 0 ? QString() : parte.left(barra);
}

QString RelacoesDaParte(const QString &parte)
{
    const QString pasta = PastaDaParte(parte);
    const QString nome = parte.mid(pasta.isEmpty() ? 0 : pasta.size() + 1);
    return (pasta.isEmpty() ? QString() : pasta + u'/') + QStringLiteral("_rels/") + nome + QStringLiteral(".rels");
}

// The target of the first relationship in `rels` whose type ends with `tipo`.
QString AlvoDoTipo(const pugi::xml_document &rels, const QString &pasta, const char *tipo)
{
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship"))
        if (TerminaEm(r.attribute("Type").value(), tipo) && QByteArray(r.attribute("TargetMode").value()) != "External")
            return ResolverAlvo(pasta, QString::fromUtf8(r.attribute("Target").value()));
    return {};
}

int InteiroAtributo(pugi::xml_node no, const char *atributo)
{
    return no.attribute(atributo).as_int();
}

// Drops the word processor's paragraph ids (the first of each name) in one
// pass over the attributes; the element's w:id, if it has one.
pugi::xml_attribute RemoverIdsParagrafo(pugi::xml_node no)
{
    pugi::xml_attribute id;
    bool paraId = false;
    bool textId = false;
    for (pugi::xml_attribute a = no.first_attribute(); a;) {
        const pugi::xml_attribute seguinte = a.next_attribute();
        const char *nome = a.name();
        if (!paraId && std::strcmp(nome, "w14:paraId") == 0) {
            paraId = true;
            no.remove_attribute(a);
        } else if (!textId && std::strcmp(nome, "w14:textId") == 0) {
            textId = true;
            no.remove_attribute(a);
        } else if (!id && std::strcmp(nome, "w:id") == 0) {
            id = a;
        }
        a = seguinte;
    }
    return id;
}

// Runs that hold nothing but their properties once a comment mark went.
void RemoverSeVazia(pugi::xml_node run)
{
    for (pugi::xml_node c : run.children())
        if (c.type() == pugi::node_element && QByteArrayView(c.name()) != "w:rPr")
            return;
    run.parent().remove_child(run);
}

// A bookmark name as Word compares them, ASCII letters in lower case.
std::string NomeDobrado(std::string_view nome)
{
    std::string dobrado(nome);
    for (char &c : dobrado)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return dobrado;
}

// Where the bookmark a field instruction refers to stands in it: the
// argument of REF, PAGEREF and NOTEREF, the target of HYPERLINK's \l switch
// (quotes left out); nothing for any other field.
std::optional<std::pair<size_t, size_t>> MarcaDaInstrucao(std::string_view instrucao)
{
    size_t i = 0;
    // The next argument: quoted, or up to a blank.
    const auto argumento = [&]() -> std::optional<std::pair<size_t, size_t>> {
        while (i < instrucao.size() && (instrucao[i] == ' ' || instrucao[i] == '\t'))
            ++i;
        if (i >= instrucao.size())
            return std::nullopt;
        if (instrucao[i] == '"') {
            const size_t fim = instrucao.find('"', i + 1);
            const size_t inicio = i + 1;
            i = fim == std::string_view::npos ? instrucao.size() : fim + 1;
            return std::pair{inicio, (fim == std::string_view::npos ? instrucao.size() : fim) - inicio};
        }
        const size_t inicio = i;
        while (i < instrucao.size() && instrucao[i] != ' ' && instrucao[i] != '\t')
            ++i;
        return std::pair{inicio, i - inicio};
    };
    const auto tipo = argumento();
    if (!tipo)
        return std::nullopt;
    const std::string nome = NomeDobrado(instrucao.substr(tipo->first, tipo->second));
    if (nome == "ref" || nome == "pageref" || nome == "noteref")
        return argumento();
    if (nome != "hyperlink")
        return std::nullopt;
    while (const auto a = argumento())
        if (NomeDobrado(instrucao.substr(a->first, a->second)) == "\\l")
            return argumento();
    return std::nullopt;
}

} // namespace documento_docx

using namespace documento_docx;

// Every element below `raiz`, in document order: pugixml's own walk, which
// is iterative and reads its nodes directly.
template<class Funcao>
void ParaCadaElemento(pugi::xml_node raiz, Funcao &&funcao)
{
    struct Visita : pugi::xml_tree_walker
    {
        Funcao &funcao;
        explicit Visita(Funcao &f)
            : funcao(f)
        {
        }
        bool for_each(pugi::xml_node &no) override
        {
            if (no.type() == pugi::node_element)
                funcao(no);
            return true;
        }
    } visita(funcao);
    raiz.traverse(visita);
}

bool Nome(pugi::xml_node no, const char *nome)
{
    return std::strcmp(no.name(), nome) == 0;
}

// A paragraph of the replacement scope with all of its text, ASCII letters
// in lower case: a placeholder absent from it is absent from the paragraph.
struct ParagrafoIndexado
{
    pugi::xml_node no;
    std::string texto;
    // Changed since `texto` was taken: taken again before the next search.
    bool alterado = false;
};

std::string TextoDobrado(pugi::xml_node paragrafo)
{
    std::string texto;
    ParaCadaElemento(paragrafo, [&](pugi::xml_node no) {
        if (Nome(no, "w:t"))
            texto += no.text().get();
    });
    for (char &c : texto)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return texto;
}

namespace documento_docx {

// The numbering a style gives its paragraphs, with what its bases give.
struct NumeroHerdado
{
    bool temLista = false;
    QByteArray numId;
    QByteArray ilvl;
};

// What a style numbers on top of what its base numbers: the nearest list
// (even one turning numbering off) and the nearest level that has a value.
NumeroHerdado Combinar(pugi::xml_node estilo, const NumeroHerdado &daBase)
{
    const pugi::xml_node numPr = estilo.child("w:pPr").child("w:numPr");
    NumeroHerdado numero = daBase;
    if (const pugi::xml_node numId = numPr.child("w:numId")) {
        numero.temLista = true;
        numero.numId = numId.attribute("w:val").value();
    }
    if (const QByteArray ilvl = numPr.child("w:ilvl").attribute("w:val").value(); !ilvl.isEmpty())
        numero.ilvl = ilvl;
    return numero;
}

} // namespace documento_docx

struct DocumentoDocx::Dados
{
    QString arquivo;
    PacoteZip pacote;
    ParteXml principal;
    // Parts a copy may change; found through the main part's relationships.
    std::unique_ptr<ParteXml> numeracao;
    // Read only: the lists a paragraph style numbers.
    std::unique_ptr<ParteXml> estilos;
    std::unique_ptr<ParteXml> notasRodape;
    std::unique_ptr<ParteXml> notasFim;
    // The template's blocks, kept in the main part itself (after its document
    // element, never written) so that copies share their texts with it.
    pugi::xml_node modelo;
    bool modeloGuardado = false;
    pugi::xml_node inicioCopia;
    int copias = 1;
    // The main part's size as the package states it.
    quint64 tamanhoPrincipal = 0;
    // The parts a run writes, in the order of `tamanhos`: the main part,
    // numbering, footnotes, endnotes (null where the document has none).
    static constexpr size_t Escritas = 4;
    std::array<const ParteXml *, Escritas> escritas() const
    {
        return {&principal, numeracao.get(), notasRodape.get(), notasFim.get()};
    }
    // Each part's size as far as it is known: as the package stated it, and
    // what copies and values added since.
    std::array<quint64, Escritas> tamanhos{};
    // What one copy adds to each part: the main part's stated size; each
    // note the template references, once; for each list it numbers, a w:num
    // with an override per level of its definition. Kept once the template is.
    std::optional<std::array<quint64, Escritas>> acrescimoGuardado;
    std::array<quint64, Escritas> acrescimoPorCopia();
    // Throws when `total` copies in all would take a part past what the
    // engine reads back.
    void conferirCopias(int total);
    ErroDocumento copiasDemais(int total, size_t parte, quint64 tamanho) const;
    int proximoId = 0;
    unsigned proximoDesenho = 0;
    // The scope's paragraphs, built again after a copy or a paragraph split.
    std::vector<ParagrafoIndexado> indice;
    std::optional<Escopo> escopoIndexado;

    pugi::xml_node corpo() const { return principal.xml.child("w:document").child("w:body"); }
    // The body's last section properties, which every copy must precede.
    pugi::xml_node secaoFinal() const
    {
        pugi::xml_node ultimo = corpo().last_child();
        while (ultimo && ultimo.type() != pugi::node_element)
            ultimo = ultimo.previous_sibling();
        return ultimo && QByteArrayView(ultimo.name()) == "w:sectPr" ? ultimo : pugi::xml_node();
    }
    std::unique_ptr<ParteXml> lerParte(const QString &nome);
    void lerIdsIniciais();
    std::vector<pugi::xml_node> paragrafos(Escopo escopo) const;
    int substituir(const QString &marcador, const QString &valor, Escopo escopo, int limite);
    // Copy fixes, over one walk of each block copied: what the walk finds
    // for the lists and the notes, in document order.
    struct ColetaCopia
    {
        std::vector<pugi::xml_node> numeros;
        std::vector<pugi::xml_node> rodape;
        std::vector<pugi::xml_node> fim;
    };
    void renumerarIds(pugi::xml_node bloco, QHash<int, int> &ids, ColetaCopia &coleta);
    // The bookmarks of the copy being made, renamed, and what refers to them
    // in it: hyperlink anchors, simple fields and the code of each complex
    // field (its w:instrText, outside the fields nested in it). Renamed with
    // them once the whole copy is walked, as a reference may come before its
    // bookmark.
    struct MarcasDaCopia
    {
        std::unordered_map<std::string, std::string> nomes;
        std::vector<pugi::xml_node> vinculos;
        std::vector<pugi::xml_node> camposSimples;
        std::vector<std::vector<pugi::xml_node>> codigos;
        // The fields open where the walk is: their code, and whether the walk
        // is still in it.
        std::vector<std::pair<size_t, bool>> abertos;
    };
    MarcasDaCopia marcas;
    void renomearReferencias();
    void reiniciarListas(pugi::xml_node bloco, std::unordered_map<std::string, std::string> &listas,
                         std::vector<pugi::xml_node> &numeros);
    // The list and level a paragraph style numbers (through the styles it is
    // based on); nothing when it numbers none.
    struct ListaEstilo
    {
        QString numId;
        QString ilvl;
    };
    std::optional<ListaEstilo> listaDoEstilo(const QString &estilo);
    // Whether it numbered any paragraph.
    bool numerarPeloEstilo(pugi::xml_node bloco);
    QHash<QString, std::optional<ListaEstilo>> listasEstilos;
    // The styles part never changes: its styles by id (the first of each id,
    // as a search would find it) and what each style's chain of bases
    // numbers, resolved once.
    QHash<QByteArray, pugi::xml_node> estiloPorId;
    bool estilosIndexados = false;
    std::unordered_map<pugi::xml_node_struct *, NumeroHerdado> numerosHerdados;
    pugi::xml_node estiloBase(pugi::xml_node estilo) const;
    NumeroHerdado numeroHerdado(pugi::xml_node estilo);
    // The numbering of the copy being made: its lists and definitions by the
    // text of their id, viewed where the part keeps it (an id is never
    // changed once it is indexed), and the largest list id, kept as the copy
    // adds lists. Built anew for each copy.
    struct IndicePorId
    {
        bool pronto = false;
        std::unordered_map<std::string_view, pugi::xml_node> nos;
        std::unordered_map<std::string_view, pugi::xml_node> abstratos;
        int maior = 0;
        pugi::xml_node ultimo;
    };
    IndicePorId listasDaCopia;
    // The notes of the part by the text of their id, viewed where the part
    // keeps it (a note's id is never changed once it is indexed), and those
    // this copy added, numbered on from the largest id.
    struct NotasPorId
    {
        bool pronto = false;
        std::unordered_map<std::string_view, pugi::xml_node> nos;
        int maior = 0;
        int primeiraNova = 0;
        std::vector<pugi::xml_node> novas;
        // The copy each note referenced in this copy got: a note referenced
        // many times is copied once.
        std::unordered_map<pugi::xml_node_struct *, pugi::xml_node> copiadas;
        // A reference may also name an id this copy gave, as it was written.
        pugi::xml_node achar(const char *id) const
        {
            if (const auto achada = nos.find(std::string_view(id)); achada != nos.end())
                return achada->second;
            char *fim = nullptr;
            errno = 0;
            const long numero = std::strtol(id, &fim, 10);
            if (errno || fim == id || *fim || numero < primeiraNova || numero > maior
                || std::to_string(numero) != std::string_view(id))
                return {};
            return novas[size_t(numero - primeiraNova)];
        }
    };
    NotasPorId notasRodapeDaCopia;
    NotasPorId notasFimDaCopia;
    // Whether any style names a list: when none does, copies skip the search.
    std::optional<bool> estilosNumerados;
    bool haEstilosNumerados();
    void copiarNotas(const ColetaCopia &coleta);
};

std::unique_ptr<ParteXml> DocumentoDocx::Dados::lerParte(const QString &nome)
{
    if (nome.isEmpty() || !pacote.Contem(nome))
        return nullptr;
    auto parte = std::make_unique<ParteXml>();
    parte->nome = nome;
    if (!Carregar(*parte, pacote.Ler(nome)))
        throw ErroDocumento(QStringLiteral("O arquivo \"%1\" está danificado: a parte \"%2\" não pode ser lida.")
                                .arg(QFileInfo(arquivo).fileName(), nome));
    return parte;
}

void DocumentoDocx::Dados::lerIdsIniciais()
{
    struct Coletor : pugi::xml_tree_walker
    {
        int maiorId = 0;
        unsigned maiorDesenho = 0;
        bool for_each(pugi::xml_node &no) override
        {
            if (no.type() != pugi::node_element)
                return true;
            if (pugi::xml_attribute id = no.attribute("w:id"))
                maiorId = std::max(maiorId, id.as_int());
            const QByteArrayView nome(no.name());
            if (nome == "wp:docPr" || nome.endsWith(":cNvPr"))
                maiorDesenho = std::max(maiorDesenho, no.attribute("id").as_uint());
            if (nome == "w:id" && QByteArrayView(no.parent().name()) == "w:sdtPr")
                maiorId = std::max(maiorId, no.attribute("w:val").as_int());
            return true;
        }
    } coletor;
    principal.xml.traverse(coletor);
    proximoId = coletor.maiorId + 1;
    proximoDesenho = coletor.maiorDesenho + 1;
}

DocumentoDocx::DocumentoDocx()
    : d(std::make_unique<Dados>())
{
}

DocumentoDocx::~DocumentoDocx() = default;

QString DocumentoDocx::Arquivo() const
{
    return d->arquivo;
}

int DocumentoDocx::Copias() const
{
    return d->copias;
}

void DocumentoDocx::Abrir(const QString &arquivo)
{
    d = std::make_unique<Dados>();
    d->arquivo = arquivo;
    const QString nome = QFileInfo(arquivo).fileName();
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly))
        throw ErroDocumento(QStringLiteral("O arquivo \"%1\" não pode ser lido: %2").arg(nome, entrada.errorString()));
    const auto grandeDemais = [&](quint64 tamanho) {
        return ErroDocumento(QStringLiteral("O arquivo \"%1\" é grande demais: tem %2 MB (máximo %3 MB).")
                                 .arg(nome, Megabytes(tamanho, LimitePacote), Megabytes(LimitePacote)));
    };
    if (quint64(entrada.size()) > LimitePacote)
        throw grandeDemais(quint64(entrada.size()));
    // Entries are counted from the tail as libzip reads it, before it reads
    // the directory: a directory of a million entries costs more to read
    // than the package weighs. The tail alone first, so that such a package
    // is refused without reading the rest.
    const auto conferirEntradas = [&](const std::optional<PacoteZip::DiretorioDeclarado> &diretorio) {
        if (diretorio && diretorio->entradas > LimiteEntradas)
            throw ErroDocumento(QStringLiteral("O arquivo \"%1\" tem %2 partes (máximo %3).")
                                    .arg(nome, Milhares(diretorio->entradas), Milhares(LimiteEntradas)));
    };
    const quint64 tamanhoArquivo = quint64(entrada.size());
    const quint64 inicioCauda = tamanhoArquivo - std::min<quint64>(tamanhoArquivo, PacoteZip::TamanhoCauda);
    if (entrada.seek(qint64(inicioCauda)))
        conferirEntradas(PacoteZip::DeclaracaoDoDiretorio(entrada.read(PacoteZip::TamanhoCauda), inicioCauda, tamanhoArquivo));
    if (!entrada.seek(0))
        throw ErroDocumento(QStringLiteral("O arquivo \"%1\" não pode ser lido: %2").arg(nome, entrada.errorString()));
    // One byte past the limit tells a file that grew since its size was taken.
    const QByteArray bytes = entrada.read(qint64(LimitePacote) + 1);
    if (quint64(bytes.size()) > LimitePacote)
        throw grandeDemais(quint64(bytes.size()));
    if (ArquivoComposto(bytes)) {
        if (PacoteCriptografado(bytes))
            throw ErroDocumento(QStringLiteral("O arquivo \"%1\" está protegido por senha. Retire a senha no editor de "
                                               "textos e selecione-o novamente.")
                                    .arg(nome));
        throw ErroDocumento(QStringLiteral("O arquivo \"%1\" está no formato antigo do Word (.doc). Salve-o como "
                                           "documento .docx e selecione-o novamente.")
                                .arg(nome));
    }
    conferirEntradas(PacoteZip::DeclaracaoDoDiretorio(bytes));
    QString motivo;
    if (!d->pacote.Carregar(bytes, motivo))
        throw ErroDocumento(QStringLiteral("O arquivo \"%1\" está danificado ou não é um documento do Word (.docx): %2")
                                .arg(nome, motivo));
    const auto semTextoPrincipal = [&] {
        return ErroDocumento(QStringLiteral("O arquivo \"%1\" não contém o texto principal de um documento do Word (.docx).")
                                 .arg(nome));
    };
    try {
        // Sizes are taken from the package before a part is inflated: a few
        // kilobytes of zip may stand for gigabytes of XML.
        quint64 soma = 0;
        const auto conferir = [&](const QString &parte) {
            if (parte.isEmpty() || !d->pacote.Contem(parte))
                return;
            const quint64 tamanho = d->pacote.Tamanho(parte);
            if (tamanho > LimiteParte)
                throw ErroDocumento(QStringLiteral("O arquivo \"%1\" é grande demais: a parte \"%2\" tem %3 MB (máximo %4 MB).")
                                        .arg(nome, parte, Megabytes(tamanho, LimiteParte), Megabytes(LimiteParte)));
            soma += tamanho;
            if (soma > LimitePartes)
                throw ErroDocumento(QStringLiteral("O arquivo \"%1\" é grande demais: as partes de texto somam %2 MB (máximo %3 MB).")
                                        .arg(nome, Megabytes(soma, LimitePartes), Megabytes(LimitePartes)));
        };
        const QString relsPacote = QStringLiteral("_rels/.rels");
        conferir(relsPacote);
        pugi::xml_document rels;
        if (!d->pacote.Contem(relsPacote) || !Carregar(rels, d->pacote.Ler(relsPacote)))
            throw semTextoPrincipal();
        d->principal.nome = AlvoDoTipo(rels, QString(), "/officeDocument");
        if (d->principal.nome.isEmpty() || !d->pacote.Contem(d->principal.nome))
            throw semTextoPrincipal();
        const QString relsPrincipal = RelacoesDaParte(d->principal.nome);
        conferir(relsPrincipal);
        pugi::xml_document relacoes;
        QString numeracao, estilos, notasRodape, notasFim;
        if (d->pacote.Contem(relsPrincipal) && Carregar(relacoes, d->pacote.Ler(relsPrincipal))) {
            const QString pasta = PastaDaParte(d->principal.nome);
            numeracao = AlvoDoTipo(relacoes, pasta, "/numbering");
            estilos = AlvoDoTipo(relacoes, pasta, "/styles");
            notasRodape = AlvoDoTipo(relacoes, pasta, "/footnotes");
            notasFim = AlvoDoTipo(relacoes, pasta, "/endnotes");
        }
        for (const QString &parte : {d->principal.nome, numeracao, estilos, notasRodape, notasFim})
            conferir(parte);
        d->tamanhoPrincipal = d->pacote.Tamanho(d->principal.nome);
        d->tamanhos = {d->tamanhoPrincipal, 0, 0, 0};
        if (!Carregar(d->principal, d->pacote.Ler(d->principal.nome)) || !d->corpo())
            throw semTextoPrincipal();
        d->numeracao = d->lerParte(numeracao);
        d->estilos = d->lerParte(estilos);
        d->notasRodape = d->lerParte(notasRodape);
        d->notasFim = d->lerParte(notasFim);
        const auto escritas = d->escritas();
        for (size_t p = 1; p < Dados::Escritas; ++p)
            if (escritas[p])
                d->tamanhos[p] = d->pacote.Tamanho(escritas[p]->nome);
    } catch (const ErroDocumento &) {
        throw;
    } catch (const std::runtime_error &e) {
        throw ErroDocumento(QStringLiteral("O arquivo \"%1\" está danificado ou não é um documento do Word (.docx): %2")
                                .arg(nome, QString::fromUtf8(e.what())));
    }
    d->lerIdsIniciais();
    d->inicioCopia = d->corpo().first_child();
}

std::vector<pugi::xml_node> DocumentoDocx::Dados::paragrafos(Escopo escopo) const
{
    std::vector<pugi::xml_node> lista;
    const auto coletar = [&](pugi::xml_node bloco) {
        PercorrerElementos(bloco, [&](pugi::xml_node no) {
            const QByteArrayView nome(no.name());
            if (nome == "w:p") {
                lista.push_back(no);
                return false;
            }
            return nome != "w:txbxContent" && nome != "w:sectPr" && nome != "w:del" && nome != "w:moveFrom";
        });
    };
    const pugi::xml_node fim = secaoFinal();
    pugi::xml_node bloco = escopo == Escopo::CopiaAtual ? inicioCopia : corpo().first_child();
    for (; bloco && bloco != fim; bloco = bloco.next_sibling()) {
        if (bloco.type() != pugi::node_element)
            continue;
        if (QByteArrayView(bloco.name()) == "w:p")
            lista.push_back(bloco);
        else
            coletar(bloco);
    }
    return lista;
}

int DocumentoDocx::Dados::substituir(const QString &marcador, const QString &valor, Escopo escopo, int limite)
{
    if (marcador.isEmpty())
        return 0;
    if (escopoIndexado != escopo) {
        indice.clear();
        for (pugi::xml_node p : paragrafos(escopo))
            indice.push_back({p, TextoDobrado(p)});
        escopoIndexado = escopo;
    }
    std::string procurado = marcador.toUtf8().toStdString();
    for (char &c : procurado)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    int total = 0;
    ValorPreparado preparado(valor);
    for (ParagrafoIndexado &p : indice) {
        if (p.alterado) {
            p.texto = TextoDobrado(p.no);
            p.alterado = false;
        }
        if (p.texto.find(procurado) == std::string::npos)
            continue;
        const int n = SubstituirNoParagrafo(p.no, procurado, preparado, limite < 0 ? -1 : limite - total);
        p.alterado = n > 0;
        total += n;
        if (limite >= 0 && total >= limite)
            break;
    }
    if (total > 0) {
        principal.alterada = true;
        tamanhos[0] += quint64(total) * preparado.Acrescimo();
        // A value with a paragraph mark made new paragraphs.
        if (valor.contains(u'\r') || valor.contains(u'\n'))
            escopoIndexado.reset();
    }
    return total;
}

int DocumentoDocx::SubstituirTodos(const QString &marcador, const QString &valor, Escopo escopo)
{
    return d->substituir(marcador, valor, escopo, -1);
}

namespace documento_docx {

QString TextoDigitado(const QString &valor)
{
    return valor.trimmed().isEmpty() ? QStringLiteral(" ") : valor;
}

} // namespace documento_docx

int DocumentoDocx::DigitarSobreTodos(const QString &marcador, const QString &valor, Escopo escopo)
{
    return d->substituir(marcador, TextoDigitado(valor), escopo, -1);
}

bool DocumentoDocx::DigitarSobrePrimeiro(const QString &marcador, const QString &valor, Escopo escopo)
{
    return d->substituir(marcador, TextoDigitado(valor), escopo, 1) > 0;
}

void DocumentoDocx::GuardarModelo()
{
    if (d->modelo)
        d->principal.xml.remove_child(d->modelo);
    d->modelo = d->principal.xml.append_child("velq-modelo");
    pugi::xml_node raiz = d->modelo;
    const pugi::xml_node fim = d->secaoFinal();
    for (pugi::xml_node bloco = d->corpo().first_child(); bloco && bloco != fim; bloco = bloco.next_sibling())
        raiz.append_copy(bloco);
    d->modeloGuardado = true;
}

void DocumentoDocx::Dados::renumerarIds(pugi::xml_node bloco, QHash<int, int> &ids, ColetaCopia &coleta)
{
    std::vector<pugi::xml_node> comentarios;
    std::vector<pugi::xml_node> referencias;
    coleta.numeros.clear();
    coleta.rodape.clear();
    coleta.fim.clear();
    RemoverIdsParagrafo(bloco);
    PercorrerElementos(bloco, [&](pugi::xml_node filho) {
        const QByteArrayView nome(filho.name());
        pugi::xml_attribute id = RemoverIdsParagrafo(filho);
        if (nome == "w:numId") {
            if (Nome(filho.parent(), "w:numPr"))
                coleta.numeros.push_back(filho);
        } else if (nome == "w:footnoteReference") {
            coleta.rodape.push_back(filho);
        } else if (nome == "w:endnoteReference") {
            coleta.fim.push_back(filho);
        }
        if (nome == "w:commentRangeStart" || nome == "w:commentRangeEnd") {
            comentarios.push_back(filho);
            return false;
        }
        if (nome == "w:commentReference") {
            referencias.push_back(filho);
            return false;
        }
        const bool nota = nome == "w:footnoteReference" || nome == "w:endnoteReference";
        if (id && !nota) {
            const int antigo = id.as_int();
            if (!ids.contains(antigo))
                ids.insert(antigo, proximoId++);
            id.set_value(ids.value(antigo));
        }
        if (nome == "w:bookmarkStart") {
            pugi::xml_attribute marca = filho.attribute("w:name");
            const QString sufixo = QStringLiteral("_%1").arg(copias);
            const std::string novo = (QString::fromUtf8(marca.value()).left(40 - sufixo.size()) + sufixo).toStdString();
            marcas.nomes.emplace(NomeDobrado(marca.value()), novo);
            marca.set_value(novo.c_str());
        } else if (nome == "w:hyperlink" && filho.attribute("w:anchor")) {
            marcas.vinculos.push_back(filho);
        } else if (nome == "w:fldSimple") {
            marcas.camposSimples.push_back(filho);
        } else if (nome == "w:fldChar") {
            const std::string_view tipo(filho.attribute("w:fldCharType").value());
            if (tipo == "begin") {
                marcas.abertos.emplace_back(marcas.codigos.size(), true);
                marcas.codigos.emplace_back();
            } else if (tipo == "separate" && !marcas.abertos.empty()) {
                marcas.abertos.back().second = false;
            } else if (tipo == "end" && !marcas.abertos.empty()) {
                marcas.abertos.pop_back();
            }
        } else if (nome == "w:instrText" && !marcas.abertos.empty() && marcas.abertos.back().second) {
            marcas.codigos[marcas.abertos.back().first].push_back(filho);
        }
        if (nome == "w:id" && QByteArrayView(filho.parent().name()) == "w:sdtPr")
            filho.attribute("w:val").set_value(proximoId++);
        if (nome == "wp:docPr" || nome.endsWith(":cNvPr"))
            filho.attribute("id").set_value(proximoDesenho++);
        return true;
    });
    for (pugi::xml_node c : comentarios)
        c.parent().remove_child(c);
    for (pugi::xml_node r : referencias) {
        pugi::xml_node run = r.parent();
        run.remove_child(r);
        if (QByteArrayView(run.name()) == "w:r")
            RemoverSeVazia(run);
    }
}

void DocumentoDocx::Dados::renomearReferencias()
{
    if (marcas.nomes.empty())
        return;
    // The instruction with its bookmark renamed; nothing when it names none
    // of the copy's.
    const auto renomear = [&](std::string_view instrucao) -> std::optional<std::string> {
        const auto marca = MarcaDaInstrucao(instrucao);
        if (!marca)
            return std::nullopt;
        const auto novo = marcas.nomes.find(NomeDobrado(instrucao.substr(marca->first, marca->second)));
        if (novo == marcas.nomes.end())
            return std::nullopt;
        return std::string(instrucao.substr(0, marca->first)) + novo->second
               + std::string(instrucao.substr(marca->first + marca->second));
    };
    for (pugi::xml_node vinculo : marcas.vinculos) {
        pugi::xml_attribute ancora = vinculo.attribute("w:anchor");
        if (const auto novo = marcas.nomes.find(NomeDobrado(ancora.value())); novo != marcas.nomes.end())
            ancora.set_value(novo->second.c_str());
    }
    for (pugi::xml_node campo : marcas.camposSimples) {
        pugi::xml_attribute instrucao = campo.attribute("w:instr");
        if (const auto nova = renomear(instrucao.value()))
            instrucao.set_value(nova->c_str());
    }
    for (const std::vector<pugi::xml_node> &codigo : marcas.codigos) {
        if (codigo.empty())
            continue;
        std::string instrucao;
        for (pugi::xml_node t : codigo)
            instrucao += t.text().get();
        const auto nova = renomear(instrucao);
        if (!nova)
            continue;
        // A code the word processor split over runs is written whole in its
        // first text.
        pugi::xml_node primeiro = codigo.front();
        primeiro.text().set(nova->c_str());
        if (!primeiro.attribute("xml:space"))
            primeiro.append_attribute("xml:space") = "preserve";
        for (size_t i = 1; i < codigo.size(); ++i)
            codigo[i].text().set("");
    }
}

pugi::xml_node DocumentoDocx::Dados::estiloBase(pugi::xml_node estilo) const
{
    const pugi::xml_node base = estilo.child("w:basedOn");
    return base ? estiloPorId.value(QByteArray(base.attribute("w:val").value())) : pugi::xml_node();
}

// A style's numbering along its chain of bases, each style of the chain
// resolved once; a chain that comes back to one of its styles ends there.
NumeroHerdado DocumentoDocx::Dados::numeroHerdado(pugi::xml_node estilo)
{
    if (const auto achado = numerosHerdados.find(estilo.internal_object()); achado != numerosHerdados.end())
        return achado->second;
    std::vector<pugi::xml_node> cadeia;
    QHash<QByteArray, qsizetype> naCadeia;
    NumeroHerdado resto;
    qsizetype inicioCiclo = -1;
    for (pugi::xml_node atual = estilo; atual; atual = estiloBase(atual)) {
        if (const auto achado = numerosHerdados.find(atual.internal_object()); achado != numerosHerdados.end()) {
            resto = achado->second;
            break;
        }
        const QByteArray id(atual.attribute("w:styleId").value());
        if (const auto visto = naCadeia.constFind(id); visto != naCadeia.cend()) {
            inicioCiclo = *visto;
            break;
        }
        naCadeia.insert(id, qsizetype(cadeia.size()));
        cadeia.push_back(atual);
    }
    qsizetype fim = qsizetype(cadeia.size());
    if (inicioCiclo >= 0) {
        // Each style of the cycle sees the whole cycle from itself on: two
        // turns walked backwards give every one of them.
        const qsizetype volta = fim - inicioCiclo;
        for (qsizetype k = 2 * volta - 1; k >= 0; --k) {
            const pugi::xml_node no = cadeia[size_t(inicioCiclo + k % volta)];
            resto = Combinar(no, resto);
            if (k < volta)
                numerosHerdados[no.internal_object()] = resto;
        }
        fim = inicioCiclo;
    }
    for (qsizetype i = fim - 1; i >= 0; --i) {
        resto = Combinar(cadeia[size_t(i)], resto);
        numerosHerdados[cadeia[size_t(i)].internal_object()] = resto;
    }
    return numerosHerdados[estilo.internal_object()];
}

std::optional<DocumentoDocx::Dados::ListaEstilo> DocumentoDocx::Dados::listaDoEstilo(const QString &estilo)
{
    if (!estilos)
        return std::nullopt;
    if (const auto achada = listasEstilos.constFind(estilo); achada != listasEstilos.cend())
        return *achada;
    const pugi::xml_node raiz = estilos->xml.child("w:styles");
    if (!estilosIndexados) {
        for (pugi::xml_node e : raiz.children("w:style"))
            if (const QByteArray id(e.attribute("w:styleId").value()); !estiloPorId.contains(id))
                estiloPorId.insert(id, e);
        estilosIndexados = true;
    }
    pugi::xml_node atual;
    if (estilo.isEmpty()) {
        for (pugi::xml_node e : raiz.children("w:style"))
            if (QByteArray(e.attribute("w:type").value()) == "paragraph" && e.attribute("w:default").as_bool())
                atual = e;
    } else {
        atual = estiloPorId.value(estilo.toUtf8());
    }
    NumeroHerdado numero;
    const QByteArray idAtual(atual.attribute("w:styleId").value());
    if (atual && estiloPorId.value(idAtual) == atual) {
        numero = numeroHerdado(atual);
    } else if (atual) {
        // A default style that repeats an earlier style's id: its chain ends
        // where that id comes back, so it is walked on its own.
        QSet<QByteArray> vistos{idAtual};
        std::vector<pugi::xml_node> cadeia{atual};
        for (pugi::xml_node base = estiloBase(atual); base && !vistos.contains(QByteArray(base.attribute("w:styleId").value()));
             base = estiloBase(base)) {
            vistos.insert(QByteArray(base.attribute("w:styleId").value()));
            cadeia.push_back(base);
        }
        for (auto no = cadeia.rbegin(); no != cadeia.rend(); ++no)
            numero = Combinar(*no, numero);
    }
    std::optional<ListaEstilo> resultado;
    if (numero.temLista && !numero.numId.isEmpty() && numero.numId != "0")
        resultado = ListaEstilo{QString::fromUtf8(numero.numId), QString::fromUtf8(numero.ilvl)};
    listasEstilos.insert(estilo, resultado);
    return resultado;
}

// A paragraph numbered through its style gets that numbering as its own, so
// that the copy's restart of the list reaches it.
bool DocumentoDocx::Dados::haEstilosNumerados()
{
    if (!estilosNumerados) {
        estilosNumerados = false;
        if (estilos)
            for (pugi::xml_node e : estilos->xml.child("w:styles").children("w:style"))
                if (e.child("w:pPr").child("w:numPr").child("w:numId"))
                    estilosNumerados = true;
    }
    return *estilosNumerados;
}

bool DocumentoDocx::Dados::numerarPeloEstilo(pugi::xml_node bloco)
{
    if (!haEstilosNumerados())
        return false;
    bool numerou = false;
    std::vector<pugi::xml_node> paragrafosCopia;
    if (Nome(bloco, "w:p"))
        paragrafosCopia.push_back(bloco);
    ParaCadaElemento(bloco, [&](pugi::xml_node no) {
        if (Nome(no, "w:p"))
            paragrafosCopia.push_back(no);
    });
    for (pugi::xml_node p : paragrafosCopia) {
        pugi::xml_node pPr = p.child("w:pPr");
        pugi::xml_node numPr = pPr.child("w:numPr");
        if (numPr.child("w:numId"))
            continue;
        const auto lista = listaDoEstilo(QString::fromUtf8(pPr.child("w:pStyle").attribute("w:val").value()));
        if (!lista)
            continue;
        if (!pPr)
            pPr = p.prepend_child("w:pPr");
        if (!numPr) {
            // Its place among the paragraph's properties.
            pugi::xml_node antes;
            for (pugi::xml_node c : pPr.children())
                for (const char *nome : {"w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl"})
                    if (Nome(c, nome))
                        antes = c;
            numPr = antes ? pPr.insert_child_after("w:numPr", antes) : pPr.prepend_child("w:numPr");
        }
        if (!numPr.child("w:ilvl"))
            numPr.prepend_child("w:ilvl").append_attribute("w:val") =
                (lista->ilvl.isEmpty() ? QStringLiteral("0") : lista->ilvl).toUtf8().constData();
        numPr.append_child("w:numId").append_attribute("w:val") = lista->numId.toUtf8().constData();
        numerou = true;
    }
    return numerou;
}

// `numeros` holds the block's list numbers (w:numId of a w:numPr) as the
// copy's walk found them.
void DocumentoDocx::Dados::reiniciarListas(pugi::xml_node bloco, std::unordered_map<std::string, std::string> &listas,
                                           std::vector<pugi::xml_node> &numeros)
{
    if (!numeracao)
        return;
    if (numerarPeloEstilo(bloco)) {
        numeros.clear();
        ParaCadaElemento(bloco, [&](pugi::xml_node no) {
            if (Nome(no, "w:numId") && Nome(no.parent(), "w:numPr"))
                numeros.push_back(no);
        });
    }
    pugi::xml_node raiz = numeracao->xml.child("w:numbering");
    IndicePorId &indice = listasDaCopia;
    if (!indice.pronto) {
        for (pugi::xml_node n : raiz.children()) {
            if (Nome(n, "w:num")) {
                indice.nos.emplace(std::string_view(n.attribute("w:numId").value()), n);
                indice.maior = std::max(indice.maior, InteiroAtributo(n, "w:numId"));
                indice.ultimo = n;
            } else if (Nome(n, "w:abstractNum")) {
                indice.abstratos.emplace(std::string_view(n.attribute("w:abstractNumId").value()), n);
            }
        }
        indice.pronto = true;
    }
    const auto novaLista = [&](const std::string &antiga) -> std::string {
        const auto achada = indice.nos.find(antiga);
        if (achada == indice.nos.end())
            return antiga;
        const pugi::char_t *abstrato = achada->second.child("w:abstractNumId").attribute("w:val").value();
        pugi::xml_node nova = raiz.insert_child_after("w:num", indice.ultimo);
        const std::string id = std::to_string(++indice.maior);
        pugi::xml_attribute idNova = nova.append_attribute("w:numId");
        idNova = id.c_str();
        nova.append_child("w:abstractNumId").append_attribute("w:val") = abstrato;
        indice.ultimo = nova;
        indice.nos.emplace(std::string_view(idNova.value()), nova);
        pugi::xml_node definicao;
        if (const auto achado = indice.abstratos.find(abstrato); achado != indice.abstratos.end())
            definicao = achado->second;
        for (pugi::xml_node nivel : definicao.children("w:lvl")) {
            pugi::xml_node sobre = nova.append_child("w:lvlOverride");
            sobre.append_attribute("w:ilvl") = nivel.attribute("w:ilvl").value();
            const pugi::xml_node inicio = nivel.child("w:start");
            sobre.append_child("w:startOverride").append_attribute("w:val") = inicio ? inicio.attribute("w:val").as_int() : 0;
        }
        numeracao->alterada = true;
        return id;
    };
    for (pugi::xml_node n : numeros) {
        pugi::xml_attribute valor = n.attribute("w:val");
        const std::string antiga = valor.value();
        if (antiga.empty() || antiga == "0")
            continue;
        auto lista = listas.find(antiga);
        if (lista == listas.end())
            lista = listas.emplace(antiga, novaLista(antiga)).first;
        valor.set_value(lista->second.c_str());
    }
}

void DocumentoDocx::Dados::copiarNotas(const ColetaCopia &coleta)
{
    if (!notasRodape && !notasFim)
        return;
    const auto copiar = [&](const std::vector<pugi::xml_node> &referencias, ParteXml *parte, NotasPorId &indice,
                            const char *raizNome, const char *notaNome) {
        if (!parte || referencias.empty())
            return;
        pugi::xml_node raiz = parte->xml.child(raizNome);
        if (!indice.pronto) {
            for (pugi::xml_node nota : raiz.children(notaNome)) {
                const pugi::xml_attribute id = nota.attribute("w:id");
                indice.nos.emplace(std::string_view(id.value()), nota);
                indice.maior = std::max(indice.maior, id.as_int());
            }
            indice.primeiraNova = indice.maior + 1;
            indice.pronto = true;
        }
        for (pugi::xml_node n : referencias) {
            pugi::xml_attribute id = n.attribute("w:id");
            const pugi::xml_node nota = indice.achar(id.value());
            if (!nota)
                continue;
            if (const auto copiada = indice.copiadas.find(nota.internal_object()); copiada != indice.copiadas.end()) {
                id.set_value(copiada->second.attribute("w:id").value());
                continue;
            }
            const int novo = ++indice.maior;
            pugi::xml_node copia = raiz.append_copy(nota);
            copia.attribute("w:id").set_value(novo);
            ParaCadaElemento(copia, [](pugi::xml_node no) { RemoverIdsParagrafo(no); });
            id.set_value(novo);
            indice.novas.push_back(copia);
            indice.copiadas.emplace(nota.internal_object(), copia);
            parte->alterada = true;
        }
    };
    copiar(coleta.rodape, notasRodape.get(), notasRodapeDaCopia, "w:footnotes", "w:footnote");
    copiar(coleta.fim, notasFim.get(), notasFimDaCopia, "w:endnotes", "w:endnote");
}

std::array<quint64, DocumentoDocx::Dados::Escritas> DocumentoDocx::Dados::acrescimoPorCopia()
{
    if (acrescimoGuardado)
        return *acrescimoGuardado;
    std::unordered_set<std::string> rodape, fim, listas;
    const bool porEstilo = numeracao && haEstilosNumerados();
    const auto visitar = [&](pugi::xml_node no) {
        if (Nome(no, "w:footnoteReference")) {
            rodape.insert(no.attribute("w:id").value());
        } else if (Nome(no, "w:endnoteReference")) {
            fim.insert(no.attribute("w:id").value());
        } else if (Nome(no, "w:numId") && Nome(no.parent(), "w:numPr")) {
            listas.insert(no.attribute("w:val").value());
        } else if (porEstilo && Nome(no, "w:p") && !no.child("w:pPr").child("w:numPr").child("w:numId")) {
            if (const auto lista = listaDoEstilo(QString::fromUtf8(no.child("w:pPr").child("w:pStyle").attribute("w:val").value())))
                listas.insert(lista->numId.toStdString());
        }
        return true;
    };
    const auto percorrer = [&](pugi::xml_node bloco) {
        visitar(bloco);
        PercorrerElementos(bloco, visitar);
    };
    if (modeloGuardado) {
        for (pugi::xml_node bloco : modelo.children())
            percorrer(bloco);
    } else {
        const pugi::xml_node final = secaoFinal();
        for (pugi::xml_node bloco = corpo().first_child(); bloco && bloco != final; bloco = bloco.next_sibling())
            percorrer(bloco);
    }
    std::array<quint64, Escritas> acrescimo{tamanhoPrincipal, 0, 0, 0};
    const auto notas = [](const ParteXml *parte, const char *raiz, const char *nome, const std::unordered_set<std::string> &ids) {
        quint64 soma = 0;
        if (parte && !ids.empty())
            for (pugi::xml_node nota : parte->xml.child(raiz).children(nome))
                if (ids.count(nota.attribute("w:id").value()))
                    soma += TamanhoEscrito(nota);
        return soma;
    };
    acrescimo[2] = notas(notasRodape.get(), "w:footnotes", "w:footnote", rodape);
    acrescimo[3] = notas(notasFim.get(), "w:endnotes", "w:endnote", fim);
    if (numeracao && !listas.empty()) {
        // As reiniciarListas writes them, with room for any id.
        constexpr quint64 Lista = sizeof("<w:num w:numId=\"\"><w:abstractNumId w:val=\"\"/></w:num>") + 10;
        constexpr quint64 Nivel = sizeof("<w:lvlOverride w:ilvl=\"\"><w:startOverride w:val=\"\"/></w:lvlOverride>") + 11;
        const pugi::xml_node raiz = numeracao->xml.child("w:numbering");
        std::unordered_map<std::string_view, quint64> niveis;
        for (pugi::xml_node definicao : raiz.children("w:abstractNum")) {
            quint64 &bytes = niveis[std::string_view(definicao.attribute("w:abstractNumId").value())];
            for (pugi::xml_node nivel : definicao.children("w:lvl"))
                bytes += Nivel + std::strlen(nivel.attribute("w:ilvl").value());
        }
        for (pugi::xml_node lista : raiz.children("w:num")) {
            if (!listas.count(lista.attribute("w:numId").value()))
                continue;
            const std::string_view abstrato(lista.child("w:abstractNumId").attribute("w:val").value());
            const auto achado = niveis.find(abstrato);
            acrescimo[1] += Lista + abstrato.size() + (achado == niveis.end() ? 0 : achado->second);
        }
    }
    if (modeloGuardado)
        acrescimoGuardado = acrescimo;
    return acrescimo;
}

ErroDocumento DocumentoDocx::Dados::copiasDemais(int total, size_t parte, quint64 tamanho) const
{
    const QString oQue = parte == 0 ? QStringLiteral("o texto") : QStringLiteral("a parte \"%1\"").arg(escritas()[parte]->nome);
    return ErroDocumento(QStringLiteral("O modelo \"%1\" não pode gerar %2 %3 de uma vez: %4 chegaria a %5 MB (máximo %6 MB). "
                                        "Gere com menos registros.")
                             .arg(QFileInfo(arquivo).fileName(), Milhares(quint64(total)),
                                  total == 1 ? QStringLiteral("cópia") : QStringLiteral("cópias"), oQue,
                                  Megabytes(tamanho, LimiteParte), Megabytes(LimiteParte)));
}

void DocumentoDocx::Dados::conferirCopias(int total)
{
    if (total <= copias)
        return;
    const auto acrescimo = acrescimoPorCopia();
    for (size_t p = 0; p < Escritas; ++p) {
        const quint64 tamanho = tamanhos[p] + quint64(total - copias) * acrescimo[p];
        if (tamanho > LimiteParte)
            throw copiasDemais(total, p, tamanho);
    }
}

void DocumentoDocx::ConferirCopias(int copias) const
{
    d->conferirCopias(copias);
}

void DocumentoDocx::NovaCopia()
{
    if (!d->modeloGuardado)
        throw std::logic_error("DocumentoDocx::NovaCopia sem GuardarModelo");
    d->conferirCopias(d->copias + 1);
    const auto acrescimo = d->acrescimoPorCopia();
    pugi::xml_node corpo = d->corpo();
    const pugi::xml_node fim = d->secaoFinal();
    const auto inserir = [&](pugi::xml_node origem) {
        return fim ? corpo.insert_copy_before(origem, fim) : corpo.append_copy(origem);
    };
    pugi::xml_document quebra;
    quebra.append_child("w:p").append_child("w:r").append_child("w:br").append_attribute("w:type") = "page";
    inserir(quebra.first_child());
    ++d->copias;
    QHash<int, int> ids;
    std::unordered_map<std::string, std::string> listas;
    Dados::ColetaCopia coleta;
    d->listasDaCopia = {};
    d->notasRodapeDaCopia = {};
    d->notasFimDaCopia = {};
    d->marcas = {};
    pugi::xml_node primeiro;
    for (pugi::xml_node bloco : d->modelo.children()) {
        pugi::xml_node copia = inserir(bloco);
        if (!primeiro)
            primeiro = copia;
        d->renumerarIds(copia, ids, coleta);
        d->reiniciarListas(copia, listas, coleta.numeros);
        d->copiarNotas(coleta);
    }
    d->renomearReferencias();
    d->inicioCopia = primeiro ? primeiro : (fim ? fim : pugi::xml_node());
    d->principal.alterada = true;
    for (size_t p = 0; p < Dados::Escritas; ++p)
        d->tamanhos[p] += acrescimo[p];
    d->escopoIndexado.reset();
}

void DocumentoDocx::Salvar(const QString &destino)
{
    QHash<QString, PacoteZip::Pedacos> alteradas;
    const auto escritas = d->escritas();
    for (size_t p = 0; p < Dados::Escritas; ++p) {
        const ParteXml *parte = escritas[p];
        if (!parte || !parte->alterada)
            continue;
        quint64 tamanho = 0;
        PacoteZip::Pedacos pedacos = Serializar(parte->xml, p == 0 ? d->modelo : pugi::xml_node(), tamanho);
        // Never written larger than Abrir reads back.
        if (tamanho > LimiteParte)
            throw d->copiasDemais(d->copias, p, tamanho);
        alteradas.insert(parte->nome, std::move(pedacos));
    }
    try {
        d->pacote.Gravar(destino, alteradas);
    } catch (const std::runtime_error &e) {
        throw ErroDocumento(QStringLiteral("Não foi possível gravar o documento \"%1\": %2")
                                .arg(QFileInfo(destino).fileName(), QString::fromUtf8(e.what())));
    }
}

} // namespace docx
