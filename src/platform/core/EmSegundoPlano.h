#pragma once

#include <functional>

// Runs `trabalho` on a worker thread and waits for it in a local event loop,
// so the windows keep painting while a blocking call (a network exchange)
// goes on. User input is held back until it ends.
void ExecutarAguardando(const std::function<void()> &trabalho);
