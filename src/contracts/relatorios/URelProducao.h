#pragma once

#include "contracts/relatorios/URelLocacoes.h"

// The contracts begun (production) or the rentals ended (closings) in a
// period, with the discounted rent and the fee; the landscape form adds the
// contract fee. Totals: the rents, the fee (rents less the positive owner
// amounts, shown when above 0) and, in landscape, the positive contract fees.
class TFrm_RelProducao : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    // `encerramentos`: the start and end columns show the rental's dates.
    TFrm_RelProducao(QObject *owner, TDM &dm, bool encerramentos);

    rel::Rotulo *LblOrdem;
    rel::Rotulo *LblAgencia;
    rel::Rotulo *LblTotalAluguel;
    rel::Rotulo *LblTotalTaxa;
    rel::Rotulo *LblTotalTaxaContr = nullptr;

protected:
    TFrm_RelProducao(QObject *owner, TDM &dm, bool encerramentos, bool paisagem);

private:
    void RLDetailGrid1AfterPrint();
    void RLBand3BeforePrint();

    bool m_paisagem;
    Currency m_aluguel;
    Currency m_proprietario;
    Currency m_taxaContrato;
};

class TFrm_RelProducaoPaisagem : public TFrm_RelProducao
{
    Q_OBJECT

public:
    TFrm_RelProducaoPaisagem(QObject *owner, TDM &dm, bool encerramentos);
};
