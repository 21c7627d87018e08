#pragma once

#include "common/reports/URelPai.h"

// The cities list: code, name and state.
class TFrm_RelCidades : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelCidades(QObject *owner, TDM &dm);
};
