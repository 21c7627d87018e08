/*
 * Ties four window names of the clients subsystem to factories in the registry it is given. Each
 * factory holds its own copy of `modulos` and calls it when a window is asked for, so registration
 * can run before the data modules exist. A factory whose modules are still null returns no window.
 */
#include "clients/JanelasClientes.h"

#include "clients/UCad_Clientes.h"
#include "clients/UFiltroClientes.h"
#include "clients/UFiltroClientesAcesso.h"
#include "clients/ufConsultaCPF.h"
#include "common/forms/RegistroJanelas.h"

void RegistrarJanelasClientes(RegistroJanelas &registro, std::function<ModulosClientes()> modulos)
{
    // This window takes both data modules by reference, so both pointers are tested before either
    // is dereferenced.
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Clientes"), [modulos](QWidget *dono) -> QWidget * {
        const ModulosClientes m = modulos();
        return m.dm && m.dm2 ? new TFrm_Cad_Clientes(dono, *m.dm, *m.dm2) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroClientes"), [modulos](QWidget *dono) -> QWidget * {
        const ModulosClientes m = modulos();
        return m.relatorios ? new TFrm_FiltroClientes(dono, *m.relatorios) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroClientesAcesso"), [modulos](QWidget *dono) -> QWidget * {
        const ModulosClientes m = modulos();
        return m.dm ? new TFrm_FiltroClientesAcesso(*m.dm, dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_ConsultaCPF"), [modulos](QWidget *dono) -> QWidget * {
        const ModulosClientes m = modulos();
        return m.dm ? new TFrm_ConsultaCPF(*m.dm, dono) : nullptr;
    });
}
