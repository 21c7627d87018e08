/*
 * Registers three window factories that share one function giving the data module. It is called at
 * each opening, so the window gets the module current at that moment.
 */
#include "contracts/JanelasVinculosLocacao.h"

#include "common/forms/RegistroJanelas.h"
#include "contracts/UArq_Locacoes.h"
#include "contracts/UGrupos_Locacoes.h"
#include "contracts/UIncluiLocatarios.h"

void RegistrarJanelasVinculosLocacao(RegistroJanelas &registro, std::function<TDM *()> modulo)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_IncluiLocatarios"), [modulo](QWidget *dono) -> QWidget * {
        // The function is called untested, so it must not be empty; only its result may be null.
        TDM *dm = modulo();
        return dm ? new TFrm_IncluiLocatarios(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Grupos_Locacoes"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Grupos_Locacoes(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Arq_Locacoes"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Arq_Locacoes(*dm, dono) : nullptr;
    });
}
