#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the property registry's special filter and value history; `dm`
// gives the main data module when a window is created (none yet: no window).
void RegistrarJanelasRelatoriosImoveis(RegistroJanelas &registro, std::function<TDM *()> dm);
