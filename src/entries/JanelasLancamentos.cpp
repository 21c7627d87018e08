/*
 * Registers the documents windows and a factory for the tenant entry window, which asks for the
 * data module each time it runs.
 */
#include "entries/JanelasLancamentos.h"

#include "common/forms/RegistroJanelas.h"
#include "documents/UPreencheDocumentos.h"
#include "entries/UCad_LancLoc.h"

void RegistrarJanelasLancamentos(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    RegistrarJanelasDocumentos(registro);
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_LancLoc"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_Cad_LancLoc(dono, *m) : nullptr;
    });
}
