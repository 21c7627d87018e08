/*
 * Registers a factory for each of two quality windows. The data module is requested when a window
 * is created, not at registration, and without one the factory returns null instead of a window.
 */
#include "quality/JanelasQualidade.h"

#include "common/forms/RegistroJanelas.h"
#include "quality/UCad_Protocolos.h"
#include "quality/USGQ.h"

void RegistrarJanelasQualidade(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Protocolos"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_Protocolos(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_SGQ"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_SGQ(dono, *dm) : nullptr;
    });
}
