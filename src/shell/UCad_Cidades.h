#pragma once

#include "shell/UCad_Basico.h"

class QComboBox;
class QPushButton;

// Cities with their two official codes (IBGE for the NFS-e, the tax
// authority's for the DIMOB), each with a look-up that also names an
// unnamed city. Opened modally by the main window.
class TFrm_Cad_Cidades : public TFrm_Cad_Basico
{
    Q_OBJECT

public:
    TFrm_Cad_Cidades(QWidget *owner, TDM &dm, const DefRegistro &def);

    QComboBox *CbEstadoNome;
    QComboBox *CbEstado;
    QLineEdit *EdtCEP;
    QLineEdit *EdtRECEITA;
    QLineEdit *EdtCidadeRECEITA;
    QPushButton *BtnCidadeRECEITA;
    QLineEdit *EdtIBGE;
    QLineEdit *EdtCidade;
    QPushButton *BtnCidadeIBGE;

    void BtnCidadeIBGEClick();
    void BtnCidadeRECEITAClick();

protected:
    void FormActivate() override;
    void btnGravarClick() override;

private:
    void EdtIBGEChange();
    void EdtRECEITAChange();
    void EdtRECEITAExit();
    void preencherEstados();
    void estadoEscolhido(int linha);

    TDM &m_dm;
};
