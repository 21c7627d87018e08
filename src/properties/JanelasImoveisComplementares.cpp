/*
 * Ties six window class names to factories in the registry; no window is built here, only when its
 * factory is called. Each factory holds its own copy of the `dm` function and asks it for the
 * module at that moment, so registration can run before the module exists, and a null module gives
 * a null widget.
 */
#include "properties/JanelasImoveisComplementares.h"

#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "properties/UArq_Imoveis.h"
#include "properties/UGrupos_Imoveis.h"
#include "properties/inspections/UCad_VistoriaModelo.h"
#include "properties/inspections/UFiltroOS.h"
#include "properties/publication/UIntegracaoSiteTodos.h"
#include "properties/search/UPesqImoveis.h"
#include "common/data/UDMSearch.h"

void RegistrarJanelasImoveisComplementares(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Grupos_Imoveis"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        // The last argument is true only when the trimmed US_CADIMOVEIS flag is exactly "C".
        return modulo ? new TFrm_Grupos_Imoveis(dono, *modulo, DireitosUsuario::Flag(QStringLiteral("US_CADIMOVEIS")).trimmed() == QLatin1String("C"))
                      : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Arq_Imoveis"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        return modulo ? new TFrm_Arq_Imoveis(*modulo, dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_VistoriaModelo"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        return modulo ? new TFrm_Cad_VistoriaModelo(dono, *modulo) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroOS"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        return modulo ? new TFrm_FiltroOS(dono, *modulo) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_IntegracaoSiteTodos"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        return modulo ? new TFrm_IntegracaoSiteTodos(dono, *modulo) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrmPesquisaImoveis"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        // This search also needs the global DMSearch, tested when the window is asked for, so it
        // gives no window while either module is null.
        return modulo && DMSearch ? new TFrmPesquisaImoveis(dono, *modulo) : nullptr;
    });
}
