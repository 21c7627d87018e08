#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// The movements centre (the menu's "Previsão de Saldo / Síntese de Locação e
// Imóvel...") and, until the full movements screen takes its name, the list
// of its records, on the data module `modulo` gives.
void RegistrarJanelasCentral(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
