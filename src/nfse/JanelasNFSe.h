#pragma once

#include <functional>

class QWidget;

class RegistroJanelas;
class TDM;
class TDM_2;
class TDMSearch;

// The data modules the NFS-e windows work on, as the shell gives them.
struct ModulosNFSe
{
    TDM *dm = nullptr;
    TDM_2 *dm2 = nullptr;
    TDMSearch *busca = nullptr;
};

// The NFS-e windows other subsystems open by name (the registry
// "TFrm_Cad_NFSE", which the action "NFSe" and the rental's "Nota
// Eletrônica" open), and the settings window
// behind the configuration form's "Co&nfigurar NFS-e" (`configurar` is
// filled with it).
void RegistrarJanelasNFSe(RegistroJanelas &registro, std::function<ModulosNFSe()> modulos,
                          std::function<void(QWidget *, int)> &configurar);
