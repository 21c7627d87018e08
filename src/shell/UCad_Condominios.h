#pragma once

#include "shell/UCad_Basico.h"

class QLabel;
class QPushButton;

// Condominiums with their district, administrator and the postal-code fill
// that finds (or includes) the district.
class TFrm_Cad_Condominios : public TFrm_Cad_Basico
{
    Q_OBJECT

public:
    TFrm_Cad_Condominios(QWidget *owner, TDM &dm, const DefRegistro &def);

    QLineEdit *EdtEndereco;
    QLineEdit *DBEdit1;
    QLineEdit *EdtBairro;
    QPushButton *BtnCadCidades;
    QLabel *LblCidadeBairro;
    QLineEdit *EdtCEP;
    QPushButton *PesquisaCEP;
    QLineEdit *EdtAdministradora;
    QLineEdit *EdtNomeAdministradora;
    QPushButton *BtnCadAdministradoras;

    void BtnCadCidadesClick();
    void BtnCadAdministradorasClick();
    void PesquisaCEPClick();
};
