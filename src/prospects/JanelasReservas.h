#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the reservation registry.
void RegistrarJanelasReservas(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
