#pragma once

#include "shell/UCad_Basico.h"

class QPushButton;

// Condominium administrators with their city and the postal-code fill that
// finds (or includes) the city.
class TFrm_Cad_Administradoras : public TFrm_Cad_Basico
{
    Q_OBJECT

public:
    TFrm_Cad_Administradoras(QWidget *owner, TDM &dm, const DefRegistro &def);

    QLineEdit *DBEdit1;
    QLineEdit *EdtCidade;
    QPushButton *BtnCadCidades;
    QLineEdit *EdtCEP;
    QPushButton *PesquisaCEP;

    void BtnCadCidadesClick();
    void PesquisaCEPClick();
};

// The city look-up of the registries with a city code: "CIDADES - Consulta"
// seeded from `edtCidade`; the chosen city's code in `colunaCidade` and its
// name in CI_NOME.
class TFrm_Cad_Pai;
void ConsultarCidade(TFrm_Cad_Pai &tela, QLineEdit *edtCidade, const char *colunaCidade);
