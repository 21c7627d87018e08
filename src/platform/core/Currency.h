#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// Fixed-point money: four decimal places inside, as the Windows platform's
// currency type, never a binary floating-point number.
class Currency
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(int64_t units) { Currency c; c.m_units = units; return c; }
    static constexpr Currency fromInt(int64_t whole) { return fromUnits(whole * Scale); }
    static constexpr Currency fromCents(int64_t cents) { return fromUnits(cents * 100); }

    // "1.234,56", "1234,56", "-0,5", "R$ 10,00": the Brazilian form typed by users.
    static std::optional<Currency> parseBr(const QString &text);
    // "1234.56" or "-0.5": the form of SQL text and of the database driver's
    // high-precision numeric values.
    static std::optional<Currency> parseSql(const QString &text);
    // A database value: a high-precision numeric string, an integer or null (zero).
    static Currency fromVariant(const QVariant &value);

    constexpr int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }

    // Rounded to two decimals, halves away from zero.
    Currency rounded2() const { return roundedTo(2); }
    Currency roundedTo(int decimals) const;

    // "1.234,56" (mask ###,###,###,##0.00), always two decimals.
    QString toBr() const;
    // "1234.56": for SQL text and bound parameters.
    QString toSql(int decimals = 2) const;
    // The exact value for a bound NUMERIC parameter.
    QVariant toVariant() const { return QVariant(toSql(4)); }
    double toDouble() const { return double(m_units) / Scale; }

    constexpr Currency operator-() const { return fromUnits(-m_units); }
    constexpr Currency operator+(Currency o) const { return fromUnits(m_units + o.m_units); }
    constexpr Currency operator-(Currency o) const { return fromUnits(m_units - o.m_units); }
    Currency &operator+=(Currency o) { m_units += o.m_units; return *this; }
    Currency &operator-=(Currency o) { m_units -= o.m_units; return *this; }
    // Products and quotients keep four decimals, rounded halves away from zero.
    Currency operator*(int64_t n) const { return fromUnits(m_units * n); }
    Currency percent(const QString &rate) const;
    Currency dividedBy(int64_t n) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Currency)
