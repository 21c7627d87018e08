#pragma once

#include "common/reports/URelPai.h"

// The phone book on a landscape page: one line per contact with its city,
// contact person, e-mail and four phones.
class TFrm_RelAgendaTelefonica : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelAgendaTelefonica(QObject *owner, TDM &dm);
};
