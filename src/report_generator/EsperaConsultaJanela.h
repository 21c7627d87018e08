#pragma once

#include "user_reports/ConsultasRelatorio.h"

class QWidget;

// Waits for a template query running on its own thread while the window's
// events go on (input held back); past half a second a modal window
// «Executando a consulta "Q" do relatório…» offers "Cancelar", which has
// the engine stop the statement. Closing that window cancels as well.
relusr::EsperaConsulta EsperaComJanela(QWidget *dono);
