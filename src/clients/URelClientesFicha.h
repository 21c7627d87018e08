#pragma once

#include "common/reports/URelPai.h"

// One sheet per client: address, phones, roles, personal and professional
// data, the spouse and the parents, as label and value pairs. With
// UmPorPagina each client starts a new page.
class TFrm_RelClientesFicha : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelClientesFicha(QObject *owner, TDM &dm, bool umPorPagina);

    rel::Banda *RLDetailGrid1;
};
