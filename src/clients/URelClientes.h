#pragma once

#include "common/reports/URelPai.h"

// The short client list: code, name, the three phones, city and state.
class TFrm_RelClientes : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelClientes(QObject *owner, TDM &dm);

    // The list's columns on a client report, the state's heading given.
    static void AdicionarColunasCliente(TFrm_RelPai &relatorio, const QString &tituloEstado);
};
