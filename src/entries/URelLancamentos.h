#pragma once

#include "common/reports/URelPai.h"
#include "entries/MapaLancamentos.h"
#include "platform/report/FonteDados.h"

// The monthly entries map: a line per entry or instalment with its rental,
// kind, person and description, and its value as to pay or to receive; on
// the owners' side the fee columns. The totals are collected before
// printing and printed in the summary.
class TFrm_RelLancamentos : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelLancamentos(QObject *owner, TDM &dm, const QList<LinhaMapaLancamentos> &linhas, bool proprietarios);

    // Hides the fee columns and totals and moves the value columns right.
    void OcultarTaxa();

    rel::Banda *RLBand4;       // column header
    rel::Banda *RLDetailGrid1; // detail
    rel::Rotulo *RLLabel12;    // "Tipo"
    rel::Rotulo *RLLabel9;     // "A Pagar"
    rel::Rotulo *RLLabel8;     // "A Receber"
    rel::Rotulo *RlTxAdm;      // "Taxa Adm"
    rel::Rotulo *LblTaxaAdm;   // "Valor tx Adm Desc"
    rel::Rotulo *RLLabel10;    // "Valor Final c/ Taxa"
    rel::Rotulo *RLLabel6;     // person heading
    rel::Rotulo *RLLabel7;     // "Descrição - "
    rel::Rotulo *LblLocacao;
    rel::Rotulo *LblTipo;
    rel::Rotulo *LblCliente;
    rel::Rotulo *LblDescricao;
    rel::Rotulo *LblValorPagar;
    rel::Rotulo *lblValorReceber;
    rel::Rotulo *RlTX;
    rel::Rotulo *RlValorTxa;
    rel::Rotulo *RlValorFinal;
    rel::Rotulo *lblTotalPagar;
    rel::Rotulo *lblTotalReceber;
    rel::Rotulo *LblTxDesc;    // "Total Tx Adm:"
    rel::Rotulo *LbTotalDesc;
    rel::Rotulo *RlTxAdm1;

private:
    void RLDetailGrid1BeforePrint();

    QList<LinhaMapaLancamentos> m_linhas;
    bool m_proprietarios;
    rel::FonteMemoria m_fonte;
};
