#pragma once

#include "common/reports/URelPai.h"

// "SGQ - Relatório de Não Conformidade": per non-conformity its lines, its
// actions below it and its own efficacy block.
class TFrm_RelSGQNaoConformidades : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    // Over the registry's non-conformities as they are listed.
    TFrm_RelSGQNaoConformidades(QObject *owner, TDM &dm);
    ~TFrm_RelSGQNaoConformidades() override;

    rel::Banda *RLDetalhe, *RLDescricao, *RLCausa, *RLAcoes, *RLEficacia;
    rel::Rotulo *LblTipo, *LblSim, *LblNao;

private:
    std::unique_ptr<rel::FonteDataSet> m_acoes;
    bool m_sim = false;
    bool m_nao = false;
};
