#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// Registers the protocol registry and the quality-management windows.
void RegistrarJanelasQualidade(RegistroJanelas &registro, const std::function<TDM *()> &modulo);
