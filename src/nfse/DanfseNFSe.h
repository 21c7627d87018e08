#pragma once

#include <QStringList>

#include <functional>

class ConfiguracaoNFSe;

// Writes the DANFSE PDF of each issued note beside its saved XML file (the
// same name with ".pdf", NomeArquivoPdf), with the agency's settings for the
// logos and the prefecture's name. The printing unit installs it; until then
// nothing is printed.
using GeradorPdfDanfse = std::function<void(const ConfiguracaoNFSe &configuracao, const QStringList &arquivosXml)>;
GeradorPdfDanfse &GeradorPdfDanfseInstalado();

// Runs the installed generator after a send or a status refresh. A failure
// there is logged and does not undo what was recorded; false when nothing was
// printed (no generator, no file, or the generator failed).
bool GerarPdfDanfse(const ConfiguracaoNFSe &configuracao, const QStringList &arquivosXml);
