#pragma once

#include "common/forms/DialogoVinculos.h"

// "PARTICIPANTES DO IMÓVEL": the co-owners of the current property and their
// shares, over the data module's co-owner chain (which refuses the main owner
// and a share not above zero and keeps the owner-change history). A co-owner
// picked without a share waits for it. The dialog will not close on a
// pending row or on shares above 99 %. A consult-only user sees the
// co-owners and changes nothing.
class TFrm_IncluiParticipante : public DialogoVinculos
{
    Q_OBJECT

public:
    TFrm_IncluiParticipante(QWidget *owner, TDM &dm, bool somenteLeitura);
    ~TFrm_IncluiParticipante() override;

    QLabel *LblLocacao;
    QLabel *LblProprietario;
    QLineEdit *const EdtProprietario = EdtCodigo;
    QLineEdit *EdtPercentual;
    QPushButton *const BtnProprietario = BtnConsulta;
    QLabel *LblPercentual;
    QPushButton *const BtnIncluiParticipante = BtnIncluir;
    QPushButton *const BtnExcluiParticipante = BtnExcluir;

protected:
    void atualizar() override;
    bool podeFechar() override;
};
