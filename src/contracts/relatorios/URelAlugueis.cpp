/*
 * Lays out the rent reports: detailed ones for rents paid to owners and received from tenants,
 * condensed lists of such receipts, and an owner statement. In the detailed ones each receipt is a
 * group: its header loads the receipt's items, the detail band prints their column titles, the
 * sub-detail band the items and the footer the receipt's total. The items must be read through
 * LerItens before the report runs. The subclasses extend the header's handler instead of replacing
 * it, because the items are loaded there. The condensed lists and the statement take their columns
 * from TFrm_RelLocacoesLista.
 */
#include "contracts/relatorios/URelAlugueis.h"

#include "platform/data/SqlQuery.h"

#include <QFontMetricsF>

namespace {

// The size is in pixels, not points, to go with the fixed rectangles and band heights used below.
QFont Arial(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// The key comes first, as an integer, then every column, hidden ones included. That lets the paid
// report sum DRP_VALOR even when its column is not shown.
QList<rel::Campo> CamposItens(std::span<const TFrm_RelAlugueisAnalitico::ColunaItem> itens, const QString &chave)
{
    QList<rel::Campo> campos = {{chave, {}, ds::FieldType::Integer}};
    for (const auto &c : itens)
        campos.append({QString::fromLatin1(c.campo), {}, c.tipo});
    return campos;
}

// The memo the summaries go into, below the totals line.
rel::Memo *MemoDoResumo(rel::Banda *resumo, qreal largura)
{
    auto *memo = resumo->adicionar<rel::Memo>(QRectF(0, 24, largura, 14));
    memo->setFonte(Arial(11));
    // Stays hidden until DefinirResumo gives it lines.
    memo->setVisible(false);
    return memo;
}

using T = ds::FieldType;

// The positions count: TFrm_RelAlugueisPagos passes its visibility flags in this order, with the
// value at 3 and the fee at 4.
const TFrm_RelAlugueisAnalitico::ColunaItem ItensPagos[] = {
    {"Item", "DRP_ITEM", 40, T::Integer},
    {"Descrição", "DRP_DESCRICAO", 250, T::String},
    {"Vencimento", "DRP_VENCIMENTO", 80, T::Date},
    {"Valor", "DRP_VALOR", 90, T::Currency},
    {"Taxa Adm", "TAXAADM", 90, T::Currency},
    {"Valor Repasse", "DRP_VALORPAGO", 100, T::Currency},
};
enum { ItemValor = 3, ItemTaxa = 4 };

const TFrm_RelAlugueisAnalitico::ColunaItem ItensRecebidos[] = {
    {"Item", "DRL_ITEM", 40, T::Integer},
    {"Descrição", "DRL_DESCRICAO", 280, T::String},
    {"Vencimento", "DRL_VENCIMENTO", 80, T::Date},
    {"Valor a Receber", "DRL_VALOR", 110, T::Currency},
    {"Valor Recebido", "DRL_VALORPAGO", 110, T::Currency},
};

// The party's default payment (owners) or collection (contracts) by its code.
struct Padrao
{
    char codigo;
    const char *texto;
};
const Padrao PagamentoPadrao[] = {
    {'C', "Pagamento Padrão: Carteira"}, {'B', "Pagamento Padrão: Bancário"}, {'J', "Pagamento Padrão: Jurídico"}};
const Padrao CobrancaPadrao[] = {
    {'C', "Cobrança Padrão: Carteira"}, {'B', "Cobrança Padrão: Bancária"}, {'J', "Cobrança Padrão: Jurídica"}};

// The field must equal the one-letter code exactly. An empty, longer or unknown code gives an
// empty text, which blanks the label instead of leaving the previous receipt's wording on it.
QString TextoPadrao(std::span<const Padrao> tabela, const QString &codigo)
{
    for (const Padrao &p : tabela) {
        if (codigo == QLatin1Char(p.codigo))
            return QString::fromUtf8(p.texto);
    }
    return {};
}

const TFrm_RelLocacoesLista::Coluna ColunasPagosSintetico[] = {
    {"Recibo", "RP_CODIGO", 8}, {"Locação", "RP_LOCACAO", 8}, {"Proprietário", "CL_NOME_1", 34},
    {"Data Recibo", "RP_DATAPGTO", 12}, {"Valor", "RP_VALORPAGO", 12, true}, {"Pago Via", "RP_PAGOVIA", 16},
};
const TFrm_RelLocacoesLista::Coluna ColunasRecebidosSintetico[] = {
    {"Recibo", "RL_CODIGO", 8}, {"Locação", "RL_LOCACAO", 8}, {"Locatário", "CL_NOME", 34},
    {"Data Recibo", "RL_DATAPGTO", 12}, {"Valor", "RL_VALORPAGO", 12, true}, {"Recebido Por", "RL_RECEBIDOVIA", 16},
};
// Holds for both condensed lists above: it picks the left edge and width under which the total is
// placed, so moving the value column in either list would leave its total under another column.
enum { ColValorSintetico = 4 };

const TFrm_RelLocacoesLista::Coluna ColunasExtrato[] = {
    {"Documento", "documento", 16}, {"Proprietário", "PROPRIETARIO", 36}, {"Valor", "valor", 14, true},
    {"Taxa Adm", "taxaadm", 14, true}, {"Valor Repassado", "valorpago", 16, true},
};

// "Total: " and the sum of the receipts' paid amounts under the value column.
rel::Memo *TotalSintetico(TFrm_RelLocacoesLista &lista, rel::Banda *resumo, const QString &campo, qreal x, qreal largura)
{
    // The label ends 2 short of the column's left edge (x - 60 + 58), where the sum begins.
    auto *rotulo = resumo->adicionar<rel::Rotulo>(QRectF(x - 60, 5, 58, 14), QStringLiteral("Total: "));
    rotulo->setFonte(Arial(10, true));
    auto *soma = resumo->adicionar<rel::Agregado>(QRectF(x, 5, largura - 9, 14), rel::Agregado::Funcao::Soma, campo,
                                                  QStringLiteral("###,###,###,##0.00"));
    soma->setFonte(Arial(10, true));
    soma->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    soma->setAjustarLargura(false);
    return MemoDoResumo(resumo, lista.Rep1.larguraUtil());
}

} // namespace

// An empty list hides the memo again, so a call can also take away an earlier summary.
void DefinirResumo(rel::Memo &memo, const QString &titulo, const QStringList &linhas)
{
    memo.setVisible(!linhas.isEmpty());
    memo.setLinhas(QStringList{titulo} + linhas);
}

// An entry missing from visiveis counts as shown, so an empty list shows all the columns.
// Subclasses fill the header with their own labels after this constructor has built the bands.
TFrm_RelAlugueisAnalitico::TFrm_RelAlugueisAnalitico(QObject *owner, TDM &dm, std::span<const ColunaItem> itens,
                                                     const QList<bool> &visiveis, const QString &campoTotal)
    : TFrm_RelPaiSimples(owner, dm)
    , m_itens(CamposItens(itens, QStringLiteral("RECIBO")))
{
    // COD in the receipt rows and RECIBO in the item rows are the two sides of the link between a
    // receipt and its items.
    RLGroup1 = Rep1.adicionarGrupo(QStringLiteral("COD"));
    RLGroup1->manterJunto = true;
    RLBand4 = RLGroup1->adicionarCabecalho(38);
    RLBand4->setBordas(rel::Banda::Topo);
    LblPadrao = RLBand4->adicionar<rel::Rotulo>(QRectF(0, 20, 230, 14));
    LblPadrao->setFonte(Arial(11, true));
    LblPadrao->setAjustarLargura(false);

    // The detail band holds just the item titles. The sub-detail band is fed from m_itens instead
    // of the report's own rows, so it repeats per item.
    RLBand5 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 16);
    RLBand6 = Rep1.adicionarBanda(rel::TipoBanda::SubDetalhe, 14);
    RLBand6->setDados(&m_itens.dados());
    RLBand6->setFonte(Arial(10));
    qreal x = 20;
    for (qsizetype i = 0; i < qsizetype(itens.size()); ++i) {
        // A hidden column does not advance x, so the later ones close the gap.
        if (!visiveis.value(i, true))
            continue;
        const ColunaItem &c = itens[i];
        const bool valor = c.tipo == ds::FieldType::Currency;
        const Qt::Alignment lado = (valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        auto *titulo = RLBand5->adicionar<rel::Rotulo>(QRectF(x, 1, c.largura - 4, 14), QString::fromUtf8(c.titulo));
        titulo->setFonte(Arial(10, true));
        titulo->setAlinhamento(lado);
        titulo->setAjustarLargura(false);
        auto *campo = RLBand6->adicionar<rel::TextoCampo>(QRectF(x, 0, c.largura - 4, 13), QString::fromLatin1(c.campo),
                                                          valor ? QStringLiteral("###,###,###,##0.00") : QString());
        campo->setAlinhamento(lado);
        campo->setAjustarLargura(false);
        x += c.largura;
    }
    RLBand7 = RLGroup1->adicionarRodape(18);
    auto *total = RLBand7->adicionar<rel::Rotulo>(QRectF(x - 200, 2, 90, 14), QStringLiteral("Total: "));
    total->setFonte(Arial(10, true));
    total->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    total->setAjustarLargura(false);
    // x is now the right end of the last visible column, whose text stops 4 before it, as this
    // field does. With all the paid columns x is 670 and both end at 666; without value and fee x
    // is 490 and both end at 486.
    auto *valor = RLBand7->adicionar<rel::TextoCampo>(QRectF(x - 104, 2, 100, 14), campoTotal, QStringLiteral("###,###,###,##0.00"));
    valor->setFonte(Arial(10, true));
    valor->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    valor->setAjustarLargura(false);

    RLBand3->setAltura(18);
    MemoResumo = MemoDoResumo(RLBand3, Rep1.larguraUtil());
    // The current row's COD selects the items before the bands below print them. A handler
    // assigned over this one must call it.
    RLBand4->antesImprimir = [this](rel::Banda &, bool &) { m_itens.Carregar(Rep1.dados()->valor(QStringLiteral("COD"))); };
}

// Hands over the items in one go, ahead of the run; the header's handler then asks m_itens for one
// receipt at a time.
void TFrm_RelAlugueisAnalitico::LerItens(SqlQuery &consulta)
{
    m_itens.Ler(consulta);
}

void TFrm_RelAlugueisAnalitico::Rotulado(qreal x, qreal y, const QString &rotulo, const QString &campo, qreal largura)
{
    // The label is measured in the very font it is printed in, plus 4 of spacing, and the value
    // gets what remains of largura: a label measuring 46 within 110 takes 50 and leaves 60.
    const qreal larguraRotulo = QFontMetricsF(Arial(11, true)).horizontalAdvance(rotulo) + 4;
    RLBand4->adicionar<rel::Rotulo>(QRectF(x, y, larguraRotulo, 14), rotulo)->setFonte(Arial(11, true));
    auto *valor = RLBand4->adicionar<rel::TextoCampo>(QRectF(x + larguraRotulo, y, largura - larguraRotulo, 14), campo);
    valor->setFonte(Arial(11));
    valor->setAjustarLargura(false);
}

// The width of 160 lets labels placed at 240, 400 and 560 meet without overlapping.
rel::Rotulo *TFrm_RelAlugueisAnalitico::RotuloResumo(qreal x, const QString &texto)
{
    auto *r = RLBand3->adicionar<rel::Rotulo>(QRectF(x, 5, 160, 14), texto);
    r->setFonte(Arial(11, true));
    r->setAjustarLargura(false);
    return r;
}

// valorRecebido governs the value column and taxaAdm the fee column, each together with its label
// in the summary.
TFrm_RelAlugueisPagos::TFrm_RelAlugueisPagos(QObject *owner, TDM &dm, bool taxaAdm, bool valorRecebido)
    : TFrm_RelAlugueisAnalitico(owner, dm, ItensPagos, {true, true, true, valorRecebido, taxaAdm, true}, QStringLiteral("RP_VALORPAGO"))
{
    Rotulado(0, 3, QStringLiteral("Locação:"), QStringLiteral("RP_LOCACAO"), 110);
    Rotulado(115, 3, QStringLiteral("Proprietário:"), QStringLiteral("CL_NOME_1"), 280);
    Rotulado(400, 3, QStringLiteral("Endereço:"), QStringLiteral("IM_ENDERECO"), 318);
    Rotulado(240, 20, QStringLiteral("Em: "), QStringLiteral("RP_DATAPGTO"), 140);
    Rotulado(400, 20, QStringLiteral("Pago Por: "), QStringLiteral("RP_PAGOVIA"), 318);
    LblRepassado = RotuloResumo(240, {});
    LblTaxaAdm = RotuloResumo(400, {});
    LblRecebido = RotuloResumo(560, {});
    LblTaxaAdm->setVisible(taxaAdm);
    LblRecebido->setVisible(valorRecebido);

    // The capture copies the base handler before the assignment overwrites it. Without the call to
    // that copy the receipt's items would not be loaded.
    RLBand4->antesImprimir = [this, antes = RLBand4->antesImprimir](rel::Banda &b, bool &imprimir) {
        antes(b, imprimir);
        LblPadrao->setTexto(TextoPadrao(PagamentoPadrao, Rep1.dados()->texto(QStringLiteral("CL_TIPOPGTO"))));
    };
    // Each run starts from zero, so emitting the same report twice does not double the sums.
    Rep1.antesImprimir = [this](bool &) { m_repassado = m_taxa = m_recebido = Currency(); };
    // Adds up after each printed item. The fee is the difference between value and amount passed
    // on: an item of 1,000.00 with 900.00 passed on adds 900.00 to m_repassado, 1,000.00 to
    // m_recebido and 100.00 to m_taxa.
    RLBand6->depoisImprimir = [this](rel::Banda &) {
        const rel::FonteDados *item = RLBand6->dados();
        const Currency valor = Currency::fromVariant(item->valor(QStringLiteral("DRP_VALOR")));
        const Currency pago = Currency::fromVariant(item->valor(QStringLiteral("DRP_VALORPAGO")));
        m_repassado += pago;
        m_recebido += valor;
        m_taxa += valor - pago;
    };
    // The texts are set only now because the sums are complete once the last item has printed.
    RLBand3->antesImprimir = [this](rel::Banda &, bool &) {
        LblRepassado->setTexto(QStringLiteral("Repassado: ") + TFrm_RelLocacoesLista::Dinheiro(m_repassado));
        LblTaxaAdm->setTexto(QStringLiteral("Taxa Adm: ") + TFrm_RelLocacoesLista::Dinheiro(m_taxa));
        LblRecebido->setTexto(QStringLiteral("Recebido: ") + TFrm_RelLocacoesLista::Dinheiro(m_recebido));
    };
}

// The empty visibility list shows all five item columns. Unlike the paid report, the grand total
// is summed from the receipts' RL_VALORPAGO and not from the items, so there are no counters to
// reset.
TFrm_RelAlugueisRecebidos::TFrm_RelAlugueisRecebidos(QObject *owner, TDM &dm)
    : TFrm_RelAlugueisAnalitico(owner, dm, ItensRecebidos, {}, QStringLiteral("RL_VALORPAGO"))
{
    Rotulado(0, 3, QStringLiteral("Locação:"), QStringLiteral("RL_LOCACAO"), 110);
    Rotulado(115, 3, QStringLiteral("Locatário:"), QStringLiteral("CL_NOME"), 280);
    Rotulado(400, 3, QStringLiteral("Endereço:"), QStringLiteral("IM_ENDERECO"), 318);
    Rotulado(240, 20, QStringLiteral("Recebido em: "), QStringLiteral("RL_DATAPGTO"), 160);
    Rotulado(400, 20, QStringLiteral("Recebido: "), QStringLiteral("RL_RECEBIDOVIA"), 318);
    RotuloResumo(240, QStringLiteral("Total Geral: "));
    auto *soma = RLBand3->adicionar<rel::Agregado>(QRectF(330, 5, 120, 14), rel::Agregado::Funcao::Soma, QStringLiteral("RL_VALORPAGO"),
                                                   QStringLiteral("###,###,###,##0.00"));
    soma->setFonte(Arial(11, true));
    // The base handler runs first here too, to load the items; the label then follows the
    // contract's collection code, where the paid report uses the owner's payment code.
    RLBand4->antesImprimir = [this, antes = RLBand4->antesImprimir](rel::Banda &b, bool &imprimir) {
        antes(b, imprimir);
        LblPadrao->setTexto(TextoPadrao(CobrancaPadrao, Rep1.dados()->texto(QStringLiteral("LO_TIPOCOBRANCA"))));
    };
}

// The base constructor has already filled m_esquerdas and m_larguras from the column list, so the
// total can be lined up with the value column.
TFrm_RelAlugueisPagosSintetico::TFrm_RelAlugueisPagosSintetico(QObject *owner, TDM &dm)
    : TFrm_RelLocacoesLista(owner, dm, ColunasPagosSintetico, false)
{
    MemoResumo = TotalSintetico(*this, RLBand3, QStringLiteral("RP_VALORPAGO"), m_esquerdas.at(ColValorSintetico),
                                m_larguras.at(ColValorSintetico));
}

TFrm_RelAlugueisRecebidosSintetico::TFrm_RelAlugueisRecebidosSintetico(QObject *owner, TDM &dm)
    : TFrm_RelLocacoesLista(owner, dm, ColunasRecebidosSintetico, false)
{
    MemoResumo = TotalSintetico(*this, RLBand3, QStringLiteral("RL_VALORPAGO"), m_esquerdas.at(ColValorSintetico),
                                m_larguras.at(ColValorSintetico));
}

// Reuses the plain list and only makes room for a title above what the base constructor put in the
// header band.
TFrm_RelAluguelPago_ExtratoProp::TFrm_RelAluguelPago_ExtratoProp(QObject *owner, TDM &dm)
    : TFrm_RelLocacoesLista(owner, dm, ColunasExtrato, false)
{
    auto *titulo = RLBand4->adicionar<rel::Rotulo>(QRectF(0, 2, Rep1.larguraUtil(), 16),
                                                   QStringLiteral("Totalizador Proprietário (Somente do valor do Aluguel)"));
    titulo->setFonte(Arial(11, true));
    RLBand4->setAltura(40);
    // Moves the existing elements down by 20, so one at 0 goes to 20, clear of the title that
    // spans 2 to 18. The title is already among the elements and must be skipped, or it would move
    // along with them and still overlap.
    for (const auto &e : RLBand4->elementos()) {
        if (e.get() != titulo)
            e->setArea(e->area().translated(0, 20));
    }
}
