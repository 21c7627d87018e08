/*
 * Registers, under its class name, a factory for each rent adjustment window, so that the registry
 * can build the window later with its owner and the data module current at that time.
 */
#include "contracts/reajustes/JanelasReajustes.h"

#include "common/forms/RegistroJanelas.h"
#include "contracts/reajustes/UCad_Indices.h"
#include "contracts/reajustes/UFiltroReajuste.h"
#include "contracts/reajustes/UHistoricoReajuste.h"
#include "contracts/reajustes/UMostraTaxas.h"
#include "contracts/reajustes/URenovacaoSeguros.h"
#include "contracts/reajustes/UReajusteManual.h"

namespace {

template<class Janela>
void registrar(RegistroJanelas &registro, const char *classe, const std::function<TDM *()> &dm)
{
    // `dm` is captured by copy because the factory runs after this call has returned, and it is
    // asked anew for each window.
    registro.RegistrarJanela(QString::fromLatin1(classe), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new Janela(dono, *m) : nullptr;
    });
}

} // namespace

void RegistrarJanelasReajustes(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    registrar<TFrm_Cad_Indices>(registro, "TFrm_Cad_Indices", dm);
    registrar<TFrm_FiltroReajuste>(registro, "TFrm_FiltroReajuste", dm);
    registrar<TFrm_ReajusteHistorico>(registro, "TFrm_ReajusteHistorico", dm);
    registrar<TFrm_ReajusteManual>(registro, "TFrm_ReajusteManual", dm);
    registrar<TFrm_MostraTaxas>(registro, "TFrm_MostraTaxas", dm);
    registrar<TFrm_RenovacaoSeguros>(registro, "TFrm_RenovacaoSeguros", dm);
}
