#pragma once

#include <QString>

// Minutes written before the rich texts were kept as HTML hold RTF: its
// plain text, for showing and printing.
bool EhRtf(const QString &valor);
QString TextoDeRtf(const QString &rtf);
// A stored rich text as HTML: RTF as its plain text, HTML as it is.
QString HtmlDoTextoRico(const QString &valor);
