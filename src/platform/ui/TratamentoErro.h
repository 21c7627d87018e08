#pragma once

#include <exception>
#include <functional>

// Errors raised while a control handles an event (a typed value refused, a
// post vetoed) cannot cross Qt's event loop: the control hands them here.
// The application-wide error handler installs itself at start-up; until it
// does, the silent abort is swallowed and any other error is shown in an
// error dialog with its own text.
using TratadorErro = std::function<void(std::exception_ptr)>;
void DefinirTratadorErro(TratadorErro tratador);
void TratarErro(std::exception_ptr erro);
