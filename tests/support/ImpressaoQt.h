/*
 * Gives GoogleTest PrintTo overloads for Qt strings, string lists and dates, found by
 * argument-dependent lookup because they are declared in Qt's own namespace.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt values in test failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }
QT_END_NAMESPACE
