#pragma once

#include <QString>

// Prints a file on the default printer without asking: PDF pages and pictures
// drawn by the program itself, XML and text as plain text, any other document
// through LibreOffice where it is installed. True when the job was handed
// over to the printer.
bool ImprimirArquivoPadrao(const QString &caminho);
