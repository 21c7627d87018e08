#pragma once

#include "platform/core/Currency.h"

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// Exact decimal with twelve fractional digits, for factors that compound
// (a rent adjustment's index months). Products round half to even at the
// last digit; amounts leave it rounded once to cents, halves away from zero.
class DecimalExato
{
public:
    static constexpr int Casas = 12;
    static constexpr __int128 Escala = 1'000'000'000'000;

    constexpr DecimalExato() = default;
    static constexpr DecimalExato deInteiro(int64_t inteiro) { return deBruto(__int128(inteiro) * Escala); }
    static constexpr DecimalExato deValor(Currency valor) { return deBruto(__int128(valor.units()) * (Escala / Currency::Scale)); }

    // 1 + percentual / 100: the factor of one month's variation.
    static DecimalExato fatorDoPercentual(Currency percentual);
    // a ÷ b, rounded half to even at the last digit; no value when b is zero.
    static std::optional<DecimalExato> quociente(Currency a, Currency b);

    DecimalExato operator*(const DecimalExato &o) const;
    constexpr DecimalExato operator+(const DecimalExato &o) const { return deBruto(m_bruto + o.m_bruto); }
    constexpr DecimalExato operator-(const DecimalExato &o) const { return deBruto(m_bruto - o.m_bruto); }
    constexpr DecimalExato operator*(int64_t n) const { return deBruto(m_bruto * n); }
    constexpr bool isZero() const { return m_bruto == 0; }
    constexpr auto operator<=>(const DecimalExato &) const = default;

    // Rounded once to cents, halves away from zero.
    Currency emCentavos() const;
    // valor × this, rounded once to cents, halves away from zero.
    Currency aplicadoA(Currency valor) const;

    // "1.061677811864" with every fractional digit, for messages and tests.
    QString texto() const;

private:
    static constexpr DecimalExato deBruto(__int128 bruto) { DecimalExato d; d.m_bruto = bruto; return d; }
    __int128 m_bruto = 0;
};
