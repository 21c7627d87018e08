#pragma once

#include "platform/core/Currency.h"

#include <QString>

// Money and numbers in Portuguese words, for receipts, promissory notes and
// contracts. The wording is the system's own ("um mil", "cinqüenta", the
// connective "e" only where no group before it already holds one).

// One group of three digits ("342" → "trezentos e quarenta e dois"; "000"
// → empty). Throws std::invalid_argument for anything but three digits.
QString CentenaPorExtenso(const QString &tresDigitos);

// The value in words, with "reais" and "centavos" when `dinheiro` is true
// (without it the cents are left out). The sign is ignored. Throws
// std::out_of_range from one trillion on.
QString ValorPorExtenso(Currency valor, bool dinheiro);
