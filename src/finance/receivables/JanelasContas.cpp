/*
 * Ties the class names of six account windows to functions that create them. The registry and
 * settlement windows work on the data module that `modulo` returns, while the two report filters
 * use the global DMReport. The module is looked up when a window is created, not when it is
 * registered, so registration may come before the modules exist.
 */
#include "finance/receivables/JanelasContas.h"

#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "finance/receivables/UCad_Contas.h"
#include "finance/receivables/UContasSituacao.h"
#include "finance/receivables/UFiltroContas.h"

void RegistrarJanelasContas(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    // `modulo` is captured by copy because the function outlives this call. Without a data module
    // the result is null and no window is made.
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_ContasReceber"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_ContasReceber(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_ContasPagar"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_ContasPagar(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_ContasSituacaoCliente"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_ContasSituacaoCliente(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_ContasSituacaoFornecedor"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_ContasSituacaoFornecedor(dono, *dm) : nullptr;
    });
    // Nothing to capture: DMReport is global and is read, and tested for null, at each call.
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroContasReceber"), [](QWidget *dono) -> QWidget * {
        return DMReport ? new TFrm_FiltroContasReceber(dono, *DMReport) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroContasPagar"), [](QWidget *dono) -> QWidget * {
        return DMReport ? new TFrm_FiltroContasPagar(dono, *DMReport) : nullptr;
    });
}
