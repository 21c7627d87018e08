/*
 * Prints the properties of the caller's dataset with a situation and an area per row, then three
 * boxes of totals. The constructor lays out columns and boxes and installs the print hooks, while
 * the figures are worked out later by Preparar, which the report's own start hook calls. Preparar
 * loads the areas into m_areas and sums m_totais from them. The band hooks read those two members,
 * so Preparar has to run before the bands print.
 */
#include "properties/reports/URelImoveisSituacao.h"

#include "common/data/UDM.h"
#include "platform/data/DataSet.h"
#include "platform/data/FormatoDelphi.h"
#include "properties/reports/FonteRelatorio.h"

#include <functional>
#include <vector>

namespace {

// Formats the amount from its SQL text at two decimals. The zeros in the mask keep a leading digit
// and both decimals, so an area of zero prints as a number and not as a blank.
QString Area(Currency valor)
{
    return ds::Formato::FormatFloat(QStringLiteral("###,###,##0.00"), valor.toSql(2));
}

QString Quantidade(int n)
{
    return ds::Formato::FormatFloat(QStringLiteral("###,###,##0"), QString::number(n));
}

// One summary box: title, left edge and rows. Each row pairs a caption with a function that picks
// and formats its figure, because the totals are not known yet when the boxes are laid out.
struct Caixa
{
    const char *titulo;
    qreal esquerda;
    std::vector<std::pair<const char *, std::function<QString(const TotaisSituacao &)>>> linhas;
};

// Height the boxes take at the top of the summary band. The tallest box has five rows 15 apart
// from y 24, so its last one starts at 84 and ends at 98, inside the frame's lower edge at 4 + 96
// = 100.
constexpr qreal AlturaCaixas = 104;

} // namespace

TFrm_RelImoveisSituacao::TFrm_RelImoveisSituacao(QObject *owner, TDM &dm, ds::DataSet &imoveis)
    : TFrm_RelPai(owner, dm)
    , m_imoveis(imoveis)
{
    SetDados(imoveis);
    AdicionarColuna(QStringLiteral("Tipo"), QStringLiteral("IM_TIPO"), 0, 34);
    AdicionarColuna(QStringLiteral("Código"), QStringLiteral("IM_CODIGO"), 36, 50);
    AdicionarColuna(QStringLiteral("Proprietário"), QStringLiteral("CL_NOME"), 90, 190);
    AdicionarColuna(QStringLiteral("Endereço"), QStringLiteral("IM_ENDERECO"), 284, 250);
    // This column and the next have no field name: their cells are the labels created below at the
    // same left edges, 538 and 632, and filled row by row.
    AdicionarColuna(QStringLiteral("Situação"), {}, 538, 90);
    AdicionarColuna(QStringLiteral("M2"), {}, 632, 86);
    LblSituacao = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(538, 3, 90, 12));
    LblSituacao->setAjustarLargura(false);
    LblM2 = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(632, 3, 86, 12));
    LblM2->setAjustarLargura(false);
    LblM2->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    RLDetailGrid1->antesImprimir = [this](rel::Banda &, bool &) { RLDetailGrid1BeforePrint(); };

    // The summary boxes above the base form's record count.
    for (const auto &e : RLBand3->elementos())
        e->setArea(e->area().translated(0, AlturaCaixas));
    // The band grows by the distance its elements were moved down; otherwise the record count
    // would lie beyond its lower edge.
    RLBand3->setAltura(RLBand3->altura() + AlturaCaixas);
    const Caixa caixas[] = {
        {"Locação", 0,
         {{"Locados:", [](const TotaisSituacao &t) { return Quantidade(t.locados); }},
          {"M2 Locados:", [](const TotaisSituacao &t) { return Area(t.m2Locados); }},
          {"Disponíveis:", [](const TotaisSituacao &t) { return Quantidade(t.disponiveis); }},
          {"M2 Disponíveis:", [](const TotaisSituacao &t) { return Area(t.m2Disponiveis); }},
          {"% Imóveis Vagos:", [](const TotaisSituacao &t) { return t.PercentualVagos(); }}}},
        {"Venda", 250,
         {{"Em Oferta:", [](const TotaisSituacao &t) { return Quantidade(t.emOferta); }},
          {"M2 em Oferta:", [](const TotaisSituacao &t) { return Area(t.m2EmOferta); }},
          {"Vendidos:", [](const TotaisSituacao &t) { return Quantidade(t.vendidos); }}}},
        {"Não Oferta", 500, {{"Quantidade:", [](const TotaisSituacao &t) { return Quantidade(t.naoOferta); }}}},
    };
    for (const Caixa &c : caixas) {
        RLBand3->adicionar<rel::Moldura>(QRectF(c.esquerda, 4, 218, AlturaCaixas - 8));
        auto *titulo = RLBand3->adicionar<rel::Rotulo>(QRectF(c.esquerda + 6, 6, 200, 16), QString::fromUtf8(c.titulo));
        titulo->setFonte(ArialRelatorio(13, true));
        qreal y = 24;
        for (const auto &[rotulo, valor] : c.linhas) {
            auto *r = RLBand3->adicionar<rel::Rotulo>(QRectF(c.esquerda + 6, y, 110, 14), QString::fromUtf8(rotulo));
            r->setFonte(ArialRelatorio(11, true));
            auto *v = RLBand3->adicionar<rel::Rotulo>(QRectF(c.esquerda + 116, y, 96, 14));
            v->setFonte(ArialRelatorio(11));
            v->setAjustarLargura(false);
            v->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
            // Keeps the label with its function, so that RLBand3BeforePrint can fill it once the
            // totals exist.
            m_valores.append({v, valor});
            y += 15;
        }
    }
    RLBand3->antesImprimir = [this](rel::Banda &, bool &) { RLBand3BeforePrint(); };

    // Chains onto the hook already in place: the capture copies it before the assignment replaces
    // it. It runs first, and Preparar follows whatever value it leaves in imprimir.
    Rep1.antesImprimir = [this, agencia = Rep1.antesImprimir](bool &imprimir) {
        if (agencia)
            agencia(imprimir);
        Preparar();
    };
}

