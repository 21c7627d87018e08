#pragma once

#include "common/reports/URelPai.h"
#include "platform/report/FonteDados.h"
#include "receipts/relatorios/RecibosDoFormulario.h"

class TFrm_RecibosLocacoes;

// The frame of the receipt-list reports of the receipts form: one group per
// receipt (its header band, the item column heading, one line per item, its
// closing band) over rows built from the form's in-memory receipts, and the
// summary with the number of receipts listed and "Total Geral: ", black when
// above zero and red otherwise. Item lines are red unless above zero.
class RelatorioItensRecibos : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    RelatorioItensRecibos(QObject *owner, TDM &dm, TFrm_RecibosLocacoes &recibos);
    ~RelatorioItensRecibos() override;

    Currency TotalGeral() const { return m_totalGeral; }
    int RecibosListados() const { return m_recibos; }

    rel::Banda *BandaRecibo;   // group header
    rel::Banda *BandaItem;     // detail
    rel::Banda *BandaTotal;    // group footer
    rel::Rotulo *LblTotalRegistros;
    rel::Rotulo *LblTotalGeral;

protected:
    // Adds one receipt and its lines; `extras` one value per extra field.
    void AdicionarRecibo(const QVariantList &extras, const QList<LinhaItemRecibo> &itens);
    // The item column heading at the foot of the receipt's band.
    void AdicionarTitulosItens(qreal y);
    // Fields of the receipt rows besides RECIBO and the item columns.
    void DefinirCamposRecibo(const QList<rel::Campo> &campos);
    void Concluir();
    TFrm_RecibosLocacoes &Recibos;
    std::unique_ptr<rel::FonteMemoria> Linhas;

private:
    QList<rel::Campo> m_camposRecibo;
    Currency m_totalGeral;
    int m_recibos = 0;
};
