#pragma once

#include "contracts/relatorios/URelLocacoes.h"

// The contracts by kind of guarantee (guarantor, rent-guarantee insurance,
// deposit, none), a group per kind, over the guarantee query's rows.
class TFrm_RelLocacoesGarantia : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelLocacoesGarantia(QObject *owner, TDM &dm);

    rel::Grupo *RLGroup1;
};
