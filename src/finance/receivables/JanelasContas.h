#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the receivables and payables registries, their settlement
// screens and their reports.
void RegistrarJanelasContas(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
