/*
 * Lays a report out on pages and holds the parts a report is built from. Gerador walks the rows
 * once: it compares the group keys, closes and opens groups, prints the detail bands and feeds the
 * aggregates. Each band is produced as items relative to its own corner, then placed at the
 * current height, moved to a new page, cut in pieces, or held back while a group is kept together.
 * Texts that show the number of pages are remembered when placed and printed again at the end.
 */
#include "platform/report/Relatorio.h"

#include "platform/core/Relogio.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Fontes.h"
#include "platform/report/Saidas.h"

#include <bit>

namespace rel {
namespace {

// Page header, column header and page footer belong to the page; every
// other band is content that may move to the next page.
bool EhConteudo(TipoBanda tipo)
{
    return tipo != TipoBanda::CabecalhoPagina && tipo != TipoBanda::CabecalhoColunas && tipo != TipoBanda::RodapePagina;
}

// Slack in pixels, so that rounding does not make an item that merely touches the cut count as
// crossing it.
constexpr qreal Folga = 0.01;

QPair<qreal, qreal> Extensao(const ItemImpresso &item)
{
    // A line may be drawn upwards, which leaves its top below its bottom.
    return {std::min(item.area.top(), item.area.bottom()), std::max(item.area.top(), item.area.bottom())};
}

// The lowest height at or above `limite` where a band's print may be cut:
// through no line of text and no picture (frames and rules cut anywhere, a
// rich text between its lines).
qreal PontoDeCorte(const BandaImpressa &banda, qreal limite)
{
    qreal corte = limite;
    // Moving the cut can make it cross an item already passed, hence the repetition. Limit 100,
    // with a picture from 40 to 95 and then a text from 90 to 110: the first pass moves the cut to
    // 90, the second to 40. The cut only ever moves up, so the loop ends.
    for (bool mudou = true; mudou && corte > 0;) {
        mudou = false;
        for (const ItemImpresso &item : banda.itens) {
            const auto [topo, base] = Extensao(item);
            if (!(topo < corte - Folga && corte < base - Folga))
                continue;
            if (item.tipo == ItemImpresso::Tipo::Linha || item.tipo == ItemImpresso::Tipo::Retangulo)
                continue;
            // By default the whole item goes below the cut.
            qreal novo = topo;
            if (item.tipo == ItemImpresso::Tipo::TextoRico) {
                for (qreal c : item.cortes) {
                    // Line breaks are relative to the item's top: with the top at 20, breaks at
                    // 15, 30 and 45 and a cut at 60, the best is 20 + 30 = 50.
                    if (topo + c <= corte + Folga)
                        novo = std::max(novo, topo + c);
                }
            }
            if (novo < corte) {
                corte = novo;
                mudou = true;
            }
        }
    }
    // Zero or less means that nothing can stay above; assentar handles that case.
    return corte;
}

// Keeps what lies above `corte` and returns the rest, moved up to start at
// 0. `destino` tells where each item went: its index in the part kept, or
// -1 - its index in the rest. Frames, rules and rich texts crossing the cut
// go to both parts, each with its own piece.
BandaImpressa DividirBanda(BandaImpressa &banda, qreal corte, QList<qsizetype> &destino)
{
    BandaImpressa resto;
    resto.tipo = banda.tipo;
    resto.altura = banda.altura - corte;
    QList<ItemImpresso> acima;
    destino.clear();
    for (const ItemImpresso &item : std::as_const(banda.itens)) {
        const auto [topo, base] = Extensao(item);
        if (base <= corte + Folga) {
            destino.append(acima.size());
            acima.append(item);
            continue;
        }
        if (topo >= corte - Folga) {
            // The offset of one keeps index 0 of the rest apart from index 0 of the part kept: 0
            // is stored as -1, 2 as -3.
            destino.append(-1 - resto.itens.size());
            resto.itens.append(item);
            resto.itens.last().area.translate(0, -corte);
            continue;
        }
        ItemImpresso alto = item;
        ItemImpresso baixo = item;
        if (item.tipo == ItemImpresso::Tipo::TextoRico) {
            alto.area.setBottom(corte);
            baixo.area = QRectF(item.area.left(), 0, item.area.width(), base - corte);
            // Both pieces carry the whole text; this tells how far into it the lower one starts.
            // An item at 20 cut at 50 gets 30, and a second cut at 100 on the piece, which now
            // starts at 0, makes it 130.
            baixo.deslocamento = item.deslocamento + corte - topo;
            alto.cortes.clear();
            baixo.cortes.clear();
            for (qreal c : item.cortes) {
                // A break that falls on the cut itself is dropped from both pieces, as it now is
                // their edge.
                if (topo + c < corte - Folga)
                    alto.cortes.append(c);
                else if (topo + c > corte + Folga)
                    baixo.cortes.append(topo + c - corte);
            }
        } else {
            // The edge that meets the cut depends on the drawing direction, and each piece keeps
            // that direction.
            const bool descendo = item.area.top() <= item.area.bottom();
            if (descendo) {
                alto.area.setBottom(corte);
                baixo.area.setTop(corte);
            } else {
                alto.area.setTop(corte);
                baixo.area.setBottom(corte);
            }
            baixo.area.translate(0, -corte);
        }
        // A split item is tracked by its upper piece only.
        destino.append(acima.size());
        acima.append(alto);
        resto.itens.append(baixo);
    }
    // Replaced only now, because the loop reads these items by reference.
    banda.itens = acima;
    banda.altura = corte;
    return resto;
}

// Lays a report out on pages. Events run once, in the order the bands
// print; the texts that need the number of pages are printed again once it
// is known.
class Gerador
{
public:
    explicit Gerador(Relatorio &relatorio);
    Documento executar();

private:
    struct Pendente
    {
        qsizetype pagina;
        qsizetype banda;
        // Index within the band; it has to be remapped whenever the band is cut.
        qsizetype item;
        // Borrowed from the report, which must outlive the layout.
        const TextoSistema *elemento;
        QFont fonteBanda;
        // Items are produced relative to the band, so a reprinted one has to be moved here again.
        QPointF origem;
    };
    // A band produced while a kept-together block is collected, placed when
    // the block is whole.
    struct Retida
    {
        BandaImpressa impressa;
        QList<Pendente> pendentes;
        bool divisivel;
    };
    struct AgregadoNoEscopo
    {
        Agregado *agregado;
        int grupo;  // -1: the whole report
    };

