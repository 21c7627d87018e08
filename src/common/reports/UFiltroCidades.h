#pragma once

#include "common/reports/UFiltro_Pai.h"

class TDMReport;

// The cities report's filter, over the report module's cities list.
class TFrm_FiltroCidades : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroCidades(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;

private:
    TDMReport &m_dmReport;
};
