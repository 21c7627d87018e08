#pragma once

#include <QStringView>

#include <algorithm>

// True when every character is an ASCII digit '0'..'9' (an empty text has
// none that is not); callers check the length they need.
inline bool SoDigitos(QStringView texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
