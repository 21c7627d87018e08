#include "collection/JanelasCobranca.h"

#include "collection/UBoletoMensagem.h"
#include "collection/UConfiguracoesOutrosBancos.h"
#include "common/forms/RegistroJanelas.h"

void RegistrarJanelasCobranca(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_ConfiguracoesOutrosBancos"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_ConfiguracoesOutrosBancos(*m, dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_BoletoMensagem"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_BoletoMensagem(*m, dono) : nullptr;
    });
}
