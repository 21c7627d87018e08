#pragma once

#include "receipts/UFiltroRecibos.h"

#include <functional>

class RegistroJanelas;
class TDM;

// The receipt run window, the receipts form, the blocking dialog, the
// receipt data dialog and the DIMOB screen, registered under their class
// names. `lembretes` shows the due adjustments before a run. The receipt data dialog is made
// over the receipts form that asks for it, which tells its mode and its
// "Recebido pelo" in the properties "ModoRecibo" and "RecebidoPeloBanco".
void RegistrarJanelasRecibos(RegistroJanelas &registro, std::function<TDM *()> dm, TFrm_FiltroRecibos::Lembretes lembretes);
