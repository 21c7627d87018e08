#pragma once

#include "common/reports/URelPai.h"

// The activity log as printed: one group per changed record (ID) with its
// event, table, workstation, user and time, and the change's text below.
class TFrm_RelLOG : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelLOG(QObject *owner, TDM &dm);

    rel::Grupo *RLGroup1;
    rel::Banda *RLBand4;  // group header
    rel::Banda *RLBand5;  // detail
};
