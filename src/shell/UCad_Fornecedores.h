#pragma once

#include "shell/UCad_Basico.h"

class QLabel;
class QPushButton;

// Suppliers: a person or a company (the CNPJ shown for companies only, its
// value kept), the city by look-up, and "Contas &Pagar", which opens the
// supplier's payables situation.
class TFrm_Cad_Fornecedores : public TFrm_Cad_Basico
{
    Q_OBJECT

public:
    TFrm_Cad_Fornecedores(QWidget *owner, TDM &dm, const DefRegistro &def);

    QLineEdit *DBEdit7;
    QLineEdit *EdtCidade;
    QPushButton *BtnCadCidades;
    QLineEdit *EdtCNPJ;
    QLabel *LblCNPJ;
    QPushButton *BtnSituacaoCliente;

    void BtnCadCidadesClick();
    void BtnSituacaoClienteClick();

private:
    void RGTipoChange();
    void DtSrcStateChange();
};
