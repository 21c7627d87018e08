#pragma once

#include "common/reports/URelPai.h"
#include "platform/data/MemDataSet.h"

struct ImovelOrdem;
class Cadeia;

// "Ordem de Serviço": one order on one page, with the property's data, the
// order's schedule and texts, and blanks to fill by hand.
class TFrm_RelImoveisOrdemServico : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelImoveisOrdemServico(QObject *owner, TDM &dm);

    // The one row of the current order of `ordens`.
    void Preencher(const Cadeia &ordens, const ImovelOrdem &imovel);

    ds::MemDataSet cdstemp;
    rel::Banda *RLDetalhe;
};
