#pragma once

#include "common/reports/URelPai.h"

// The list of a run's adjustments to review: one band per row.
class TFrm_RelReajuste : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelReajuste(QObject *owner, TDM &dm, const QString &limite);
};
