#include "properties/reports/JanelasRelatoriosImoveis.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "properties/reports/UFiltroImoveisEspecial.h"
#include "properties/reports/UImoveisAltValor.h"

void RegistrarJanelasRelatoriosImoveis(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroImoveisEspecial"), [](QWidget *dono) -> QWidget * {
        return DMSearch ? new TFrm_FiltroImoveisEspecial(dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrmImoveisAltValor"), [dm](QWidget *dono) -> QWidget * {
        TDM *modulo = dm();
        return modulo ? new TFrmImoveisAltValor(dono, modulo->SQLConnect()) : nullptr;
    });
}
