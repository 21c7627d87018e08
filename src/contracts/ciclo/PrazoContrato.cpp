/*
 * Does the date arithmetic of the term calculator, with no state: two functions measure a span and
 * Deslocar moves a date.
 */
#include "contracts/ciclo/PrazoContrato.h"

namespace PrazoContrato {

namespace {

// Floor division: a span before the start counts down, not toward zero.
int divisaoInteira(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // C++ division truncates: one day before the start is −10000 / 304375 = 0, which this turns
    // into −1 month.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return int(q);
}

} // namespace

int MesesInteiros(const QDate &inicio, const QDate &fim)
{
    if (!fim.isValid() || !inicio.isValid())
        return 0;
    int meses = 0;
    QDate d = fim;
    while (d > inicio) {
        ++meses;
        // Each step counts from `fim`, not from the last `d`, so a clipped day is not carried on:
        // 31/03/2024 goes to 29/02, then 31/01. A started month counts: 15/01 to 20/03 gives 3.
        d = fim.addMonths(-meses);
    }
    return meses;
}

int PrazoEm(Unidade unidade, const QDate &inicio, const QDate &fim)
{
    const qint64 dias = inicio.daysTo(fim);
    switch (unidade) {
    case Unidade::Dias:
        return int(dias);
    case Unidade::Meses:
        return divisaoInteira(dias * 10000, 304375);
    case Unidade::Anos:
        return divisaoInteira(dias * 100, 36525);
    }
    return 0;
}

std::optional<QDate> Deslocar(const QDate &data, int prazo, Unidade unidade, int sentido)
{
    if (!data.isValid())
        return std::nullopt;
    const int passo = prazo * sentido;
    switch (unidade) {
    case Unidade::Dias:
        return data.addDays(passo);
    case Unidade::Meses:
        return data.addMonths(passo);
    case Unidade::Anos: {
        // Built from its parts because addYears would turn 29 February into the 28th instead of
        // giving no date.
        const QDate d(data.year() + passo, data.month(), data.day());
        if (!d.isValid())
            return std::nullopt;
        return d;
    }
    }
    return std::nullopt;
}

} // namespace PrazoContrato
