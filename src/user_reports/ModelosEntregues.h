#pragma once

#include <QStringList>

// The templates delivered with the program: the model "Novo" every new
// report starts from, and the stand-alone documents' receipt, promissory
// note and cheque ("DOCUMENTOS AVULSOS"), and the offer publication
// ("publicacao", dataset "ImoveisPublicacao").
namespace relusr {

// Their file names, without ".vrel".
QStringList ModelosEntregues();
// Writes each one missing from the report folder (a file there, even one
// the agency changed, is left as it is).
void EscreverModelosEntregues();

} // namespace relusr
