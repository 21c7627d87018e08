#pragma once

#include "receipts/UFiltroRecibos.h"

#include <functional>

class RegistroJanelas;
class TDM;

// The receipt run window and the receipts form, registered under their
// class names. `lembretes` shows the due adjustments before a run.
void RegistrarJanelasRecibos(RegistroJanelas &registro, std::function<TDM *()> dm, TFrm_FiltroRecibos::Lembretes lembretes);
