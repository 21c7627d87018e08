/*
 * Registers factories for the contract windows; the data modules are asked for when a window is
 * made, not at registration, so they may appear later.
 */
#include "contracts/JanelasLocacoes.h"

#include "common/forms/RegistroJanelas.h"
#include "contracts/UCad_Locacoes.h"
#include "contracts/UDadosInicioLocacao.h"
#include "contracts/relatorios/JanelasRelatoriosLocacoes.h"

void RegistrarJanelasLocacoes(RegistroJanelas &registro, std::function<ModulosLocacoes()> modulos)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Locacoes"), [modulos](QWidget *dono) -> QWidget * {
        // An empty function counts as having no modules, and without dm the factory gives a null
        // window.
        const ModulosLocacoes m = modulos ? modulos() : ModulosLocacoes{};
        return m.dm ? new TFrm_Cad_Locacoes(dono, *m.dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_DadosLocacao"), [](QWidget *dono) -> QWidget * { return new TFrm_DadosLocacao(dono); });
    RegistrarRelatoriosLocacoes(registro, [modulos] { return modulos ? modulos().relatorios : nullptr; });
}
