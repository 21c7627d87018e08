/*
 * Ties the sales windows' names to factories that build them for an owner widget. Each factory
 * asks `modulo` for the data module when it runs, not at registration, and returns null while a
 * module it needs is absent, so whoever opens a window by name must expect null.
 */
#include "sales/JanelasVendas.h"

#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "sales/UCad_Corretores.h"
#include "sales/UArq_Vendas.h"
#include "sales/UCad_Vendas.h"
#include "sales/UFiltroVendas.h"
#include "sales/URelVendaCreditoRecebido.h"
#include "sales/UVenda_Comissao.h"

void RegistrarJanelasVendas(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    // `modulo` is captured by value, so the factory keeps its own copy after the registration call
    // returns.
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Corretores"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_Corretores(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Vendas"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        // DM_2 is read when the window is asked for, and tested before it is dereferenced for the
        // reference argument.
        return dm && DM_2 ? new TFrm_Cad_Vendas(dono, *dm, *DM_2) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Arq_Vendas"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Arq_Vendas(*dm, dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Venda_Comissao"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Venda_Comissao(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroVendas"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm && DMReport ? new TFrm_FiltroVendas(dono, *dm, *DMReport) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("Tfrm_RelVendaCreditoRecebido"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new Tfrm_RelVendaCreditoRecebido(dono, *dm) : nullptr;
    });
}
