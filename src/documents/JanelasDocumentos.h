#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the document windows (the template registry, the generated
// documents' list); `dm` gives the main data module when a window is created
// (none yet: no window).
void RegistrarJanelasDocumentos(RegistroJanelas &registro, std::function<TDM *()> dm);
