#pragma once

#include "common/forms/uInstrucao_Pai.h"

// Usage instructions of the marked contracts: how they are marked in the
// contract registry and applied in the receipt run and the contract report.
// Offered when a screen finds no marked contract.
class TFrm_Ins_SelLocacao : public TFrm_Ins_Pai
{
    Q_OBJECT

public:
    explicit TFrm_Ins_SelLocacao(QWidget *parent = nullptr);
};
