#pragma once

#include "common/forms/DialogoVinculos.h"

// The groups a client belongs to (CLIENTESGRUPOS): picked from the client
// groups, each kept once, applied as it is saved. The groups' query is the
// data module's, narrowed to the client while the dialog lives; a new row
// is begun at once.
class TFrm_Grupos_Clientes : public DialogoVinculos
{
    Q_OBJECT

public:
    TFrm_Grupos_Clientes(QWidget *owner, TDM &dm);
    ~TFrm_Grupos_Clientes() override;

    QLabel *const LblCliente = LblDono;
    QLineEdit *const EdtGrupo = EdtCodigo;
    QLineEdit *const EdtGrupoNome = EdtNome;
    QPushButton *const BtnGrupo = BtnConsulta;
};
