#pragma once

#include <functional>

class RegistroJanelas;
class TDM;

// The three settlement histories, registered under their class names. A
// user whose right is "N" is refused when a window is asked for.
void RegistrarJanelasEstornos(RegistroJanelas &registro, std::function<TDM *()> dm);
