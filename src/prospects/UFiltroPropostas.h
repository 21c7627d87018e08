#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "common/reports/URelPai.h"

class TDMReport;

// "PROPOSTAS - Relatório": the report data module's proposals, deleted ones
// included and marked, by date or by broker, through the base filter.
class TFrm_FiltroPropostas : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroPropostas(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;

private:
    TDMReport &m_dmReport;
};

// The landscape list of proposals.
class TFrm_RelPropostas : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelPropostas(QObject *owner, TDM &dm);
};
