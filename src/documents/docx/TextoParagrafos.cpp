#include "documents/docx/TextoParagrafos.h"

#include "documents/docx/PercursoXml.h"

#include <pugixml.hpp>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace docx {

namespace texto_paragrafos {

// One w:t of the paragraph's visible text: the bytes of its text as the
// paragraph held them when collected, and what a replacement left of them.
struct Trecho
{
    pugi::xml_node t;
    const char *texto;
    // What is left: [inicio, fim) of `texto`.
    size_t inicio;
    size_t fim;
    // Where it starts in the text of its segment.
    size_t posicao;
    bool cortado;
};

enum class Papel { Ignorado, Conteiner, Barreira, Run };

Papel PapelNoParagrafo(QByteArrayView nome)
{
    if (nome == "w:r")
        return Papel::Run;
    static const QByteArray conteineres[] = {"w:hyperlink", "w:ins",   "w:moveTo", "w:sdt", "w:sdtContent",
                                             "w:smartTag",  "w:customXml", "w:fldSimple", "w:dir", "w:bdo"};
    for (const QByteArray &c : conteineres)
        if (nome == c)
            return Papel::Conteiner;
    // Marks between runs (bookmarks, spell-check and comment ranges) and
    // deleted text split the visible text without ending it.
    static const QByteArray ignorados[] = {"w:bookmarkStart", "w:bookmarkEnd", "w:proofErr", "w:del",
                                           "w:moveFrom",      "w:permStart",   "w:permEnd"};
    for (const QByteArray &i : ignorados)
        if (nome == i)
            return Papel::Ignorado;
    if (nome.endsWith("Pr") || nome.endsWith("RangeStart") || nome.endsWith("RangeEnd"))
        return Papel::Ignorado;
    return Papel::Barreira;
}

// The paragraph's visible texts, cut into segments at its barriers (tab,
// break, drawing, field mark…): a placeholder may span the runs of a
// segment, never a barrier. Kept from one paragraph to the next.
struct Coleta
{
    std::vector<Trecho> trechos;
    // Where each segment starts in `trechos`.
    std::vector<size_t> segmentos;
    // One entry per open field: true while its code runs, false in its result.
    std::vector<bool> campos;

    void barreira()
    {
        if (trechos.size() > segmentos.back())
            segmentos.push_back(trechos.size());
    }
    bool emCodigo() const { return !campos.empty() && campos.back(); }

    void run(pugi::xml_node r)
    {
        for (pugi::xml_node c : r.children()) {
            if (c.type() != pugi::node_element)
                continue;
            const QByteArrayView nome(c.name());
            if (nome == "w:rPr" || nome == "w:lastRenderedPageBreak")
                continue;
            if (nome == "w:t" && !emCodigo()) {
                const char *texto = c.text().get();
                trechos.push_back({c, texto, 0, std::strlen(texto), 0, false});
                continue;
            }
            if (nome == "w:fldChar") {
                const QByteArray tipo(c.attribute("w:fldCharType").value());
                if (tipo == "begin")
                    campos.push_back(true);
                else if (tipo == "separate" && !campos.empty())
                    campos.back() = false;
                else if (tipo == "end" && !campos.empty())
                    campos.pop_back();
            }
            barreira();
        }
    }

    void percorrer(pugi::xml_node paragrafo)
    {
        trechos.clear();
        segmentos.assign(1, 0);
        campos.clear();
        PercorrerElementos(paragrafo, [this](pugi::xml_node c) {
            switch (PapelNoParagrafo(QByteArrayView(c.name()))) {
            case Papel::Run:
                run(c);
                return false;
            case Papel::Conteiner:
                return true;
            case Papel::Barreira:
                barreira();
                return false;
            case Papel::Ignorado:
                return false;
            }
            return false;
        });
        segmentos.push_back(trechos.size());
    }
};

} // namespace texto_paragrafos

struct ValorPreparado::Peca
{
    enum Tipo { Texto, Tabulacao, Paragrafo } tipo;
    // UTF-8, as written into each match.
    QByteArray texto;
    // Its w:t, parsed once into the document: every match copies it, and
    // copies share the parsed text instead of allocating it again.
    pugi::xml_node escrito = {};
};

