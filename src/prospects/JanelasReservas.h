#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the reservation and visit registries, their report filters and
// the proposal window and its consultation.
void RegistrarJanelasReservas(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
