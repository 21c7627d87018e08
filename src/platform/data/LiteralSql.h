#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace ds {

// A text as an SQL string literal, its quotes doubled: O'Brien -> 'O''Brien'.
// Only for statements that cannot take a bound parameter (a filter kept as
// text, a CREATE DATABASE).
QString LiteralSql(const QString &texto);

// The month names of the engine's date literals ("05-Mar-2024").
inline constexpr std::array<QStringView, 12> MesesSql = {
    u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec",
};

} // namespace ds
