#pragma once

#include <QString>

// Our-numbers are text: decimal digits with the leading zeros the account's
// rule gave them ("00000560009000007"), stored as formed and never turned
// into a number. One key serves every comparison, order, range and look-up:
// the text left-padded with zeros to the column's width, so "0015" and "15"
// are one title, 9 lists before 10 and "100"-"199" leaves out "1000".
constexpr int LarguraNossoNumero = 20;

// The key of an our-number; refused (std::invalid_argument) when it holds
// anything but digits or does not fit the column.
QString ChaveNossoNumero(const QString &nossoNumero);
// The same key in SQL over one of the program's own columns
// ("LPAD(TRIM(RM_NOSSONUMERO), 20, '0')"), as the schema's indexes use it.
QString ChaveNossoNumeroSql(const QString &coluna);
