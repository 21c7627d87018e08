#pragma once

#include "common/reports/UFiltro_Pai.h"

class TDMReport;

// The phone book report's filter: always in name order (no order choice).
class TFrm_FiltroAgendaTelefonica : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroAgendaTelefonica(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;

private:
    TDMReport &m_dmReport;
};
