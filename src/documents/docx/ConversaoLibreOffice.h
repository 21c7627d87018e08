#pragma once

#include <QString>

namespace docx {

// LibreOffice's program where it is installed, else empty.
QString ProgramaLibreOffice();

// Converts the document through LibreOffice headless (a private profile, a
// time limit) into `pasta` (the document's own folder when empty), replacing
// a file of that name there once the conversion is whole; the converted
// file's path. Throws ErroDocumento when LibreOffice is missing, fails or
// runs past the limit.
QString ConverterParaPdf(const QString &arquivo, const QString &pasta = {});
// A binary .doc to .docx, the same way.
QString ConverterParaDocx(const QString &arquivo, const QString &pasta = {});

// Seconds a conversion may take before it is stopped.
inline constexpr int LimiteConversaoSegundos = 120;

} // namespace docx
