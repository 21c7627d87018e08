#pragma once

#include "common/reports/URelPai.h"
#include "properties/reports/SituacaoImoveis.h"

// The situation report: each property of the report dataset with its
// situation and usable area, then the occupancy summary ("Locação",
// "Venda", "Não Oferta") and the record count. The totals are summed from
// the same statuses and areas the lines print.
class TFrm_RelImoveisSituacao : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelImoveisSituacao(QObject *owner, TDM &dm, ds::DataSet &imoveis);

    // Reads the areas of the rows and sums the totals (run before printing).
    void Preparar();
    const TotaisSituacao &Totais() const { return m_totais; }

    rel::Rotulo *LblSituacao;
    rel::Rotulo *LblM2;

private:
    void RLDetailGrid1BeforePrint();
    void RLBand3BeforePrint();

    ds::DataSet &m_imoveis;
    QHash<int, Currency> m_areas;
    TotaisSituacao m_totais;
    QList<std::pair<rel::Rotulo *, std::function<QString(const TotaisSituacao &)>>> m_valores;
};
