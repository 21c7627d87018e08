#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the windows around a contract: its secondary tenants, its
// groups and the archive of contracts, on the program's data module (none
// yet: no window).
void RegistrarJanelasVinculosLocacao(RegistroJanelas &registro, std::function<TDM *()> modulo);
