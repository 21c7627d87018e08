#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the entry windows (and the documents window they use); `dm`
// gives the main data module when a window is created (none yet: no window).
void RegistrarJanelasLancamentos(RegistroJanelas &registro, std::function<TDM *()> dm);
