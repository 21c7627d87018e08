#pragma once

namespace Dialogos {

// How many dialogs the program has shown so far (recorded ones included): a
// caller tells by it whether a routine it ran already spoke to the user.
int Mostrados();

} // namespace Dialogos
