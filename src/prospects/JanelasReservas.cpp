/*
 * Registers the windows for reservations, visits and proposals, together with their filters, under
 * their class names. Other code opens them by these texts, so "TFrm_Proposta" and
 * "TFrm_Cad_Visitas" must stay equal to the names that JanelasEsperadas gives the prospect
 * registry.
 */
#include "prospects/JanelasReservas.h"

#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "prospects/UCad_Reservas.h"
#include "prospects/UCad_Visitas.h"
#include "prospects/UFiltroPropostas.h"
#include "prospects/UFiltroReservas.h"
#include "prospects/UFiltroVisitas.h"
#include "prospects/UProposta.h"
#include "prospects/UPropostaConsulta.h"

// Each factory keeps its own copy of `modulo` and asks for the data module only when its window is
// opened. A null module gives a null window, which the opener has to handle.
void RegistrarJanelasReservas(RegistroJanelas &registro, const std::function<TDM *()> &modulo)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Reservas"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_Reservas(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Visitas"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Cad_Visitas(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroReservas"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_FiltroReservas(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_Proposta"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_Proposta(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_PropostaConsulta"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_PropostaConsulta(dono, *dm) : nullptr;
    });
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroVisitas"), [modulo](QWidget *dono) -> QWidget * {
        TDM *dm = modulo();
        return dm ? new TFrm_FiltroVisitas(dono, *dm) : nullptr;
    });
    // Depends on the report module instead, a global read at opening time, so this filter can be
    // unavailable while the others open.
    registro.RegistrarJanela(QStringLiteral("TFrm_FiltroPropostas"), [](QWidget *dono) -> QWidget * {
        return DMReport ? new TFrm_FiltroPropostas(dono, *DMReport) : nullptr;
    });
}
