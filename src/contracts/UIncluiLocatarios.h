#pragma once

#include "common/forms/DialogoVinculos.h"

// The secondary tenants of the contract current in the data module's
// contract chain (LOCACOESOUTROSLOCATARIOS). It will not close on a row
// still being inserted or edited.
class TFrm_IncluiLocatarios : public DialogoVinculos
{
    Q_OBJECT

public:
    TFrm_IncluiLocatarios(QWidget *owner, TDM &dm);
    ~TFrm_IncluiLocatarios() override;

    QLabel *const LblLocacao = LblDono;
};
