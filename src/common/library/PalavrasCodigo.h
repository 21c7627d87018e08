#pragma once

#include <QString>
#include <span>

// The word a list or report shows for a code letter.
struct PalavraCodigo
{
    const char *codigo;
    const char *palavra;
};

// The word of `codigo`; a code missing from the table shows nothing.
inline QString PalavraDoCodigo(std::span<const PalavraCodigo> palavras, const QString &codigo)
{
    for (const PalavraCodigo &p : palavras)
        if (codigo == QLatin1String(p.codigo))
            return QString::fromUtf8(p.palavra);
    return {};
}
