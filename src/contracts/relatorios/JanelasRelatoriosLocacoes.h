#pragma once

#include <functional>

class RegistroJanelas;
class TDMReport;

// Registers the contract listings' filters on the report data module.
void RegistrarRelatoriosLocacoes(RegistroJanelas &registro, std::function<TDMReport *()> modulo);
