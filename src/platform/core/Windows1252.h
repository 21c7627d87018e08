#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>
#include <functional>

// The system's single-byte code page. Qt has no codec of its own for it
// without ICU: 0x80–0x9F are mapped by hand, the rest is Latin-1. The five
// bytes the code page leaves undefined map to the C1 controls of the same
// value, so every byte survives a decode and an encode.
namespace Windows1252 {

QString decodificar(const QByteArray &bytes);
// A character outside the code page becomes "?", as Windows converts it.
QByteArray codificar(const QString &texto);
// A character outside the code page is written as `semEquivalente` gives it
// (an XML character reference, for instance).
QByteArray codificar(const QString &texto, const std::function<QByteArray(char32_t)> &semEquivalente);
bool contem(QChar c);
// Appends the bytes of texto to bytes; false at the first character outside
// the code page (what came before it is appended).
bool acrescentar(QStringView texto, QByteArray &bytes);

} // namespace Windows1252
