#pragma once

#include <QString>

// Marks are stored as the letters an old symbol font drew as signs: "a" a
// check, "r" a cross. Captions, column titles and mark cells show the signs.
QString SimboloMarca(const QString &letra);
