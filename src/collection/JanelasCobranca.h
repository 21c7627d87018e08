#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// The collection windows other subsystems open by name: the further-account
// dialog and the slip message dialog, over the data module `dm` gives.
void RegistrarJanelasCobranca(RegistroJanelas &registro, std::function<TDM *()> dm);