namespace texto_paragrafos {

using Peca = ValorPreparado::Peca;

bool PermitidoEmXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

std::vector<Peca> PecasDoValor(const QString &valor)
{
    std::vector<Peca> pecas;
    QString texto;
    const auto fecharTexto = [&] {
        if (!texto.isEmpty())
            pecas.push_back({Peca::Texto, std::exchange(texto, {}).toUtf8()});
    };
    const qsizetype n = valor.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = valor.at(i);
        if (c == u'\r' || c == u'\n') {
            fecharTexto();
            pecas.push_back({Peca::Paragrafo, {}});
            if (c == u'\r' && i + 1 < n && valor.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\t') {
            fecharTexto();
            pecas.push_back({Peca::Tabulacao, {}});
        } else if (c.isHighSurrogate() && i + 1 < n && valor.at(i + 1).isLowSurrogate()) {
            texto += c;
            texto += valor.at(++i);
        } else if (!c.isSurrogate() && PermitidoEmXml(c.unicode())) {
            texto += c;
        }
    }
    fecharTexto();
    return pecas;
}

void Escrever(pugi::xml_node t, const char *texto, size_t tamanho)
{
    t.text().set(texto, tamanho);
    pugi::xml_attribute espaco = t.attribute("xml:space");
    if (!espaco)
        espaco = t.append_attribute("xml:space");
    espaco.set_value("preserve");
}

pugi::xml_node InserirApos(pugi::xml_node pai, const char *nome, pugi::xml_node ancora)
{
    return ancora ? pai.insert_child_after(nome, ancora) : pai.prepend_child(nome);
}

// The text of the segment [primeiro, fim) holding a position of the
// segment's text, and the offset in it (an empty text shares its start with
// the next).
std::pair<Trecho *, size_t> Localizar(Trecho *primeiro, Trecho *fim, size_t posicao)
{
    Trecho *trecho = std::upper_bound(primeiro, fim, posicao, [](size_t p, const Trecho &t) { return p < t.posicao; }) - 1;
    return {trecho, posicao - trecho->posicao};
}

// The w:t of a text piece, written as Escrever writes it; parsed into a
// holder kept beside the document element until the value is done with.
pugi::xml_node TextoDaPeca(pugi::xml_node &suporte, pugi::xml_node run, const QByteArray &texto)
{
    if (!suporte)
        suporte = run.root().append_child("velq-valor");
    QByteArray xml("<w:t xml:space=\"preserve\">");
    xml.reserve(xml.size() + texto.size() + 6);
    for (const char c : texto) {
        if (c == '&')
            xml += "&amp;";
        else if (c == '<')
            xml += "&lt;";
        else if (c == '>')
            xml += "&gt;";
        else
            xml += c;
    }
    xml += "</w:t>";
    // Its text kept in the element itself: one node less for each copy.
    constexpr unsigned opcoes = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_embed_pcdata;
    if (suporte.append_buffer(xml.constData(), size_t(xml.size()), opcoes, pugi::encoding_utf8))
        return suporte.last_child();
    // Not expected: the text was escaped. Written as it always was.
    pugi::xml_node t = suporte.append_child("w:t");
    Escrever(t, texto.constData(), size_t(texto.size()));
    return t;
}

class Substituicao
{
public:
    Substituicao(std::vector<Peca> &pecas, pugi::xml_node &suporte)
        : m_pecas(pecas)
        , m_suporte(suporte)
    {
    }

    // Ready for the next paragraph.
    void Iniciar()
    {
        m_runs.clear();
    }

    // Cuts the match out of the texts of the segment [primeiro, fim) and
    // puts the value in the run where it started. The texts it cut are
    // written by Concluir, once however many matches they held.
    void Aplicar(Trecho *primeiro, Trecho *fim, size_t inicio, size_t tamanho)
    {
        const auto [t0, o0] = Localizar(primeiro, fim, inicio);
        const auto [t1, o1] = Localizar(primeiro, fim, inicio + tamanho - 1);
        for (Trecho *t = t0 + 1; t <= t1; ++t) {
            t->inicio = t == t1 ? std::min(t->inicio + o1 + 1, t->fim) : t->fim;
            t->cortado = true;
        }
        // What follows the match in its first text goes to a text of its own.
        const size_t depois = t0 == t1 ? std::min(t0->inicio + o1 + 1, t0->fim) : t0->fim;
        const size_t depoisFim = t0->fim;
        t0->fim = std::min(t0->fim, t0->inicio + o0);
        t0->cortado = true;
        pugi::xml_node run = t0->t.parent();
        if (depois < depoisFim)
            Escrever(run.insert_child_after("w:t", t0->t), t0->texto + depois, depoisFim - depois);
        inserirValor(run, t0->t);
    }

