#include "receipts/JanelasRecibos.h"

#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "receipts/URecibosLocacoes.h"

void RegistrarJanelasRecibos(RegistroJanelas &registro, std::function<TDM *()> dm, TFrm_FiltroRecibos::Lembretes lembretes)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroRecibos"), [dm, lembretes](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_FiltroRecibos(dono, *m, lembretes) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_RecibosLocacoes"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_RecibosLocacoes(dono, m->SQLConnect()) : nullptr;
    });
}
