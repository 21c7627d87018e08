#pragma once

#include <QString>

// A path stored by an installation elsewhere ("D:\Velquora\NFSE\nota.xml"),
// re-rooted at this executable's folder: the part after "VELQUORA\" (or the
// whole text) with "/" separators. The stored text itself when the re-rooted
// file does not exist.
QString AjustarCaminhoArquivo(const QString &caminho);

// The file name with its first ".xml" (any case) replaced by ".pdf".
QString NomeArquivoPdf(const QString &arquivo);
