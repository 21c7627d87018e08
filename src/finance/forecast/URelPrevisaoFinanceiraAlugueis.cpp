/*
 * Lays out a month's computed rent forecast as printed bands. The constructor puts only a line's
 * index and owner name into an in-memory source, attaches it to the report, then builds the
 * header, detail, owner footer and summary in turn. Headings and summary texts are fixed at that
 * moment, while the detail and the owner footer are filled by callbacks as the bands print. The
 * detail callback finds the full line by its index and leaves that line's group in m_grupoAtual,
 * from which the footer callback picks its sums.
 */
#include "finance/forecast/URelPrevisaoFinanceiraAlugueis.h"

#include "entries/ApoioRelatoriosLancamentos.h"
#include "platform/report/FonteDados.h"

namespace {

struct Coluna
{
    qreal x, largura;
};

// The detail's columns, left to right.
enum {
    // The position table, the titles and the detail's texts are indexed by these values, so a
    // column added or moved here must change in those three as well. NColunas stays last because
    // it sizes them.
    Marca, Codigo, Proprietario, Locatario,
    DiaLoc, ValorLoc, LancLoc, TotalLoc,
    DiaProp, ValorProp, Percentual, TaxaAdm, LancProp, TotalProp,
    NColunas
};

// In the enum's order. Columns must not overlap: DiaLoc runs from 404 to 428 and ValorLoc starts
// at 430. The wider gap from 664 to 680 parts the tenant side from the owner side.
constexpr Coluna Colunas[NColunas] = {
    {0, 8},     {10, 40},   {54, 170},  {228, 170}, {404, 24}, {430, 78},  {510, 72},
    {584, 80},  {680, 24},  {706, 78},  {786, 44},  {832, 70}, {904, 66}, {972, 74},
};

const QColor Verde(0, 128, 0);
const QColor Vermelho(Qt::red);

rel::Rotulo *Celula(rel::Banda *banda, int coluna, qreal y, const QString &texto = {}, bool negrito = false)
{
    // Amounts and the percentage are right-aligned. DiaProp lies among them but holds a day, so it
    // is left out of the range.
    const bool valor = coluna >= ValorLoc && coluna != DiaProp;
    return RotuloRelatorio(banda, Colunas[coluna].x, y, Colunas[coluna].largura, texto, negrito, valor);
}

Currency Absoluto(Currency c) { return c < Currency() ? -c : c; }

// A net as the summary shows it: its absolute value, green from 0 up, red below.
void MostrarLiquido(rel::Rotulo *r, Currency liquido)
{
    r->setTexto(ValorRelatorio(Absoluto(liquido)));
    // The text has lost its sign, so the colour alone tells a negative net from a positive one.
    r->setCor(liquido < Currency() ? Vermelho : Verde);
}

// The sum of two nets as shown: "+ " green above 0, "- " red below, a bare
// green 0,00 for none.
void MostrarSoma(rel::Rotulo *r, Currency a, Currency b)
{
    // Each net is rounded before adding, so the sum agrees with the nets as rounded: 10.004 and
    // 5.004 give 15.00, where rounding only the total would give 15.01.
    const Currency soma = a.rounded2() + b.rounded2();
    const QString sinal = soma > Currency() ? QStringLiteral("+ ") : soma < Currency() ? QStringLiteral("- ") : QString();
    r->setTexto(sinal + ValorRelatorio(Absoluto(soma)));
    r->setCor(soma < Currency() ? Vermelho : Verde);
}

} // namespace

TFrm_RelPrevisaoFinanceiraAlugueis::TFrm_RelPrevisaoFinanceiraAlugueis(QObject *owner, TDM &dm, const PedidoPrevisao &pedido,
                                                                     PrevisaoMes previsao)
    : TFrm_RelPai(owner, dm)
    , m_pedido(pedido)
    , m_previsao(std::move(previsao))
    , m_linhas(std::make_unique<rel::FonteMemoria>(
          QList<rel::Campo>{{QStringLiteral("INDICE"), {}, ds::FieldType::Integer}, {QStringLiteral("CL_NOME_1"), {}, ds::FieldType::String}}))
{
    // INDICE is the position in m_previsao.linhas, so that list must keep its order and size once
    // the source is filled. The parameter has been moved from by now, hence the reads from the
    // member. CL_NOME_1 is there for the owner group to break on.
    for (qsizetype i = 0; i < m_previsao.linhas.size(); ++i)
        m_linhas->adicionar({int(i), m_previsao.linhas.at(i).proprietario});
    // The report gets a plain pointer; m_linhas keeps the ownership and must live as long as the
    // report reads rows.
    Rep1.setDados(m_linhas.get());
    // The page is turned before the header is built, because montarCabecalho places its right-hand
    // labels from the usable width.
    SetPaisagem();
    SetTitulo(QStringLiteral("Previsão Financeira de Aluguéis"));
    montarCabecalho();
    montarDetalhe();
    montarRodapeProprietario();
    montarResumo();
}

