#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the reservation registry and the reservations report filter.
void RegistrarJanelasReservas(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
