#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the property groups dialog, the archived properties window and
// the inspection templates registry, the service orders report, the bulk
// publication marking and the search of properties on offer;
// `dm` gives the main data module when a window is created (none yet: no
// window). The groups dialog is read-only for a user who only consults
// the property registry.
void RegistrarJanelasImoveisComplementares(RegistroJanelas &registro, std::function<TDM *()> dm);
