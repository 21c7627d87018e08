#include "finance/receivables/JanelasContas.h"

#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "finance/receivables/UCad_Contas.h"

void RegistrarJanelasContas(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_ContasReceber"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_ContasReceber(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_ContasPagar"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_ContasPagar(dono, *dm) : nullptr;
    });
}