    QList<Banda *> bandasDoTipo(TipoBanda tipo) const;
    qreal alturaRodapes() const;
    void recolherAgregados();
    void zerarAgregados(int aPartirDoGrupo);

    void abrirPagina();
    void fecharPagina();
    // Measures and places the band; breaks the page first when it does not
    // fit (`reserva` more must fit below it). False when it did not print.
    bool imprimirBanda(Banda &banda, qreal reserva = 0, const FonteDados *dados = nullptr);
    BandaImpressa produzir(Banda &banda, const Contexto &contexto, QList<Pendente> &pendentes) const;
    // Places a produced band from the current height on; a splittable one
    // is cut over as many pages as it needs.
    void assentar(BandaImpressa &impressa, QList<Pendente> &pendentes, bool dividir);
    void assentarBloco();
    void colocar(BandaImpressa &impressa, QList<Pendente> &pendentes, bool conteudo);
    Contexto contexto(const Banda &banda, const FonteDados *dados) const;
    void imprimirRegistro();
    void guardarRegistro();
    void fecharGrupos(int ate);
    void abrirGrupos(int aPartirDe);
    void imprimirPendentes();

    Relatorio &m_rel;
    FonteDados *m_dados;
    Documento m_doc;
    // Read once, so that every page shows the same moment.
    QDateTime m_agora;
    QSizeF m_pagina;
    QMarginsF m_margens;  // pixels
    // Where the next band goes; `m_limite` is where the page footers begin, and content should end
    // above it.
    qreal m_y = 0;
    qreal m_limite = 0;
    bool m_temConteudo = false;  // a band that may move to the next page
    bool m_temDados = false;     // a group or detail band
    QList<AgregadoNoEscopo> m_agregados;
    // The last row printed, for the bands that print after the cursor left it.
    std::unique_ptr<LinhaGuardada> m_ultimo;
    QList<Pendente> m_pendentes;
    qreal m_reservaDetalhe = 0;
    // The outermost open group kept together (-1: none) and its bands so far.
    int m_grupoJunto = -1;
    QList<Retida> m_bloco;
};

Gerador::Gerador(Relatorio &relatorio)
    : m_rel(relatorio)
    , m_dados(relatorio.dados())
    , m_agora(Relogio::Agora())
    , m_pagina(relatorio.tamanhoEmPixels())
    , m_margens(relatorio.margens() * PixelsPorMm)
{
    m_doc.titulo = relatorio.titulo();
    m_doc.layout = relatorio.layout();
    m_doc.tamanho = m_pagina;
    // Space asked for below a group header, so that it does not stay alone at the foot of a page
    // without its first row.
    for (Banda *b : bandasDoTipo(TipoBanda::Detalhe))
        m_reservaDetalhe += b->altura();
}

QList<Banda *> Gerador::bandasDoTipo(TipoBanda tipo) const
{
    QList<Banda *> lista;
    for (const auto &b : m_rel.bandas()) {
        if (b->tipo() == tipo)
            lista.append(b.get());
    }
    return lista;
}

qreal Gerador::alturaRodapes() const
{
    qreal altura = 0;
    for (Banda *b : bandasDoTipo(TipoBanda::RodapePagina)) {
        if (b->isVisible())
            altura += b->altura();
    }
    return altura;
}

void Gerador::recolherAgregados()
{
    // Scope follows placement: an aggregate in a group's header or footer belongs to that group,
    // one in any other band to the whole report.
    auto recolher = [this](const Banda *banda, int grupo) {
        if (!banda)
            return;
        for (const auto &e : banda->elementos()) {
            if (auto *a = dynamic_cast<Agregado *>(e.get()))
                m_agregados.append({a, grupo});
        }
    };
    for (const auto &b : m_rel.bandas())
        recolher(b.get(), -1);
    for (int g = 0; g < int(m_rel.grupos().size()); ++g) {
        recolher(m_rel.grupos().at(g)->cabecalho(), g);
        recolher(m_rel.grupos().at(g)->rodape(), g);
    }
}

void Gerador::zerarAgregados(int aPartirDoGrupo)
{
    for (const AgregadoNoEscopo &a : std::as_const(m_agregados)) {
        // With groups 0, 1 and 2, a change in group 1 clears 1 and 2 but keeps the totals of group
        // 0 and of the report; -1 clears everything.
        if (a.grupo >= aPartirDoGrupo)
            a.agregado->zerar();
    }
}

Contexto Gerador::contexto(const Banda &banda, const FonteDados *dados) const
{
    Contexto c;
    c.dados = dados ? dados : m_dados;
    // These bands print when the cursor already stands on the next row or past the end, so they
    // also get the last row printed.
    if (banda.tipo() == TipoBanda::RodapeGrupo || banda.tipo() == TipoBanda::Resumo)
        c.ultimoRegistro = m_ultimo.get();
    c.agora = m_agora;
    // The page is appended before its bands print, so the count is the current page's number, from
    // 1.
    c.pagina = int(m_doc.paginas.size());
    return c;
}

BandaImpressa Gerador::produzir(Banda &banda, const Contexto &contexto, QList<Pendente> &pendentes) const
{
    // The band's own font if it has one, otherwise the report's.
    const QFont fonteBanda = banda.fonte().value_or(m_rel.fonte());
    BandaImpressa impressa;
    impressa.tipo = banda.tipo();
    impressa.altura = banda.altura();
    impressa.itens.reserve(qsizetype(banda.elementos().size()) + std::popcount(uint(banda.bordas().toInt())));
    for (const auto &e : banda.elementos()) {
        if (!e->isVisible())
            continue;
        const qsizetype antes = impressa.itens.size();
        // A growing element keeps the space the design left below it.
        const qreal folga = std::max<qreal>(0, banda.altura() - e->area().bottom());
        // In a band 40 high, an element ending at 30 leaves 10 below it; if its print comes back
        // as 70, the band grows to 80. The tallest result wins.
        impressa.altura = std::max(impressa.altura, e->imprimir(contexto, fonteBanda, impressa.itens) + folga);
        const auto *sistema = dynamic_cast<const TextoSistema *>(e.get());
        // The size test matters: an element that printed nothing has no item to replace later.
        if (sistema && sistema->dependeDoTotal() && impressa.itens.size() > antes)
            pendentes.append({0, 0, antes, sistema, fonteBanda, {}});
    }
    const qreal largura = m_rel.larguraUtil();
    // Made after the elements, because the bottom and side lines need the height the band has
    // grown to.
    const struct { Banda::Borda borda; QLineF linha; } bordas[] = {
        {Banda::Topo, QLineF(0, 0, largura, 0)},
        {Banda::Base, QLineF(0, impressa.altura, largura, impressa.altura)},
        {Banda::Esquerda, QLineF(0, 0, 0, impressa.altura)},
        {Banda::Direita, QLineF(largura, 0, largura, impressa.altura)},
    };
    for (const auto &b : bordas) {
        if (banda.bordas().testFlag(b.borda)) {
            ItemImpresso linha;
            linha.tipo = ItemImpresso::Tipo::Linha;
            linha.area = QRectF(b.linha.p1(), b.linha.p2());
            impressa.itens.append(std::move(linha));
        }
    }
    return impressa;
}

bool Gerador::imprimirBanda(Banda &banda, qreal reserva, const FonteDados *dados)
{
    bool imprimir = true;
    if (banda.antesImprimir)
        banda.antesImprimir(banda, imprimir);
    // Visibility is tested after the event, so the handler can still hide the band.
    if (!imprimir || !banda.isVisible())
        return false;

    QList<Pendente> pendentes;
    BandaImpressa impressa = produzir(banda, contexto(banda, dados), pendentes);
    const bool conteudo = EhConteudo(banda.tipo());
    const bool dividir = conteudo && banda.divisivel();
    // Within a kept-together group nothing is placed yet: the bands wait until assentarBloco knows
    // the height of the whole block.
    if (conteudo && m_grupoJunto >= 0) {
        m_bloco.append({std::move(impressa), std::move(pendentes), dividir});
    } else {
        // With the limit at 1000, a band of 40 at 950 with a reserve of 30 reaches 1020 and moves
        // on. A page still without content is not left, or a band taller than a page would leave a
        // blank one behind.
        if (conteudo && !dividir && m_temConteudo && m_y + impressa.altura + reserva > m_limite) {
            fecharPagina();
            abrirPagina();
            // Produced a second time because the page number in the context has changed; the old
            // pending entries must go or they would be listed twice. The event before printing is
            // not repeated.
            pendentes.clear();
            impressa = produzir(banda, contexto(banda, dados), pendentes);
        }
        assentar(impressa, pendentes, dividir);
    }
    if (banda.depoisImprimir)
        banda.depoisImprimir(banda);
    return true;
}

void Gerador::assentar(BandaImpressa &impressa, QList<Pendente> &pendentes, bool dividir)
{
    const bool conteudo = EhConteudo(impressa.tipo);
    if (dividir) {
        while (m_y + impressa.altura > m_limite) {
            qreal corte = PontoDeCorte(impressa, m_limite - m_y);
            // Nothing can stay above the cut, but a fresh page offers more room: try again there.
            if (corte <= 0 && m_temConteudo) {
                fecharPagina();
                abrirPagina();
                continue;
            }
            // Not even one line fits an empty page: cut through it.
            if (corte <= 0)
                corte = m_limite - m_y;
            // No room at all even on a fresh page: leave the loop and place the band as it is,
            // otherwise it would never end.
            if (corte <= 0)
                break;
            QList<qsizetype> destino;
            BandaImpressa resto = DividirBanda(impressa, corte, destino);
            QList<Pendente> pendentesResto;
            // Runs backwards so that takeAt does not shift entries still to be visited; prepend
            // restores their order.
            for (qsizetype i = pendentes.size() - 1; i >= 0; --i) {
                Pendente &p = pendentes[i];
                p.item = destino.at(p.item);
                if (p.item < 0) {
                    // Reverses the coding of DividirBanda: -3 becomes index 2 of the rest.
                    p.item = -p.item - 1;
                    pendentesResto.prepend(pendentes.takeAt(i));
                }
            }
            colocar(impressa, pendentes, conteudo);
            fecharPagina();
            abrirPagina();
            impressa = std::move(resto);
            pendentes = std::move(pendentesResto);
        }
    }
    colocar(impressa, pendentes, conteudo);
}

// The block moves whole to a new page when the rest of this one is too
// short for it and the page already holds rows; a block taller than a page
// starts there too and its bands then break the pages one by one (a
// splittable band is cut, any other moves on whole).
void Gerador::assentarBloco()
{
    QList<Retida> bloco;
    // The block is taken out and closed before it is placed, which leaves the state free for
    // another group to collect its own.
    bloco.swap(m_bloco);
    m_grupoJunto = -1;
    qreal altura = 0;
    for (const Retida &r : std::as_const(bloco))
        altura += r.impressa.altura;
    // Tests rows and not just content: a block that follows only the title stays on the title's
    // page.
    if (m_temDados && m_y + altura > m_limite) {
        fecharPagina();
        abrirPagina();
    }
    for (Retida &r : bloco) {
        if (!r.divisivel && m_temConteudo && m_y + r.impressa.altura > m_limite) {
            fecharPagina();
            abrirPagina();
        }
        assentar(r.impressa, r.pendentes, r.divisivel);
    }
}

void Gerador::colocar(BandaImpressa &impressa, QList<Pendente> &pendentes, bool conteudo)
{
    // From here on the items are in page coordinates, and so are their column starts.
    const QPointF origem(m_margens.left(), m_y);
    impressa.topo = m_y;
    for (ItemImpresso &item : impressa.itens) {
        item.area.translate(origem);
        item.coluna += origem.x();
    }
    Pagina &pagina = m_doc.paginas.last();
    for (Pendente &p : pendentes) {
        p.pagina = m_doc.paginas.size() - 1;
        // The band's index is the list's size before the append below, so this loop has to come
        // first.
        p.banda = pagina.bandas.size();
        p.origem = origem;
        m_pendentes.append(p);
    }
    pagina.bandas.append(impressa);
    m_y += impressa.altura;
    m_temConteudo = m_temConteudo || conteudo;
    // A title is content but not data; otherwise a page break before the first group would leave
    // the title alone on its page.
    m_temDados = m_temDados || (conteudo && impressa.tipo != TipoBanda::Titulo);
}

void Gerador::abrirPagina()
{
    // Has to be read before the new page is appended.
    const bool primeira = m_doc.paginas.isEmpty();
    m_doc.paginas.append(Pagina());
    m_y = m_margens.top();
    m_limite = m_pagina.height() - m_margens.bottom() - alturaRodapes();
    // Cleared before the bands below print, since a title sets it again.
    m_temConteudo = false;
    m_temDados = false;
    for (Banda *b : bandasDoTipo(TipoBanda::CabecalhoPagina))
        imprimirBanda(*b);
    if (primeira) {
        for (Banda *b : bandasDoTipo(TipoBanda::Titulo))
            imprimirBanda(*b);
    }
    for (Banda *b : bandasDoTipo(TipoBanda::CabecalhoColunas))
        imprimirBanda(*b);
}

void Gerador::fecharPagina()
{
    // The footers stand at the bottom of the page wherever the content ended, starting at the same
    // height that `m_limite` marks.
    m_y = m_pagina.height() - m_margens.bottom() - alturaRodapes();
    for (Banda *b : bandasDoTipo(TipoBanda::RodapePagina))
        imprimirBanda(*b);
}

void Gerador::guardarRegistro()
{
    m_ultimo = m_dados->guardarLinha();
}

void Gerador::imprimirRegistro()
{
    bool impresso = false;
    // The call stands first on purpose: the other way round, the first printed band would keep the
    // following detail bands from printing.
    for (Banda *b : bandasDoTipo(TipoBanda::Detalhe))
        impresso = imprimirBanda(*b) || impresso;
    // A row counts once however many detail bands it has, and not at all when none of them
    // printed.
    if (impresso) {
        Contexto c;
        c.dados = m_dados;
        for (const AgregadoNoEscopo &a : std::as_const(m_agregados))
            a.agregado->acumular(c);
    }
    for (Banda *b : bandasDoTipo(TipoBanda::SubDetalhe)) {
        FonteDados *sub = b->dados();
        if (!sub)
            continue;
        // The inner source is walked from its start again for every outer row, and its bands read
        // their fields from it.
        for (sub->primeiro(); !sub->fim(); sub->proximo())
            imprimirBanda(*b, 0, sub);
    }
    // Must happen before the cursor advances: group footers and the summary print later and read
    // this row.
    guardarRegistro();
}

void Gerador::fecharGrupos(int ate)
{
    const auto &grupos = m_rel.grupos();
    // Innermost group first. The footers print before abrirGrupos clears the aggregates, so their
    // totals are still there.
    for (int g = int(grupos.size()) - 1; g >= ate; --g) {
        if (Banda *rodape = grupos.at(g)->rodape())
            imprimirBanda(*rodape);
        // Only the group that opened the block settles it, with its own footer included.
        if (g == m_grupoJunto)
            assentarBloco();
    }
}

void Gerador::abrirGrupos(int aPartirDe)
{
    const auto &grupos = m_rel.grupos();
    zerarAgregados(aPartirDe);
    for (int g = aPartirDe; g < int(grupos.size()); ++g) {
        // A page break inside a block ends the block early, so that the bands collected so far
        // land before the break.
        if (grupos.at(g)->quebraPagina && m_grupoJunto >= 0)
            assentarBloco();
        // A page without rows is not left, which avoids a blank page before the first group.
        if (grupos.at(g)->quebraPagina && m_temDados) {
            fecharPagina();
            abrirPagina();
        }
        // Only the outermost such group opens a block; inner ones are collected with it.
        if (grupos.at(g)->manterJunto && m_grupoJunto < 0)
            m_grupoJunto = g;
        if (Banda *cabecalho = grupos.at(g)->cabecalho())
            imprimirBanda(*cabecalho, m_reservaDetalhe);
    }
}

void Gerador::imprimirPendentes()
{
    const int total = int(m_doc.paginas.size());
    for (const Pendente &p : std::as_const(m_pendentes)) {
        // Carries the time, the page and the total but no data, which is all that is passed to
        // these texts.
        Contexto c;
        c.agora = m_agora;
        c.pagina = int(p.pagina) + 1;
        c.totalPaginas = total;
        QList<ItemImpresso> novo;
        p.elemento->imprimir(c, p.fonteBanda, novo);
        ItemImpresso &item = m_doc.paginas[p.pagina].bandas[p.banda].itens[p.item];
        // Only the item changes: the band keeps the height measured in the first printing.
        item = novo.constFirst();
        item.area.translate(p.origem);
        item.coluna += p.origem.x();
    }
}

Documento Gerador::executar()
{
    bool imprimir = true;
    if (m_rel.antesImprimir)
        m_rel.antesImprimir(imprimir);
    // A cancelled report returns a document without pages.
    if (!imprimir)
        return m_doc;

    recolherAgregados();
    zerarAgregados(-1);
    abrirPagina();
    if (m_dados) {
        const auto &grupos = m_rel.grupos();
        QStringList chaves(grupos.size());
        bool primeiro = true;
        for (m_dados->primeiro(); !m_dados->fim(); m_dados->proximo()) {
            // The number of groups stands for "no change": closing and opening from there does
            // nothing.
            int mudou = int(grupos.size());
            for (int g = 0; g < int(grupos.size()); ++g) {
                const QString chave = grupos.at(g)->chaveAtual(*m_dados);
                // Takes the outermost change. Keys A, B, C followed by A, D, C give 1, so groups 2
                // and 1 close and then 1 and 2 open, although C is the same. The loop still goes
                // on to refresh every key.
                if (mudou == int(grupos.size()) && (primeiro || chave != chaves.at(g)))
                    mudou = g;
                chaves[g] = chave;
            }
            if (!primeiro)
                fecharGrupos(mudou);
            abrirGrupos(mudou);
            imprimirRegistro();
            primeiro = false;
        }
        // Without rows no group was opened, so there is none to close; the summary prints all the
        // same.
        if (!primeiro)
            fecharGrupos(0);
    }
    for (Banda *b : bandasDoTipo(TipoBanda::Resumo))
        imprimirBanda(*b);
    fecharPagina();
    // Has to wait for the last page to close, as only then is the number of pages final.
    imprimirPendentes();
    return m_doc;
}

} // namespace

Banda::Banda(TipoBanda tipo, qreal altura)
    : m_tipo(tipo)
    , m_altura(altura)
{
}

Grupo::Grupo(const QString &campo)
    : m_campo(campo)
{
}

Banda *Grupo::adicionarCabecalho(qreal altura)
{
    // A second call replaces the band and leaves earlier pointers to it dangling.
    m_cabecalho = std::make_unique<Banda>(TipoBanda::CabecalhoGrupo, altura);
    return m_cabecalho.get();
}

Banda *Grupo::adicionarRodape(qreal altura)
{
    m_rodape = std::make_unique<Banda>(TipoBanda::RodapeGrupo, altura);
    return m_rodape.get();
}

QString Grupo::chaveAtual(const FonteDados &dados) const
{
    // A key function takes precedence; otherwise rows group by the field's displayed text, so
    // values that look alike stay together.
    return chave ? chave(dados) : dados.texto(m_campo);
}

Relatorio::Relatorio()
{
    // Comes before the default font below, whose family is one of those given a substitute.
    PrepararFontes();
    ReutilizarBlocosGrandes();
    m_fonte = QFont(QStringLiteral("Arial"));
    m_fonte.setPixelSize(13);
}

Relatorio::~Relatorio() = default;

QPageLayout Relatorio::layout() const
{
    return QPageLayout(m_tamanho, m_orientacao, m_margens, QPageLayout::Millimeter);
}

QSizeF Relatorio::tamanhoEmPixels() const
{
    // The full sheet, margins included; larguraUtil takes the side margins off.
    return layout().fullRect(QPageLayout::Millimeter).size() * PixelsPorMm;
}

qreal Relatorio::larguraUtil() const
{
    return tamanhoEmPixels().width() - (m_margens.left() + m_margens.right()) * PixelsPorMm;
}

Banda *Relatorio::adicionarBanda(TipoBanda tipo, qreal altura)
{
    // Group bands are made through Grupo, where the layout looks for them; here they would never
    // print.
    Q_ASSERT(tipo != TipoBanda::CabecalhoGrupo && tipo != TipoBanda::RodapeGrupo);
    // Held by pointer, so the returned address stays valid as more bands are added.
    m_bandas.push_back(std::make_unique<Banda>(tipo, altura));
    return m_bandas.back().get();
}

Grupo *Relatorio::adicionarGrupo(const QString &campo)
{
    m_grupos.push_back(std::make_unique<Grupo>(campo));
    return m_grupos.back().get();
}

Documento Relatorio::gerar()
{
    // Pages and pending texts start afresh in each call; the aggregates live in the report's own
    // elements and are cleared by executar.
    return Gerador(*this).executar();
}

} // namespace rel