// Defined here because the header only forward-declares rel::FonteMemoria, and the unique_ptr
// needs the complete type to delete it.
TFrm_RelPrevisaoFinanceiraAlugueis::~TFrm_RelPrevisaoFinanceiraAlugueis() = default;

void TFrm_RelPrevisaoFinanceiraAlugueis::montarCabecalho()
{
    const qreal largura = Rep1.larguraUtil();
    LblDescr->setTexto(m_pedido.ordem);
    LblMes = RotuloRelatorio(RLBand1, largura - 300, 56, 300, QStringLiteral("Referente ao Mês ") + m_pedido.mes, true, true);
    LblFiltro = RotuloRelatorio(RLBand1, largura - 500, 40, 500, m_pedido.filtro, false, true);
    LblFiltro->setVisible(!m_pedido.filtro.isEmpty());

    RLBand4->setAltura(34);
    RotuloRelatorio(RLBand4, 0, 1, 300, QStringLiteral("+ Locações com mais de um proprietário"));
    // The caption is centred over the tenant columns, from DiaLoc's left edge to TotalLoc's right
    // edge: 584 + 80 - 404 = 260 wide. The owners' caption below does the same from 680 to 1046.
    RotuloRelatorio(RLBand4, Colunas[DiaLoc].x, 1, Colunas[TotalLoc].x + Colunas[TotalLoc].largura - Colunas[DiaLoc].x,
                    QStringLiteral("Locatários"), true)
        ->setAlinhamento(Qt::AlignHCenter | Qt::AlignVCenter);
    RotuloRelatorio(RLBand4, Colunas[DiaProp].x, 1, Colunas[TotalProp].x + Colunas[TotalProp].largura - Colunas[DiaProp].x,
                    QStringLiteral("Proprietários"), true)
        ->setAlinhamento(Qt::AlignHCenter | Qt::AlignVCenter);
    const QString titulos[NColunas] = {{}, QStringLiteral("Código"), QStringLiteral("Proprietário"), QStringLiteral("Locatário"),
                                       QStringLiteral("Dia"), QStringLiteral("Valor"), QStringLiteral("Lançtos"), QStringLiteral("Total"),
                                       QStringLiteral("Dia"), QStringLiteral("Valor"), QStringLiteral("%"), QStringLiteral("Tx Adm"),
                                       QStringLiteral("Lançtos"), QStringLiteral("Total")};
    // Starts after Marca, which has no title; the "+" legend above explains that column.
    for (int c = Codigo; c < NColunas; ++c) {
        rel::Rotulo *r = Celula(RLBand4, c, 18, titulos[c], true);
        // The entries' titles follow the same options as their cells and sums, so such a column
        // disappears as a whole. The others keep their places.
        if ((c == LancLoc && !m_pedido.opcoes.locatarios) || (c == LancProp && !m_pedido.opcoes.proprietarios))
            r->setVisible(false);
    }
}

