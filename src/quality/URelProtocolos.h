#pragma once

#include "common/reports/URelPai.h"

// "Relatório de Protocolos": a line per protocol of the report filter.
class TFrm_RelProtocolos : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelProtocolos(QObject *owner, TDM &dm);
};
