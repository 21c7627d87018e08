#pragma once

class RegistroJanelas;
class TDM;

// Registers the multiple entries, the entry transfers and the two entries
// reports on the program's data module, and gives the module the transfer
// of a property's entries to a new rental.
void RegistrarJanelasLancamentosGerais(RegistroJanelas &registro, TDM &dm);
