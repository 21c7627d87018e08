#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The Windows-1252 code page of files brought from Windows installations.
// Qt has no codec for it without ICU.
namespace Windows1252 {

QString Decodificar(const QByteArray &bytes);

// Characters the code page cannot hold are written as `semEquivalente` gives
// them (an XML character reference, for instance).
QByteArray Codificar(const QString &texto, const std::function<QByteArray(char32_t)> &semEquivalente);

} // namespace Windows1252
