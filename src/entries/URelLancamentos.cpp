/*
 * Prints the monthly map with one set of labels that is refilled for each line. The source holds
 * only positions in m_linhas, and RLDetailGrid1BeforePrint turns the current position into texts.
 * Totals are computed in the constructor with the same side flag that the lines use later, so both
 * follow the same side. OcultarTaxa is an optional step between construction and printing.
 */
#include "entries/URelLancamentos.h"

#include "entries/ApoioRelatoriosLancamentos.h"
#include "platform/data/FormatoDelphi.h"

namespace {

QString valor(Currency v)
{
    return ValorRelatorio(v);
}

// moveLeft shifts the whole rectangle and keeps its width; setLeft would stretch or shrink it
// instead.
void moverPara(rel::Elemento *e, qreal x)
{
    QRectF area = e->area();
    area.moveLeft(x);
    e->setArea(area);
}

} // namespace

TFrm_RelLancamentos::TFrm_RelLancamentos(QObject *owner, TDM &dm, const QList<LinhaMapaLancamentos> &linhas, bool proprietarios)
    : TFrm_RelPaiSimples(owner, dm)
    , m_linhas(linhas)
    , m_proprietarios(proprietarios)
    , m_fonte({rel::Campo{QStringLiteral("ITEM"), QString(), ds::FieldType::Integer}})
{
    // The position is the link back to the line, so m_linhas must keep its order and size until
    // printing ends.
    for (int i = 0; i < m_linhas.size(); ++i)
        m_fonte.adicionar({i});
    Rep1.setDados(&m_fonte);

    // The x positions are repeated in the detail and summary bands: "A Pagar" stands at 272 in all
    // three. A column moved in one band has to be moved in the others, and in OcultarTaxa.
    RLBand4 = Rep1.adicionarBanda(rel::TipoBanda::CabecalhoColunas, 20);
    RLBand4->setBordas(rel::Banda::Base);
    RotuloRelatorio(RLBand4, 0, 3, 30, QStringLiteral("Loc."), true);
    RLLabel6 = RotuloRelatorio(RLBand4, 34, 3, 170, proprietarios ? QStringLiteral("Proprietário") : QStringLiteral("Locatário"), true);
    RLLabel12 = RotuloRelatorio(RLBand4, 208, 3, 60, QStringLiteral("Tipo"), true);
    RLLabel9 = RotuloRelatorio(RLBand4, 272, 3, 60, QStringLiteral("A Pagar"), true, true);
    RLLabel8 = RotuloRelatorio(RLBand4, 336, 3, 60, QStringLiteral("A Receber"), true, true);
    RlTxAdm = RotuloRelatorio(RLBand4, 400, 3, 60, QStringLiteral("Taxa Adm"), true, true);
    LblTaxaAdm = RotuloRelatorio(RLBand4, 464, 3, 110, QStringLiteral("Valor tx Adm Desc"), true, true);
    RLLabel10 = RotuloRelatorio(RLBand4, 578, 3, 120, QStringLiteral("Valor Final c/ Taxa"), true, true);

    RLDetailGrid1 = Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 32);
    LblLocacao = RotuloRelatorio(RLDetailGrid1, 0, 2, 30, {});
    LblCliente = RotuloRelatorio(RLDetailGrid1, 34, 2, 170, {});
    RLLabel7 = RotuloRelatorio(RLDetailGrid1, 34, 16, 60, QStringLiteral("Descrição - "), true);
    LblDescricao = RotuloRelatorio(RLDetailGrid1, 94, 16, 110, {});
    LblTipo = RotuloRelatorio(RLDetailGrid1, 208, 2, 60, {});
    LblValorPagar = RotuloRelatorio(RLDetailGrid1, 272, 2, 60, {}, false, true);
    lblValorReceber = RotuloRelatorio(RLDetailGrid1, 336, 2, 60, {}, false, true);
    RlTX = RotuloRelatorio(RLDetailGrid1, 400, 2, 60, {}, false, true);
    RlValorTxa = RotuloRelatorio(RLDetailGrid1, 464, 2, 110, {}, false, true);
    RlValorFinal = RotuloRelatorio(RLDetailGrid1, 578, 2, 120, {}, false, true);
    RLDetailGrid1->antesImprimir = [this](rel::Banda &, bool &) { RLDetailGrid1BeforePrint(); };

    const TotaisMapaLancamentos totais = TotalizarMapa(m_linhas, proprietarios);
    RLBand3->setAltura(44);
    RotuloRelatorio(RLBand3, 208, 26, 60, QStringLiteral("Totais:"), true);
    lblTotalPagar = RotuloRelatorio(RLBand3, 272, 26, 60, valor(totais.aPagar), true, true);
    lblTotalReceber = RotuloRelatorio(RLBand3, 336, 26, 60, valor(totais.aReceber), true, true);
    LblTxDesc = RotuloRelatorio(RLBand3, 400, 26, 60, QStringLiteral("Totais Tx:"), true, true);
    LbTotalDesc = RotuloRelatorio(RLBand3, 464, 26, 110, valor(totais.taxa), true, true);
    RlTxAdm1 = RotuloRelatorio(RLBand3, 578, 26, 120, valor(totais.valorFinal), true, true);

    // The widened name ends at 34 + 237 = 271, just before the pay column at 272 but past the kind
    // column at 208. OcultarTaxa moves the kind column to 498, so this layout goes together with
    // that call.
    if (!proprietarios) {
        // The tenants' map has no fee: the description takes the room.
        RLLabel6->setArea(QRectF(34, 3, 237, 14));
        LblCliente->setArea(QRectF(34, 2, 237, 14));
        LblDescricao->setArea(QRectF(94, 16, 237, 14));
    }
}

