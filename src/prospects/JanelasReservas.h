#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the reservation and visit registries and their report filters.
void RegistrarJanelasReservas(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
