/*
 * Registers window factories that run later, when a window is asked for by its name, and installs
 * on the data module a factory for the transfer of entries. The factories share a guarded pointer
 * to the module instead of a plain reference.
 */
#include "entries/JanelasLancamentosGerais.h"

#include "common/data/UDM.h"
#include "common/forms/RegistroJanelas.h"
#include "entries/UCad_LancMult.h"
#include "entries/UFiltroLancamentoFinanceiro.h"
#include "entries/UFiltroLancamentos.h"
#include "entries/UTransfereLancamentos.h"

#include <QPointer>

void RegistrarJanelasLancamentosGerais(RegistroJanelas &registro, TDM &dm)
{
    // A QPointer turns null when the module is destroyed, so a window factory called after that
    // gives no window instead of using a dead object.
    const QPointer<TDM> modulo(&dm);
    registro.RegistrarJanela(QStringLiteral("TFrm_cad_LancMult"), [modulo](QWidget *dono) -> QWidget * {
        return modulo ? new TFrm_cad_LancMult(dono, *modulo) : nullptr;
    });
    // The archive of a rental hands the codes over as the window's
    // "locacao" and "imovel" properties before showing it.
    registro.RegistrarJanela(QStringLiteral("Tfrm_Transfere_Lancamento_LocacaoParaImovel"), [modulo](QWidget *dono) -> QWidget * {
        return modulo ? new Tfrm_Transfere_Lancamento_LocacaoParaImovel(dono, {}, {}, true, modulo->SQLConnect()) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroLancamentos"), [modulo](QWidget *dono) -> QWidget * {
        return modulo ? new TFrm_FiltroLancamentos(*modulo, dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroLancamentoFinanceiro"), [modulo](QWidget *dono) -> QWidget * {
        return modulo ? new TFrm_FiltroLancamentoFinanceiro(*modulo, dono) : nullptr;
    });
    // The caller owns the transfer through the unique_ptr, and it has no parent window. Both codes
    // are handed over as text.
    dm.CriarTransferenciaLancamentos = [modulo](int locacao, int imovel, bool perguntar) -> std::unique_ptr<TransferenciaLancamentos> {
        return std::make_unique<Tfrm_Transfere_Lancamento_ImovelParaLocacao>(nullptr, QString::number(locacao), QString::number(imovel),
                                                                             perguntar, modulo->SQLConnect());
    };
}
