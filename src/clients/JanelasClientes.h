#pragma once

#include <functional>

class RegistroJanelas;
class TDM;
class TDM_2;
class TDMReport;

// Registers the clients subsystem's windows; `modulos` gives the program's
// data modules when a window is created (none yet: no window).
struct ModulosClientes
{
    TDM *dm = nullptr;
    TDM_2 *dm2 = nullptr;
    TDMReport *relatorios = nullptr;
};
void RegistrarJanelasClientes(RegistroJanelas &registro, std::function<ModulosClientes()> modulos);