void TFrm_RelPrevisaoFinanceiraAlugueis::montarDetalhe()
{
    // The cells are created once and reused: the callback below only replaces their texts before a
    // line prints.
    QList<rel::Rotulo *> celulas;
    for (int c = 0; c < NColunas; ++c)
        celulas << Celula(RLDetailGrid1, c, 1);
    celulas[LancLoc]->setVisible(m_pedido.opcoes.locatarios);
    celulas[LancProp]->setVisible(m_pedido.opcoes.proprietarios);
    // The list is captured by value because the callback runs after this method has returned. The
    // labels it points to must still exist then.
    RLDetailGrid1->antesImprimir = [this, celulas](rel::Banda &, bool &) {
        const LinhaPrevisao &l = m_previsao.linhas.at(Rep1.dados()->valor(QStringLiteral("INDICE")).toInt());
        // The owner footer prints after its group's last line, when this still holds that line's
        // group.
        m_grupoAtual = l.grupo;
        const PrevisaoLocacaoMes &p = l.p;
        const QString textos[NColunas] = {
            l.variosProprietarios ? QStringLiteral("+") : QString(),
            QString::number(l.codigo),
            l.proprietario,
            l.locatario,
            l.diaLocatario,
            ValorRelatorio(p.ValorLocatario),
            ValorRelatorio(p.LancamentosLocatario),
            ValorRelatorio(p.TotalLocatario()),
            l.diaProprietario,
            ValorRelatorio(p.ValorPrevisto),
            ValorRelatorio(p.PercentualTaxa),
            ValorRelatorio(p.ValorTaxa),
            ValorRelatorio(p.LancamentosProprietario),
            ValorRelatorio(p.TotalProprietario()),
        };
        // The texts go in by position, so their order above must be the enum's. Hidden cells get a
        // text too.
        for (int c = 0; c < NColunas; ++c)
            celulas[c]->setTexto(textos[c]);
    };
}

// With the totaliser, an owner of two or more consecutive lines gets their
// sums after the last one.
void TFrm_RelPrevisaoFinanceiraAlugueis::montarRodapeProprietario()
{
    // The group breaks when the owner's name changes from one row to the next, so an owner's lines
    // are summed together only if they are consecutive.
    rel::Grupo *grupo = Rep1.adicionarGrupo(QStringLiteral("CL_NOME_1"));
    RLBand5 = grupo->adicionarRodape(20);
    RLBand5->setBordas(rel::Banda::Topo);
    // The caption takes the room of the code and the two names: 404 - 10 = 394 wide.
    rel::Rotulo *legenda = RotuloRelatorio(RLBand5, Colunas[Codigo].x, 3, Colunas[DiaLoc].x - Colunas[Codigo].x, {}, true);
    // Must match the order of the callback's values one to one. Positions 1 and 5, hidden below by
    // option, are LancLoc and LancProp.
    const int colunas[] = {ValorLoc, LancLoc, TotalLoc, ValorProp, TaxaAdm, LancProp, TotalProp};
    QList<rel::Rotulo *> somas;
    for (int c : colunas)
        somas << Celula(RLBand5, c, 3, {}, true);
    somas[1]->setVisible(m_pedido.opcoes.locatarios);
    somas[5]->setVisible(m_pedido.opcoes.proprietarios);
    RLBand5->antesImprimir = [this, legenda, somas](rel::Banda &, bool &imprimir) {
        const GrupoPrevisao g = m_previsao.grupos.value(m_grupoAtual);
        const SomasPrevisao &s = g.somas;
        // Clearing this flag keeps the band off the page, so the labels need no new texts in that
        // case.
        imprimir = m_pedido.totalizador && s.linhas >= 2;
        if (!imprimir)
            return;
        legenda->setTexto(QStringLiteral("Valor Total - Proprietário(a): ") + g.proprietario);
        const Currency valores[] = {s.valorLocatario, s.lancamentosLocatario, s.totalLocatario, s.valores,
                                    s.taxas, s.lancamentosProprietario, s.totalProprietario};
        for (int i = 0; i < 7; ++i)
            somas[i]->setTexto(ValorRelatorio(valores[i]));
    };
}