    // The cut texts written; those left empty go, and runs left with nothing
    // but their properties.
    void Concluir(std::vector<Trecho> &trechos, std::string &copia)
    {
        for (Trecho &trecho : trechos) {
            if (!trecho.cortado)
                continue;
            if (trecho.inicio < trecho.fim) {
                // Copied first: the text may be written over where it lies.
                copia.assign(trecho.texto + trecho.inicio, trecho.fim - trecho.inicio);
                Escrever(trecho.t, copia.data(), copia.size());
                continue;
            }
            m_runs.push_back(trecho.t.parent());
            trecho.t.parent().remove_child(trecho.t);
        }
        std::sort(m_runs.begin(), m_runs.end(), [](pugi::xml_node a, pugi::xml_node b) {
            return a.internal_object() < b.internal_object();
        });
        m_runs.erase(std::unique(m_runs.begin(), m_runs.end()), m_runs.end());
        for (pugi::xml_node run : m_runs) {
            bool vazia = true;
            for (pugi::xml_node c : run.children())
                if (c.type() == pugi::node_element && QByteArrayView(c.name()) != "w:rPr")
                    vazia = false;
            if (vazia)
                run.parent().remove_child(run);
        }
    }

private:
    void inserirValor(pugi::xml_node run, pugi::xml_node ancora)
    {
        // Where the value first splits its paragraph: what followed the
        // match there goes once, after the whole value, to its last paragraph.
        pugi::xml_node runDividido;
        pugi::xml_node ancoraDividida;
        for (Peca &peca : m_pecas) {
            switch (peca.tipo) {
            case Peca::Texto:
                if (!peca.escrito)
                    peca.escrito = TextoDaPeca(m_suporte, run, peca.texto);
                ancora = ancora ? run.insert_copy_after(peca.escrito, ancora) : run.prepend_copy(peca.escrito);
                break;
            case Peca::Tabulacao:
                ancora = InserirApos(run, "w:tab", ancora);
                break;
            case Peca::Paragrafo:
                // Inside a hyperlink or a content control the paragraph
                // cannot be split without breaking them: a line break.
                if (QByteArrayView(run.parent().name()) != "w:p") {
                    ancora = InserirApos(run, "w:br", ancora);
                    break;
                }
                if (!runDividido) {
                    runDividido = run;
                    ancoraDividida = ancora;
                }
                std::tie(run, ancora) = novoParagrafo(run);
                break;
            }
        }
        if (runDividido)
            moverResto(runDividido, ancoraDividida, run);
    }

    // A new paragraph after the run's own with its properties, and its first
    // run formatted as `run`; that run and where to go on inserting in it. A
    // section break goes on to the new paragraph: it ends the section after
    // the last part of the paragraph it ended.
    std::pair<pugi::xml_node, pugi::xml_node> novoParagrafo(pugi::xml_node run)
    {
        pugi::xml_node paragrafo = run.parent();
        pugi::xml_node novo = paragrafo.parent().insert_child_after("w:p", paragrafo);
        if (pugi::xml_node pPr = paragrafo.child("w:pPr")) {
            novo.append_copy(pPr);
            pPr.remove_child("w:sectPr");
        }
        pugi::xml_node novoRun = novo.append_child("w:r");
        pugi::xml_node novaAncora;
        if (const pugi::xml_node rPr = run.child("w:rPr"))
            novaAncora = novoRun.append_copy(rPr);
        m_runs.push_back(novoRun);
        return {novoRun, novaAncora};
    }

