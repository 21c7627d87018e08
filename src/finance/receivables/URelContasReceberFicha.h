#pragma once

#include "common/reports/URelPai.h"

namespace rel {
class Agregado;
}

// The column added last holds money: its heading and values to the right.
void AlinharValorADireita(TFrm_RelPai &relatorio);

// "Ficha Contas a Receber": the instalments a settlement screen lists, in
// its order, under the client's name, with the sum of their values.
class TFrm_RelContasReceberFicha : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelContasReceberFicha(QObject *owner, TDM &dm);

    rel::Agregado *RLTotal;
};
