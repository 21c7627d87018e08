#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <optional>

// Money from rates, exact and rounded once to cents, halves away from zero.
// Rates are percentages (10 means 10 %).

// valor × taxa / 100.
Currency ValorDoPercentual(Currency valor, Currency taxa);
// a × b (a quantity times a unit value).
Currency ProdutoDeValores(Currency a, Currency b);
// valor × numerador / denominador (a rent for some days of a 30-day month,
// a fine for the months left of a term); zero when denominador is zero.
Currency ValorProporcional(Currency valor, int64_t numerador, int64_t denominador);
// parte ÷ todo × 100; no value when todo is zero.
std::optional<Currency> PercentualDoValor(Currency parte, Currency todo);
// The fee taken from inside a gross amount when only the net is known (the
// net is what is left after taxa %): liquido × taxa ÷ (100 − taxa), product
// first, kept at four places so that a sum of them is rounded once. No value
// at 100 % or above, where the gross does not exist.
std::optional<Currency> TaxaPorDentro(Currency liquido, Currency taxa);

// A rent's bonus (the discount granted on it) and the agency's fee on what
// the tenant pays: bonus = aluguel × desconto / 100, fee = (aluguel − bonus)
// × taxa / 100. A rate of zero or less counts as 0.
struct BonusETaxa
{
    Currency bonus;
    Currency taxa;
};
BonusETaxa BonusETaxaDoAluguel(Currency aluguel, Currency percentualDesconto, Currency percentualTaxa);
// The fee on the rent less a bonus already stored: (aluguel − bonus) × taxa / 100.
Currency TaxaSobreAluguel(Currency aluguel, Currency bonus, Currency percentualTaxa);

// A total split into `parcelas` instalments (a supplier payable): each is
// total ÷ parcelas rounded to the cent with halves to the even cent, the last
// takes what is left so they add up to the total; where that would leave the
// last more than a cent from the others, the cents are spread, the last ones
// taking one more, so no two differ by more than a cent and none has the
// total's other sign. Empty for fewer than one.
QList<Currency> DividirTotalEmParcelas(Currency total, int parcelas);
// A total shared by percentages (an amount among a property's owners): each
// share but the last is total × percentage / 100 rounded to the cent, the
// last takes what the others leave, so the shares add up to the total.
QList<Currency> DividirPorPercentuais(Currency total, const QList<Currency> &percentuais);
