#include "documents/docx/TextoParagrafos.h"

#include "documents/docx/PercursoXml.h"

#include <pugixml.hpp>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace docx {

namespace texto_paragrafos {

// One w:t of the paragraph's visible text and its text.
struct Trecho
{
    pugi::xml_node t;
    QString texto;
};
// Visible text between two barriers (tab, break, drawing, field mark…): a
// placeholder may span its runs, never a barrier.
using Segmento = std::vector<Trecho>;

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

struct Coleta
{
    std::vector<Segmento> segmentos{1};
    // One entry per open field: true while its code runs, false in its result.
    std::vector<bool> campos;

    void barreira()
    {
        if (!segmentos.back().empty())
            segmentos.emplace_back();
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
                segmentos.back().push_back({c, QString::fromUtf8(c.text().get())});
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
    }
};

char16_t Dobrar(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// The placeholder's position in `texto` from `de` on, ASCII case ignored.
qsizetype Achar(const QString &texto, const QString &marcador, qsizetype de)
{
    const qsizetype m = marcador.size();
    for (qsizetype i = de; i + m <= texto.size(); ++i) {
        qsizetype j = 0;
        while (j < m && Dobrar(texto.at(i + j).unicode()) == Dobrar(marcador.at(j).unicode()))
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}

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

void Escrever(pugi::xml_node t, const char *texto)
{
    t.text().set(texto);
    pugi::xml_attribute espaco = t.attribute("xml:space");
    if (!espaco)
        espaco = t.append_attribute("xml:space");
    espaco.set_value("preserve");
}

void Escrever(pugi::xml_node t, const QString &texto)
{
    Escrever(t, texto.toUtf8().constData());
}

pugi::xml_node InserirApos(pugi::xml_node pai, const char *nome, pugi::xml_node ancora)
{
    return ancora ? pai.insert_child_after(nome, ancora) : pai.prepend_child(nome);
}

// The text and the offset in it of a position of the segment, from where
// each of its texts starts (an empty text shares its start with the next).
std::pair<int, int> Localizar(const std::vector<qsizetype> &inicios, qsizetype posicao)
{
    const auto depois = std::upper_bound(inicios.cbegin(), inicios.cend(), posicao);
    const int trecho = int(depois - inicios.cbegin()) - 1;
    return {trecho, int(posicao - inicios[size_t(trecho)])};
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
    Escrever(t, texto.constData());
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

    // Cuts the match out of the segment's text and puts the value in the
    // run where it started. The texts it cut are written by Concluir, once
    // however many matches they held.
    void Aplicar(Segmento &seg, const std::vector<qsizetype> &inicios, qsizetype inicio, qsizetype tamanho)
    {
        const auto [i0, o0] = Localizar(inicios, inicio);
        const auto [i1, o1] = Localizar(inicios, inicio + tamanho - 1);
        for (int i = i0 + 1; i <= i1; ++i) {
            Trecho &trecho = seg[size_t(i)];
            trecho.texto.remove(0, i == i1 ? o1 + 1 : trecho.texto.size());
            m_cortados.insert(&trecho);
        }
        Trecho &primeiro = seg[size_t(i0)];
        const QString depois = primeiro.texto.mid(i0 == i1 ? o1 + 1 : primeiro.texto.size());
        primeiro.texto.truncate(o0);
        m_cortados.insert(&primeiro);
        pugi::xml_node run = primeiro.t.parent();
        if (!depois.isEmpty())
            Escrever(run.insert_child_after("w:t", primeiro.t), depois);
        inserirValor(run, primeiro.t);
    }

    // The cut texts written; those left empty go, and runs left with nothing
    // but their properties.
    void Concluir()
    {
        for (Trecho *trecho : m_cortados) {
            if (!trecho->texto.isEmpty()) {
                Escrever(trecho->t, trecho->texto);
                continue;
            }
            m_runs.insert(trecho->t.parent());
            trecho->t.parent().remove_child(trecho->t);
        }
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
                std::tie(run, ancora) = dividirParagrafo(run, ancora);
                break;
            }
        }
    }

    // A new paragraph after the run's own, with its properties (less a
    // section break) and what followed `ancora`; the new paragraph's first
    // run, formatted as `run`, and where to go on inserting in it.
    std::pair<pugi::xml_node, pugi::xml_node> dividirParagrafo(pugi::xml_node run, pugi::xml_node ancora)
    {
        pugi::xml_node paragrafo = run.parent();
        pugi::xml_node novo = paragrafo.parent().insert_child_after("w:p", paragrafo);
        if (const pugi::xml_node pPr = paragrafo.child("w:pPr"))
            novo.append_copy(pPr).remove_child("w:sectPr");
        pugi::xml_node novoRun = novo.append_child("w:r");
        pugi::xml_node novaAncora;
        if (const pugi::xml_node rPr = run.child("w:rPr"))
            novaAncora = novoRun.append_copy(rPr);
        for (pugi::xml_node x = ancora ? ancora.next_sibling() : run.first_child(); x; x = ancora ? ancora.next_sibling() : run.first_child())
            novoRun.append_move(x);
        while (pugi::xml_node x = run.next_sibling())
            novo.append_move(x);
        m_runs.insert(run);
        m_runs.insert(novoRun);
        return {novoRun, novaAncora};
    }

    std::vector<Peca> &m_pecas;
    pugi::xml_node &m_suporte;
    std::set<Trecho *> m_cortados;
    std::set<pugi::xml_node> m_runs;
};

struct Ocorrencia
{
    size_t segmento;
    qsizetype inicio;
};

} // namespace texto_paragrafos

using namespace texto_paragrafos;

ValorPreparado::ValorPreparado(const QString &valor)
    : m_pecas(PecasDoValor(valor))
{
}

ValorPreparado::~ValorPreparado()
{
    if (m_suporte)
        m_suporte.parent().remove_child(m_suporte);
}

int SubstituirNoParagrafo(pugi::xml_node paragrafo, const QString &marcador, ValorPreparado &valor, int limite)
{
    Coleta coleta;
    coleta.percorrer(paragrafo);
    std::vector<QString> textos;
    std::vector<Ocorrencia> ocorrencias;
    for (size_t s = 0; s < coleta.segmentos.size(); ++s) {
        QString texto;
        for (const Trecho &t : coleta.segmentos[s])
            texto += t.texto;
        textos.push_back(texto);
        for (qsizetype i = Achar(texto, marcador, 0); i >= 0 && (limite < 0 || qsizetype(ocorrencias.size()) < limite);
             i = Achar(texto, marcador, i + marcador.size()))
            ocorrencias.push_back({s, i});
    }
    if (ocorrencias.empty())
        return 0;
    Substituicao substituicao(valor.m_pecas, valor.m_suporte);
    // From the last to the first, so that every match still finds its text
    // where the segment's map says.
    std::vector<qsizetype> inicios;
    size_t mapeado = size_t(-1);
    for (auto o = ocorrencias.rbegin(); o != ocorrencias.rend(); ++o) {
        Segmento &seg = coleta.segmentos[o->segmento];
        if (mapeado != o->segmento) {
            inicios.clear();
            qsizetype inicio = 0;
            for (const Trecho &t : seg) {
                inicios.push_back(inicio);
                inicio += t.texto.size();
            }
            mapeado = o->segmento;
        }
        substituicao.Aplicar(seg, inicios, o->inicio, marcador.size());
    }
    substituicao.Concluir();
    return int(ocorrencias.size());
}

} // namespace docx
