#pragma once

#include "shell/UCad_Basico.h"

class QPushButton;

// Districts, each of one city, picked by its look-up.
class TFrm_Cad_Bairros : public TFrm_Cad_Basico
{
    Q_OBJECT

public:
    TFrm_Cad_Bairros(QWidget *owner, TDM &dm, const DefRegistro &def);

    QLineEdit *DBEdit1;
    QLineEdit *EdtCidade;
    QPushButton *BtnCadCidades;

    void BtnCadCidadesClick();

protected:
    void FormCreate() override;
    void FormActivate() override;

private:
    TDM &m_dm;
};
