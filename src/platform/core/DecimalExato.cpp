#include "platform/core/DecimalExato.h"

namespace {

__int128 absoluto(__int128 v) { return v < 0 ? -v : v; }

// num ÷ den with den > 0, halves to the even neighbour.
__int128 divisaoMetadePar(__int128 num, __int128 den)
{
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    const __int128 dobro = 2 * r;
    if (dobro > den || (dobro == den && (q & 1) != 0))
        ++q;
    return q;
}

// num ÷ den with den > 0, halves away from zero.
__int128 divisaoMetadeAfastada(__int128 num, __int128 den)
{
    __int128 q = absoluto(num) / den;
    if ((absoluto(num) % den) * 2 >= den)
        ++q;
    return num < 0 ? -q : q;
}

constexpr __int128 CentavosNaEscala = DecimalExato::Escala / 100;

} // namespace

DecimalExato DecimalExato::fatorDoPercentual(Currency percentual)
{
    // percentual / 100 has six fractional digits: exact at this scale.
    return deInteiro(1) + deBruto(__int128(percentual.units()) * (Escala / Currency::Scale / 100));
}

std::optional<DecimalExato> DecimalExato::quociente(Currency a, Currency b)
{
    if (b.isZero())
        return std::nullopt;
    __int128 num = __int128(a.units()) * Escala;
    __int128 den = b.units();
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return deBruto(divisaoMetadePar(num, den));
}

DecimalExato DecimalExato::operator*(const DecimalExato &o) const
{
    // a × b ÷ S with a = q·S + r: q·b is exact, only r·b ÷ S rounds, so the
    // intermediate stays small while the factors' integer parts stay below 10^12.
    const __int128 q = m_bruto / Escala;
    const __int128 r = m_bruto % Escala;
    return deBruto(q * o.m_bruto + divisaoMetadePar(r * o.m_bruto, Escala));
}

Currency DecimalExato::emCentavos() const
{
    return Currency::fromCents(int64_t(divisaoMetadeAfastada(m_bruto, CentavosNaEscala)));
}

Currency DecimalExato::aplicadoA(Currency valor) const
{
    // units × bruto carries 4 + 12 fractional digits; cents keep 2.
    const __int128 produto = __int128(valor.units()) * m_bruto;
    return Currency::fromCents(int64_t(divisaoMetadeAfastada(produto, Currency::Scale * CentavosNaEscala)));
}

QString DecimalExato::texto() const
{
    const __int128 a = absoluto(m_bruto);
    const __int128 inteiro = a / Escala;
    const __int128 fracao = a % Escala;
    return QStringLiteral("%1%2.%3")
        .arg(m_bruto < 0 ? QStringLiteral("-") : QString())
        .arg(qulonglong(inteiro))
        .arg(qulonglong(fracao), Casas, 10, QLatin1Char('0'));
}
