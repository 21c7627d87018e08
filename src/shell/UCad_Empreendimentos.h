#pragma once

#include "shell/UCad_Basico.h"

class QCheckBox;
class QPushButton;
class QTabWidget;

// Developments with their broker, city and the postal-code fill that finds
// (or includes) the city; two pages, "Dados Gerais" first on every show.
class TFrm_Cad_Empreendimentos : public TFrm_Cad_Basico
{
    Q_OBJECT

public:
    TFrm_Cad_Empreendimentos(QWidget *owner, TDM &dm, const DefRegistro &def);

    QTabWidget *PageControl2;
    QLineEdit *DBEdit1;
    QLineEdit *EdtCidade;
    QPushButton *PesquisaCidade;
    QLineEdit *EdtCEP;
    QPushButton *PesquisaCEP;
    QLineEdit *DBEdit4;
    QLineEdit *EdtAgenciador;
    QPushButton *BtnAgenciador;
    QCheckBox *CBExclusividade;
    QLineEdit *EdtDataExclusividade;

    void BtnAgenciadorClick();
    void PesquisaCidadeClick();
    void PesquisaCEPClick();
};
