/*
 * Registers, under each window's class name, a function that creates it on request. Nothing is
 * opened here: the data modules are fetched and tested for null when a window is asked for, so
 * registration may come before the modules exist.
 */
#include "properties/reports/JanelasRelatoriosImoveis.h"

#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "properties/reports/UFiltroImoveis.h"
#include "properties/reports/UFiltroImoveisAlteracaoValor.h"
#include "properties/reports/UFiltroImoveisEspecial.h"
#include "properties/reports/UGrafico_SituacaoImoveis.h"
#include "properties/reports/UImoveisAltValor.h"

void RegistrarJanelasRelatoriosImoveis(RegistroJanelas &registro, std::function<TDM *()> dm, std::function<TDMReport *()> relatorios)
{
    // This window is tied to the global DMSearch, read at creation time, and not to either of the
    // function's providers.
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroImoveisEspecial"), [](QWidget *dono) -> QWidget * {
        return DMSearch ? new TFrm_FiltroImoveisEspecial(dono) : nullptr;
    });
    // The provider is captured by copy because the stored function runs after this call has
    // returned. Calling it anew each time picks up the module current at that moment.
    registro.RegistrarJanela(QStringLiteral("TFrmImoveisAltValor"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        return modulo ? new TFrmImoveisAltValor(dono, modulo->SQLConnect()) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroImoveis"), [relatorios](QWidget *dono) -> QWidget * {
        TDMReport *modulo = relatorios();
        return modulo ? new TFrm_FiltroImoveis(dono, *modulo) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroImoveisAlteracaoValor"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        return modulo ? new TFrm_FiltroImoveisAlteracaoValor(dono, *modulo) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Grafico_SituacaoImoveis_Filtro"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        return modulo ? new TFrm_Grafico_SituacaoImoveis_Filtro(dono, modulo->SQLConnect()) : nullptr;
    });
}
