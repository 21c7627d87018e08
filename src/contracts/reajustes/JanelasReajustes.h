#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the rent adjustment's windows; `dm` gives the main data module
// when a window is created (none yet: no window).
void RegistrarJanelasReajustes(RegistroJanelas &registro, std::function<TDM *()> dm);