// The areas of every printed property in one statement, and the totals
// from those areas and the statuses the lines show.
void TFrm_RelImoveisSituacao::Preparar()
{
    QList<int> codigos;
    // The first pass only gathers codes, so that one call can read the areas; the second needs
    // those areas to sum the totals.
    for (m_imoveis.first(); !m_imoveis.eof(); m_imoveis.next())
        codigos << m_imoveis.field(QStringLiteral("IM_CODIGO")).asInteger();
    m_areas = LerAreasImoveis(DM.SQLConnect(), codigos);
    // Starts from zero each time, or a second print of the same report would add to the totals of
    // the first.
    m_totais = {};
    for (m_imoveis.first(); !m_imoveis.eof(); m_imoveis.next())
        m_totais.Somar({m_imoveis.field(QStringLiteral("IM_STATUS")).asString(),
                        m_imoveis.field(QStringLiteral("IM_OFERTA_LOCACAO")).asString() == QLatin1String("S"),
                        m_imoveis.field(QStringLiteral("IM_OFERTA_VENDA")).asString() == QLatin1String("S"),
                        m_areas.value(m_imoveis.field(QStringLiteral("IM_CODIGO")).asInteger())});
    // Both passes end past the last row, so the cursor goes back to the first.
    m_imoveis.first();
}

// Looks the row's area up in m_areas by property code; a code without an entry gives a default
// Currency, as it does in the totals.
void TFrm_RelImoveisSituacao::RLDetailGrid1BeforePrint()
{
    const rel::FonteDados &d = *Rep1.dados();
    LblSituacao->setTexto(PalavraSituacao(d.valor(QStringLiteral("IM_STATUS")).toString()));
    LblM2->setTexto(Area(m_areas.value(d.valor(QStringLiteral("IM_CODIGO")).toInt())));
}

void TFrm_RelImoveisSituacao::RLBand3BeforePrint()
{
    for (const auto &[rotulo, valor] : std::as_const(m_valores))
        rotulo->setTexto(valor(m_totais));
}
