#pragma once

#include "receipts/relatorios/RelatorioItensRecibos.h"

// Every receipt of the receipts form with its items and total: "Relatório
// de Aluguéis a Receber" over tenant receipts (ordered by tenant), "Relatório
// de Valores a Pagar" over owner receipts (ordered by owner, no collection
// label). Blocked receipts neither print nor add to the total.
class TFrm_RelAlugueisReceber : public RelatorioItensRecibos
{
    Q_OBJECT

public:
    TFrm_RelAlugueisReceber(QObject *owner, TDM &dm, TFrm_RecibosLocacoes &recibos);

    rel::Rotulo *LblNome;
    rel::TextoCampo *LblCobranca;
};
