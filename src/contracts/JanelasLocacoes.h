#pragma once

#include "clients/JanelasClientes.h"

// Registers the contract registry's windows and dialogs on the same data
// modules as the client registry's.
using ModulosLocacoes = ModulosClientes;
void RegistrarJanelasLocacoes(RegistroJanelas &registro, std::function<ModulosLocacoes()> modulos);
