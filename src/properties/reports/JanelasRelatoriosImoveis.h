#pragma once

#include <functional>

class RegistroJanelas;
class TDM;
class TDMReport;

// Registers the property registry's special filter and value history, the
// property report filter, the value-change report and the situation chart;
// `dm` and `relatorios` give the main and the report data modules when a
// window is created (none yet: no window).
void RegistrarJanelasRelatoriosImoveis(RegistroJanelas &registro, std::function<TDM *()> dm, std::function<TDMReport *()> relatorios);