void TFrm_RelPrevisaoFinanceiraAlugueis::montarResumo()
{
    const SomasPrevisao &t = m_previsao.totais;
    const ResumoLancamentos &r = m_previsao.resumo;
    // The tenant's "Valor" total is the sum of the forecast rents, as the owner's.
    const std::pair<int, Currency> totais[] = {
        {ValorLoc, t.valores},      {LancLoc, t.lancamentosLocatario}, {TotalLoc, t.totalLocatario},
        {ValorProp, t.valores},     {TaxaAdm, Absoluto(t.taxas)},      {LancProp, t.lancamentosProprietario},
        {TotalProp, t.totalProprietario},
    };
    // The fee total is printed without its sign, and the entries' totals are hidden under the same
    // options as their columns.
    for (const auto &[coluna, valor] : totais) {
        rel::Rotulo *c = Celula(RLBand3, coluna, 5, ValorRelatorio(valor), true);
        if ((coluna == LancLoc && !m_pedido.opcoes.locatarios) || (coluna == LancProp && !m_pedido.opcoes.proprietarios))
            c->setVisible(false);
    }

    // Under a filter only the totals line shows: the summary covers every rental.
    if (!m_pedido.filtro.isEmpty()) {
        RLBand3->setAltura(24);
        return;
    }
    RLBand3->setAltura(221);
    const auto rotulo = [this](qreal x, qreal y, qreal largura, const QString &texto, bool negrito = false, bool direita = false) {
        return RotuloRelatorio(RLBand3, x, y, largura, texto, negrito, direita);
    };
    rotulo(10, 30, 400, QStringLiteral("Resumo Financeiro (Valores)"), true);
    // Left edges of the two halves and the width of a caption. Amounts therefore start at 20 + 190
    // = 210 and 480 + 190 = 670.
    const qreal e = 20, d = 480, v = 190;
    // The fee's sign is dropped before subtracting, so rents of 1000 with fees of 100 or of -100
    // both leave 900 to pay.
    const Currency pagar = t.valores - Absoluto(t.taxas);
    const struct
    {
        qreal x;
        qreal y;
        const char *texto;
        Currency valor;
    } linhas[] = {
        {e, 50, "Aluguel - Receber Locatário:", t.valores},
        {d, 50, "Aluguél - Pagar Proprietário:", pagar},
        {e, 82, "Total - Receber Locatário:", Absoluto(t.totalLocatario)},
        {d, 82, "Total - Pagar Proprietário:", Absoluto(t.totalProprietario)},
    };
    for (const auto &l : linhas) {
        // The captions are plain char literals with accents, so they must be decoded as UTF-8.
        rotulo(l.x, l.y, v, QString::fromUtf8(l.texto), true);
        rotulo(l.x + v, l.y, 100, ValorRelatorio(l.valor), true, true);
    }
    rotulo(e, 66, v, QStringLiteral("Lançamentos Locatários:"), true);
    // Adds the passed-on and the not passed-on net; the blocks further down show the same two nets
    // apart.
    MostrarSoma(rotulo(e + v, 66, 100, {}, true, true), r.locatarioRepassados.liquido, r.locatarioNaoRepassados.liquido);
    rotulo(d, 66, v, QStringLiteral("Lançamentos Proprietários:"), true);
    MostrarSoma(rotulo(d + v, 66, 100, {}, true, true), r.proprietarioRepassados.liquido, r.proprietarioNaoRepassados.liquido);

    const struct
    {
        qreal x;
        const char *titulo;
        const BlocoResumo &locatario, &proprietario;
    } blocos[] = {
        {e, "Lançamentos Repassados", r.locatarioRepassados, r.proprietarioRepassados},
        {d, "Lançamentos Não Repassados", r.locatarioNaoRepassados, r.proprietarioNaoRepassados},
    };
    for (const auto &b : blocos) {
        rotulo(b.x, 108, 400, QString::fromUtf8(b.titulo), true);
        const std::pair<const char *, const BlocoResumo *> lados[] = {{"Locatário:", &b.locatario}, {"Proprietário:", &b.proprietario}};
        qreal x = b.x;
        for (const auto &[lado, bloco] : lados) {
            rotulo(x, 126, 80, QString::fromUtf8(lado), true);
            MostrarLiquido(rotulo(x + 80, 126, 100, {}, true, true), bloco->liquido);
            rotulo(x + 10, 142, 70, QStringLiteral("Crédito"));
            // Credit and debit are shown as absolute values without colour, since their captions
            // already tell them apart.
            rotulo(x + 80, 142, 100, ValorRelatorio(Absoluto(bloco->credito)), false, true);
            rotulo(x + 10, 158, 70, QStringLiteral("Débito"));
            rotulo(x + 80, 158, 100, ValorRelatorio(Absoluto(bloco->debito)), false, true);
            // The owner's side sits 200 to the right of the tenant's, giving 20 and 220 in the
            // left block, 480 and 680 in the right one.
            x += 200;
        }
    }
    // The last row, at 190, has to fit in the height of 221 set above; further rows need a taller
    // band.
    rotulo(e, 190, 500, QStringLiteral("Considerando locações pagas na data de vencimento"), false);
}
