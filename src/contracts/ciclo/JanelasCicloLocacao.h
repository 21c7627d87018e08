#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the contract lifecycle's dialogs (each on the current contract
// of the data module's `cds_locacoes`) and the bonus expiry task
// "AJUSTABONIFICACOES"; `modulo` gives the program's data module when a
// dialog is created or the task runs (none: no dialog, nothing done).
void RegistrarJanelasCicloLocacao(RegistroJanelas &registro, std::function<TDM *()> modulo);
