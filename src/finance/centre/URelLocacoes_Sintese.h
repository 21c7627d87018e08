#pragma once

#include "common/reports/URelPai.h"
#include "finance/movements/SinteseFinanceira.h"

#include <functional>

// "Sintese de Locação": the synthesis lines by city, due group and tenant,
// then the city totals and the overall totals (the city totals' sums).
class Tfrm_relLocacao_Sintese : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    Tfrm_relLocacao_Sintese(QObject *owner, TDM &dm, const Sintese &sintese);

    // How a report is shown: a modal preview; tests write it elsewhere.
    static std::function<void(Tfrm_relLocacao_Sintese &, QWidget *)> &Emissao();

    Currency totalRecebido;
    Currency totalReceber;
    Currency totalPago;
    Currency totalPagar;

private:
    const Sintese &m_sintese;
    rel::FonteMemoria m_linhas;
};