    // What followed `ancora` in `run` goes to the end of `ultimo`, the runs
    // after `run` to the end of `ultimo`'s paragraph.
    void moverResto(pugi::xml_node run, pugi::xml_node ancora, pugi::xml_node ultimo)
    {
        for (pugi::xml_node x = ancora ? ancora.next_sibling() : run.first_child(); x; x = ancora ? ancora.next_sibling() : run.first_child())
            ultimo.append_move(x);
        pugi::xml_node paragrafo = ultimo.parent();
        while (pugi::xml_node x = run.next_sibling())
            paragrafo.append_move(x);
        m_runs.push_back(run);
    }

    std::vector<Peca> &m_pecas;
    pugi::xml_node &m_suporte;
    // Runs that may have been left empty.
    std::vector<pugi::xml_node> m_runs;
};

struct Ocorrencia
{
    size_t segmento;
    size_t inicio;
};

} // namespace texto_paragrafos

struct ValorPreparado::Area
{
    Area(std::vector<Peca> &pecas, pugi::xml_node &suporte)
        : substituicao(pecas, suporte)
    {
    }
    texto_paragrafos::Substituicao substituicao;
    texto_paragrafos::Coleta coleta;
    std::string dobrado;
    std::vector<texto_paragrafos::Ocorrencia> ocorrencias;
    std::string copia;
};

using namespace texto_paragrafos;

ValorPreparado::ValorPreparado(const QString &valor)
    : m_pecas(PecasDoValor(valor))
    , m_area(std::make_unique<Area>(m_pecas, m_suporte))
{
}

quint64 ValorPreparado::Acrescimo() const
{
    // A run, its properties and a paragraph's are copied from the template:
    // room for a plain set of each.
    constexpr quint64 Marcacao = 96;
    quint64 bytes = 0;
    for (const Peca &peca : m_pecas) {
        bytes += Marcacao;
        for (const char c : peca.texto)
            bytes += c == '&' ? 5 : c == '<' || c == '>' ? 4 : 1;
    }
    return bytes;
}

ValorPreparado::~ValorPreparado()
{
    if (m_suporte)
        m_suporte.parent().remove_child(m_suporte);
}

int SubstituirNoParagrafo(pugi::xml_node paragrafo, std::string_view marcador, ValorPreparado &valor, int limite)
{
    if (marcador.empty())
        return 0;
    ValorPreparado::Area &area = *valor.m_area;
    Coleta &coleta = area.coleta;
    coleta.percorrer(paragrafo);
    std::vector<Trecho> &trechos = coleta.trechos;
    std::vector<Ocorrencia> &ocorrencias = area.ocorrencias;
    ocorrencias.clear();
    const auto bastam = [&] { return limite >= 0 && ocorrencias.size() >= size_t(limite); };
    for (size_t s = 0; s + 1 < coleta.segmentos.size() && !bastam(); ++s) {
        // The segment's text, ASCII letters in lower case: where each of its
        // texts starts in it, and the matches, left to right without overlap.
        std::string &dobrado = area.dobrado;
        dobrado.clear();
        for (size_t i = coleta.segmentos[s]; i < coleta.segmentos[s + 1]; ++i) {
            Trecho &t = trechos[i];
            t.posicao = dobrado.size();
            dobrado.append(t.texto, t.fim);
        }
        for (size_t i = 0; i < dobrado.size(); ++i)
            if (dobrado[i] >= 'A' && dobrado[i] <= 'Z')
                dobrado[i] = char(dobrado[i] + 32);
        const std::string_view texto(dobrado);
        for (size_t i = texto.find(marcador); i != std::string_view::npos && !bastam(); i = texto.find(marcador, i + marcador.size()))
            ocorrencias.push_back({s, i});
    }
    if (ocorrencias.empty())
        return 0;
    Substituicao &substituicao = area.substituicao;
    substituicao.Iniciar();
    // From the last to the first, so that every match still finds its text
    // where the segment's starts say.
    for (auto o = ocorrencias.rbegin(); o != ocorrencias.rend(); ++o)
        substituicao.Aplicar(trechos.data() + coleta.segmentos[o->segmento], trechos.data() + coleta.segmentos[o->segmento + 1],
                             o->inicio, marcador.size());
    substituicao.Concluir(trechos, area.copia);
    return int(ocorrencias.size());
}

} // namespace docx
