#pragma once

#include <QDate>
#include <optional>

// The contract term calculator's arithmetic: a start date, a term and an end
// date, any two giving the third.
namespace PrazoContrato {

enum class Unidade { Dias, Meses, Anos };

// Whole months between the dates: the end stepped back one calendar month at
// a time (the day clipped to the month's last day) until it is on or before
// the start. A null end gives 0.
int MesesInteiros(const QDate &inicio, const QDate &fim);

// The span between the dates in the unit, floored: days; days × 10000 /
// 304375 (30.4375 days a month); days × 100 / 36525 (365.25 days a year).
int PrazoEm(Unidade unidade, const QDate &inicio, const QDate &fim);

// The date `prazo` units after (`sentido` 1) or before (−1) `data`. Months
// clip the day to the target month's last day; a year step that lands on a
// missing 29 February, or a null date, gives no date.
std::optional<QDate> Deslocar(const QDate &data, int prazo, Unidade unidade, int sentido);

} // namespace PrazoContrato
