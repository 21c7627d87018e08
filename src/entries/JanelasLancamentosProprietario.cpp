/*
 * Registers factories for the owner entry, contract-fee and scheduled entry windows. Each one asks
 * for the data module at the moment its window is created, not at registration, and gives no
 * window when there is none.
 */
#include "entries/JanelasLancamentosProprietario.h"

#include "common/forms/RegistroJanelas.h"
#include "entries/UCad_LancPro.h"
#include "entries/UCad_LancPrg.h"
#include "entries/UTaxaContrato.h"

void RegistrarJanelasLancamentosProprietario(RegistroJanelas &registro, std::function<TDM *()> modulo)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_LancPro"), [modulo](QWidget *dono) -> QWidget * {
        // An empty std::function would throw when called, so it is tested first and treated like a
        // missing module.
        TDM *dm = modulo ? modulo() : nullptr;
        return dm ? new TFrm_Cad_LancPro(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_TaxaContrato"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo ? modulo() : nullptr;
        return dm ? new TFrm_TaxaContrato(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_LancPrg"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo ? modulo() : nullptr;
        return dm ? new TFrm_Cad_LancPrg(dono, *dm) : nullptr;
    });
}
