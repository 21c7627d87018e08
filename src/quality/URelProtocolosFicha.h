#pragma once

#include "common/forms/PesquisaRapida.h"
#include "common/reports/URelPai.h"

class TDMReport;

// "Ficha de Protocolo": each protocol as two identical blocks, one for each
// party, with its own declarations and user; the closing sheet says the
// protocol was finished instead.
class TFrm_RelProtocolosFicha : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelProtocolosFicha(QObject *owner, TDM &dm, TDMReport &relatorios, bool fechamento);
    ~TFrm_RelProtocolosFicha() override;

    // Reads the protocols of `selecao` (a condition on the protocols' text
    // with its bound values) into the report's rows.
    void Abrir(const PesquisaRapida &selecao);

    rel::Banda *RLDetalhe;
    rel::Rotulo *LblDeclaracao[2];
    rel::Rotulo *LblFinalizado[2];

private:
    TDMReport &m_relatorios;
    QString m_sqlOriginal;
    bool m_fechamento;
};
