#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the sale and broker registries, the sales archive, the commission
// control, the sales report filter and the credits report.
void RegistrarJanelasVendas(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
