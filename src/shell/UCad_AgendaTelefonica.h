#pragma once

#include "shell/UCad_Basico.h"

class QPushButton;

// The agency's phone book; "&Relação" opens its report's filter.
class TFrm_Cad_AgendaTelefonica : public TFrm_Cad_Basico
{
    Q_OBJECT

public:
    TFrm_Cad_AgendaTelefonica(QWidget *owner, TDM &dm, const DefRegistro &def);

    QPushButton *BtnRelacao;

    void BtnRelacaoClick();
};
