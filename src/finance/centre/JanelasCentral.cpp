#include "finance/centre/JanelasCentral.h"

#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "finance/centre/UCentralMovimentacoes.h"
#include "finance/centre/UMovimentacoes.h"

void RegistrarJanelasCentral(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    registro.RegistrarJanela(QStringLiteral("Tfrm_CentralMovimentacoes"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new Tfrm_CentralMovimentacoes(dono, dm->SQLConnect()) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("Tfrm_Movimentacoes"), [](QWidget *dono) -> QWidget * {
        return frm_CentralMovimentacoes ? new Tfrm_Movimentacoes(dono, frm_CentralMovimentacoes->Movimentos()) : nullptr;
    });
}
