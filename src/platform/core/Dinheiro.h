#pragma once

#include "platform/core/Currency.h"

#include <optional>

// Money from rates, exact and rounded once to cents, halves away from zero.
// Rates are percentages (10 means 10 %).

// valor × taxa / 100.
Currency ValorDoPercentual(Currency valor, Currency taxa);
