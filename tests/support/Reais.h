#pragma once

#include "platform/core/Currency.h"

#include <QString>

// An amount the test writes the Brazilian way ("1.234,56"); a text that is
// no amount is a fault of the test itself.
inline Currency Reais(const char *texto)
{
    return *Currency::parseBr(QString::fromLatin1(texto));
}