// The elements are hidden, not removed, because the detail callback goes on writing to the fee
// cells. The positions are absolute, so a second call changes nothing more.
void TFrm_RelLancamentos::OcultarTaxa()
{
    for (rel::Elemento *e : std::initializer_list<rel::Elemento *>{RlTxAdm, LblTaxaAdm, RlTX, RlValorTxa, RlTxAdm1, RLLabel10, LblTxDesc,
                                                                  LbTotalDesc, RlValorFinal})
        e->setVisible(false);
    // The values keep to the page's printable width at their new places.
    for (rel::Rotulo *r : {lblTotalReceber, lblValorReceber})
        r->setArea(QRectF(708, r->area().top(), 48, r->area().height()));
    // Pay values end at 633 + 60 = 693, clear of the receive values, which run from 708 to 756.
    moverPara(RLLabel8, 656);
    moverPara(RLLabel9, 595);
    moverPara(lblTotalPagar, 633);
    moverPara(LblValorPagar, 633);
    moverPara(RLLabel12, 498);
    moverPara(LblTipo, 498);
}

void TFrm_RelLancamentos::RLDetailGrid1BeforePrint()
{
    const LinhaMapaLancamentos &l = m_linhas.at(m_fonte.valor(QStringLiteral("ITEM")).toInt());
    const ValoresLinhaMapa v = ValoresDaLinhaMapa(l, m_proprietarios);
    // Padded to four digits: 57 prints as 0057, while 12345 stays whole.
    LblLocacao->setTexto(QStringLiteral("%1").arg(l.locacao, 4, 10, QLatin1Char('0')));
    LblTipo->setTexto(l.programado);
    LblCliente->setTexto(l.cliente);
    LblDescricao->setTexto(l.descricao);
    // Both flags are set on every line because the labels are shared between lines. The hidden one
    // may still hold an earlier line's amount, so visibility must never be left over from the line
    // before.
    LblValorPagar->setVisible(v.aPagar);
    lblValorReceber->setVisible(!v.aPagar);
    (v.aPagar ? LblValorPagar : lblValorReceber)->setTexto(valor(v.valor));
    // Decimals appear only when needed, so a rate of 10.00 prints as 10%. A line without a fee
    // gets fixed zeros in the three fee cells, whatever rate it carries.
    RlTX->setTexto(v.comTaxa ? ds::Formato::FormatFloat(QStringLiteral("0.##"), l.taxaAdm.toSql()) + u'%' : QStringLiteral("0%"));
    RlValorTxa->setTexto(v.comTaxa ? valor(v.taxa) : QStringLiteral("0,00"));
    RlValorFinal->setTexto(v.comTaxa ? valor(v.valorFinal) : QStringLiteral("0,00"));
}
