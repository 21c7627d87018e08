#include "contracts/reajustes/JanelasReajustes.h"

#include "common/forms/RegistroJanelas.h"
#include "contracts/reajustes/UCad_Indices.h"
#include "contracts/reajustes/UFiltroReajuste.h"

void RegistrarJanelasReajustes(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Indices"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_Cad_Indices(dono, *m) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroReajuste"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_FiltroReajuste(dono, *m) : nullptr;
    });
}
