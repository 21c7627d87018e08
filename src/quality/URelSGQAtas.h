#pragma once

#include "common/reports/URelPai.h"

// "REUNIÃO GRUPO GESTOR - SGQ": every minute with its lines, its inputs and
// outputs as formatted text (continued on the next page when long), its
// attendees and its next meeting.
class TFrm_RelSGQAtas : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelSGQAtas(QObject *owner, TDM &dm);

    rel::Banda *RLDetalhe, *RLEntradas, *RLSaidas, *RLPresentes;
    rel::TextoRico *RichEntradas, *RichSaidas;
};
