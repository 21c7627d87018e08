#pragma once

#include <QString>
#include <functional>

class QWidget;

// What the configuration form reaches in later subsystems, filled by them at
// start-up; while one is empty its button stays disabled. Their windows
// without parameters (further accounts "TFrm_ConfiguracoesOutrosBancos",
// boleto instructions "TFrm_BoletoMensagem", required fields
// "TFrm_CamposObrigatorios") come through the window registry.
struct ServicosConfiguracao
{
    // The NFS-e settings window of one issuer (agency 0: the single issuer),
    // created owned by `dono`, shown modally and freed.
    std::function<void(QWidget *dono, int agencia)> ConfigurarNFSe;
};

ServicosConfiguracao &Servicos();
