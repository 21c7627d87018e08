#pragma once

#include "common/reports/URelPai.h"

// The brokers' accesses to client records: a line per user, client and
// moment, and the justification under it.
class TFrm_RelClientesAcessos : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelClientesAcessos(QObject *owner, TDM &dm);

    rel::Banda *RLGroup1;  // the group's header line
    rel::Banda *RLDetailGrid1;
};
