#pragma once

#include <exception>

// The silent abort: cancels the operation under way (a post, a typed value, a
// delete) after the code that raised it has already told the user why. The
// application-wide error handler swallows it without a message.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}
