#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the sale and broker registries.
void RegistrarJanelasVendas(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
