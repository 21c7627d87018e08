/*
 * Registers factories for the collection windows under the names other screens use to open them,
 * then installs the title actions. Each factory here looks up its data module or owner when the
 * window is asked for, and gives null when that is absent, so registration itself needs no open
 * database.
 */
#include "collection/JanelasCobranca.h"

#include "collection/AcoesCobranca.h"
#include "collection/UBoletoMensagem.h"
#include "collection/UCad_CobrancaBancaria.h"
#include "collection/UConfiguracoesOutrosBancos.h"
#include "collection/UCobrancaBancaria.h"
#include "collection/UFiltroCobranca.h"
#include "collection/UPossiveisTitulosBaixados.h"
#include "collection/URemessaBanco.h"
#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/forms/RegistroJanelas.h"
#include "receipts/URecibosLocacoes.h"

void RegistrarJanelasCobranca(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    // The lambda keeps its own copy of `dm`, because it runs long after this call has returned.
    registro.RegistrarJanela(QStringLiteral("TFrm_ConfiguracoesOutrosBancos"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_ConfiguracoesOutrosBancos(*m, dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_BoletoMensagem"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_BoletoMensagem(*m, dono) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("Tfrm_Cad_CobrancaBancaria"), [](QWidget *dono) -> QWidget * {
        return DM_2 ? new Tfrm_Cad_CobrancaBancaria(dono, *DM_2) : nullptr;
    });
    // Opened by the receipts form's "&Boletos" over its own receipts.
    registro.RegistrarJanela(QStringLiteral("TFrm_RemessaBanco"), [](QWidget *dono) -> QWidget * {
        // This window works over the receipts of its owner, so an owner of another class gives no
        // window.
        auto *recibos = qobject_cast<TFrm_RecibosLocacoes *>(dono);
        if (!recibos)
            return nullptr;
        auto *tela = new TFrm_RemessaBanco(*recibos, dono);
        // The titles are assembled before the window is handed back, so the caller receives it
        // already filled.
        tela->MontarTitulos();
        return tela;
    });
    RegistrarTelaCobranca(registro, dm);
    RegistrarRelatorioCobranca(registro);
    registro.RegistrarJanela(QStringLiteral("TFrm_PossiveisTitulosBaixados"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_PossiveisTitulosBaixados(dono, m->SQLConnect()) : nullptr;
    });
    // Without a data module the actions receive a default QSqlDatabase, which is not valid.
    InstalarAcoesTitulos([dm] {
        TDM *m = dm();
        return m ? m->SQLConnect() : QSqlDatabase();
    });
}
