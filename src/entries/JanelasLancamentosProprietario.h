#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the owner and scheduled entry windows and the contract-fee
// dialog on the program's data module.
void RegistrarJanelasLancamentosProprietario(RegistroJanelas &registro, std::function<TDM *()> modulo);
