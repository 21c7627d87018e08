#pragma once

#include "common/reports/URelPai.h"

class TDM;
class QWidget;
namespace ds {
class DataSet;
}

// "Relatório de Conferência para DIMOB" over the detailed selection: one
// group per rental, owner and tenant (one record of the file) with its owner,
// file line, property and findings, the
// items' amount passed on and commission, totals per rental and overall.
class TFrm_RelDIMOB : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelDIMOB(QObject *owner, TDM &dm, ds::DataSet &detalhada);
};

// The same title over the synthetic selection: one line per rental, owner,
// tenant and property with the three sums, and their totals.
class TFrm_RelDIMOBSintetico : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelDIMOBSintetico(QObject *owner, TDM &dm, ds::DataSet &sintetica);
};
