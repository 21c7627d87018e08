#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// The books' windows opened from the main window (the balance look-ups, the
// book, fee and rent forecast reports) and
// the posting dialog the entry registries and settlements reach through
// LancamentoFinanceiro, on the data module `modulo` gives (none: nothing opens).
void RegistrarJanelasLivros(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
