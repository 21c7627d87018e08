#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// The collection windows other subsystems open by name: the further-account
// dialog and the slip message dialog, over the data module `dm` gives,
// the bank-account registry over the second data module, and the remittance
// screen over the receipts form that opens it, and the bank collection
// screen.
void RegistrarJanelasCobranca(RegistroJanelas &registro, std::function<TDM *()> dm);
