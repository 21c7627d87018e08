#pragma once

#include "common/reports/URelPai.h"
#include "contracts/relatorios/FiadoresRelatorio.h"

#include <QSqlDatabase>

// The contracts to renew: one block per contract (property, owner and
// tenant with their phones, term, adjustment period, rent) and a line per
// guarantor below it.
class TFrm_RelRenovacao : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    // The guarantors are read from `db` when the report is generated.
    TFrm_RelRenovacao(QObject *owner, TDM &dm, const QSqlDatabase &db);

    rel::Banda *RLDetailGrid1;

private:
    FiadoresRelatorio m_fiadores;
};
