#pragma once

#include "common/reports/URelPai.h"

// "Relatório de IPTU": landscape, one group per city with its column
// titles and count, a line per property with its tax holder, registrations
// and the contract renting it; the total at the end.
class TFrm_RelIPTU : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelIPTU(QObject *owner, TDM &dm, ds::DataSet &imoveis);
};
