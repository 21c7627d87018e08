#pragma once

#include "common/forms/DialogoVinculos.h"

// The groups the current property belongs to (IMOVEISGRUPOS), over the data
// module's group chain narrowed to the property by a bound parameter while
// the dialog lives; the chain's own text is back once it closes. A group is
// kept once per property. A consult-only user sees the groups and changes
// nothing.
class TFrm_Grupos_Imoveis : public DialogoVinculos
{
    Q_OBJECT

public:
    TFrm_Grupos_Imoveis(QWidget *owner, TDM &dm, bool somenteLeitura);
    ~TFrm_Grupos_Imoveis() override;

    QLabel *LblTitulo;
    QLabel *const LblLocacao = LblDono;
    QLineEdit *const EdtCodLocatario = EdtCodigo;
    QLineEdit *const EdtNomeGrupo = EdtNome;
    QPushButton *const BtnProprietario = BtnConsulta;
};
