/*
 * Registers the contract listings' filter windows under their class names, each with a factory
 * that builds the window on request.
 */
#include "contracts/relatorios/JanelasRelatoriosLocacoes.h"

#include "common/forms/RegistroJanelas.h"
#include "contracts/relatorios/UFiltroAlugueisPagosRecebidos.h"
#include "contracts/relatorios/UFiltroLocacoes.h"
#include "contracts/relatorios/UFiltroProducao.h"
#include "contracts/relatorios/UFiltroRenovacao.h"

namespace {

// Filtro must be constructible from the owner widget and a TDMReport reference. The factory keeps
// its own copy of `modulo` and calls it when a window is asked for, not at registration; if it
// yields no data module, the factory returns null instead of a window.
template<class Filtro>
void RegistrarFiltro(RegistroJanelas &registro, const QString &classe, const std::function<TDMReport *()> &modulo)
{
    registro.RegistrarJanela(classe, [modulo](QWidget *dono) -> QWidget * {
        TDMReport *relatorios = modulo();
        return relatorios ? new Filtro(dono, *relatorios) : nullptr;
    });
}

} // namespace

void RegistrarRelatoriosLocacoes(RegistroJanelas &registro, std::function<TDMReport *()> modulo)
{
    RegistrarFiltro<TFrm_FiltroAlugueisPagosRecebidos>(registro, QStringLiteral("TFrm_FiltroAlugueisPagosRecebidos"), modulo);
    RegistrarFiltro<TFrm_FiltroLocacoes>(registro, QStringLiteral("TFrm_FiltroLocacoes"), modulo);
    RegistrarFiltro<TFrm_FiltroProducao>(registro, QStringLiteral("TFrm_FiltroProducao"), modulo);
    RegistrarFiltro<TFrm_FiltroRenovacao>(registro, QStringLiteral("TFrm_FiltroRenovacao"), modulo);
}
