/*
 * Prints the entries of one sale with the amounts received, the amounts paid and the balance. The
 * constructor looks up the property, lays out the bands and installs hooks that do the rest at
 * print time: one resets the sums and adapts the captions, others colour and add up each row, and
 * the last writes the totals. ModoPrevisao and ModoRelatorio are read inside those hooks, so they
 * can be set after construction but must be in place before printing. The entries are held by
 * reference and must outlive the report.
 */
#include "sales/URelVendasMovimentacao.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"

namespace {

QFont Arial(int pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    // A size in pixels keeps the text in step with the fixed areas, whatever the resolution of the
    // device.
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

rel::Rotulo *Legenda(rel::Banda *banda, const QRectF &area, const QString &texto = {}, bool direita = false)
{
    auto *r = banda->adicionar<rel::Rotulo>(area, texto);
    r->setFonte(Arial(12, true));
    if (direita)
        r->setAlinhamento(Qt::AlignRight | Qt::AlignTop);
    return r;
}

const QString FormatoMovimento = QStringLiteral("###,###,###,##0.00");

} // namespace

TFrm_RelVendasMovimentacao::TFrm_RelVendasMovimentacao(QObject *owner, TDM &dm, ds::DataSet &lancamentos, int venda)
    : TFrm_RelPai(owner, dm)
    , m_lancamentos(lancamentos)
{
    SetPaisagem();
    SetTitulo(QStringLiteral("Relatório de Vendas - Movimentação"));
    SetDados(lancamentos);
    SqlQuery q(dm.SQLConnect());
    // The outer join keeps the sale's row even when it has no matching property; code and address
    // then come back null and print as empty texts.
    q.setSql(QStringLiteral("SELECT IM.IM_CODIGO, IM.IM_ENDERECO FROM VENDAS VE LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = VE.VE_IMOVEL "
                            "WHERE VE.VE_CODIGO = :PVENDA"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.open();
    RLBand1->setAltura(RLBand1->altura() + 34);
    // Worked out after the band has grown, so it is the old height, where the new strip begins. A
    // band of 80 becomes 114, and the two lines go at 80 and 97.
    const qreal topo = RLBand1->altura() - 34;
    LblImovel = Legenda(RLBand1, QRectF(0, topo, 700, 16),
                        QStringLiteral("Imóvel ") + q.value(0).toString() + QStringLiteral(" , ") + q.value(1).toString());
    LblVenda = Legenda(RLBand1, QRectF(0, topo + 17, 400, 16), QStringLiteral("Código da Venda - ") + QString::number(venda));

    RLBand4->setAltura(20);
    AdicionarColuna(QStringLiteral("Tipo"), QStringLiteral("VL_TIPO"), 0, 34);
    AdicionarColuna(QStringLiteral("Corretor"), {}, 36, 170);
    AdicionarColuna(QStringLiteral("Movimento"), QStringLiteral("VL_CODDIGO"), 208, 70);
    // This empty column and the broker's above hold the places of cells added by hand further
    // down, whose content changes at print time.
    AdicionarColuna({}, {}, 280, 70);
    AdicionarColuna(QStringLiteral("Histórico"), QStringLiteral("VL_HISTORICO"), 352, 290);
    AdicionarColuna(QStringLiteral("Pagador"), QStringLiteral("VL_PAGADOR"), 644, 56);
    AdicionarColuna(QStringLiteral("Forma de Pagamento"), QStringLiteral("VL_FORMA"), 702, 150);
    AdicionarColuna(QStringLiteral("Deb/Cred"), QStringLiteral("VL_DEBCRED"), 854, 60);
    AdicionarColuna(QStringLiteral("Valor Parcela"), QStringLiteral("VL_VALOR"), 916, 110, FormatoMovimento);
    LblTituloData = Legenda(RLBand4, QRectF(280, 3, 70, 16), QStringLiteral("Data"));
    LblTituloData->setFonte(Arial(13, true));
    LblCorretor = RLDetailGrid1->adicionar<rel::Rotulo>(QRectF(36, 3, 170, 12));
    m_data = RLDetailGrid1->adicionar<rel::TextoCampo>(QRectF(280, 3, 70, 12), QStringLiteral("VL_DATA"));
    m_data->setAjustarLargura(false);
    // The amount's cell was made by AdicionarColuna, so it is found again by its field name to be
    // aligned right.
    for (const auto &e : RLDetailGrid1->elementos())
        if (auto *t = dynamic_cast<rel::TextoCampo *>(e.get()); t && t->campo() == QStringLiteral("VL_VALOR"))
            t->setAlinhamento(Qt::AlignRight | Qt::AlignTop);

    RLBand3->setAltura(80);
    // The inherited caption is recognised by its exact text; if that text changes in the base
    // report, the old caption stays without any error.
    for (const auto &e : RLBand3->elementos())
        if (auto *r = dynamic_cast<rel::Rotulo *>(e.get()); r && r->texto() == QStringLiteral("Total de registros:"))
            r->setTexto(QStringLiteral("Total de Movimentos"));
    LblLegendaRecebido = Legenda(RLBand3, QRectF(700, 5, 160, 16));
    LblLegendaPago = Legenda(RLBand3, QRectF(700, 24, 160, 16));
    LblLegendaSaldo = Legenda(RLBand3, QRectF(700, 43, 160, 16));
    LblTotalRecebido = Legenda(RLBand3, QRectF(866, 5, 160, 16), {}, true);
    LblTotalPago = Legenda(RLBand3, QRectF(866, 24, 160, 16), {}, true);
    LblSaldo = Legenda(RLBand3, QRectF(866, 43, 160, 16), {}, true);
    SetLegendasTotais(QStringLiteral("Total Recebido"), QStringLiteral("Total Pago"), QStringLiteral("Saldo Total"));

    // The capture copies the hook already installed before the assignment replaces it, and that
    // hook still runs first.
    Rep1.antesImprimir = [this, anterior = Rep1.antesImprimir](bool &imprimir) {
        if (anterior)
            anterior(imprimir);
        // Starting each run from zero keeps a preview followed by a print from counting the rows
        // twice.
        SaldoMovimento = TotalRecebido = TotalPago = Currency();
        const bool previsao = ModoPrevisao == QStringLiteral("S");
        m_data->setCampo(previsao ? QStringLiteral("VL_PREVISAO") : QStringLiteral("VL_DATA"));
        LblTituloData->setTexto(previsao ? QStringLiteral("Previsão") : QStringLiteral("Data"));
        // In mode "C" a forecast keeps the captions set before printing.
        if (previsao && ModoRelatorio != QStringLiteral("C"))
            SetLegendasTotais(QStringLiteral("Total a Receber"), QStringLiteral("Total a Pagar"), QStringLiteral("Previsão Total"));
    };
    RLDetailGrid1->antesImprimir = [this](rel::Banda &banda, bool &) {
        const QString corretor = TextoDoCampo(m_lancamentos, "CO_NOME");
        LblCorretor->setTexto(corretor.trimmed().isEmpty() ? QStringLiteral("Imobiliária") : corretor);
        const bool pago = TextoDoCampo(m_lancamentos, "VL_DEBCRED") == QStringLiteral("D");
        // Mode "C" turns the colours round: debits are black and all other rows red, while
        // elsewhere debits are the red ones. Black is set explicitly because the same elements
        // serve the next row.
        const bool vermelho = ModoRelatorio == QStringLiteral("C") ? !pago : pago;
        for (const auto &e : banda.elementos())
            e->setCor(vermelho ? QColor(Qt::red) : QColor(Qt::black));
    };
    // A credit of zero counts as paid, as the agency always printed it.
    RLDetailGrid1->depoisImprimir = [this](rel::Banda &) {
        // Both branches move the balance together with one total, so the balance stays received
        // minus paid: a credit of 100 and a debit of 30 leave 70.
        const Currency valor = m_lancamentos.field(QStringLiteral("VL_VALOR")).asCurrency();
        if (TextoDoCampo(m_lancamentos, "VL_DEBCRED") == QStringLiteral("C") && valor > Currency()) {
            SaldoMovimento += valor;
            TotalRecebido += valor;
        } else {
            SaldoMovimento -= valor;
            TotalPago += valor;
        }
    };
    RLBand3->antesImprimir = [this](rel::Banda &, bool &) {
        LblTotalRecebido->setTexto(TotalRecebido.toBr());
        LblTotalPago->setTexto(TotalPago.toBr());
        // Only the printed sign is turned in mode "C", so a balance of 70 shows as -70;
        // SaldoMovimento itself keeps its value.
        LblSaldo->setTexto((ModoRelatorio == QStringLiteral("C") ? -SaldoMovimento : SaldoMovimento).toBr());
    };
}

void TFrm_RelVendasMovimentacao::SetOrdem(const QString &ordem)
{
    LblDescr->setTexto(ordem);
}

// Replaces the captions the constructor set. A forecast outside mode "C" overwrites them again
// when printing starts.
void TFrm_RelVendasMovimentacao::SetLegendasTotais(const QString &recebido, const QString &pago, const QString &saldo)
{
    LblLegendaRecebido->setTexto(recebido);
    LblLegendaPago->setTexto(pago);
    LblLegendaSaldo->setTexto(saldo);
}
