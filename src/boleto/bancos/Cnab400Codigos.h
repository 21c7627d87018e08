#pragma once

#include "boleto/UBoletoTipos.h"
#include "boleto/bancos/TabelaCodigos.h"

#include <QString>


// The two-digit codes and return texts that Banco do Brasil's CNAB 400 files
// and the banks writing the same family of files share. The rows are kept
// once; what a bank answers for a value the rows do not list is its own.
namespace cnab400 {

// The remittance commands (positions 109-110 of a detail), "01" register …
// "12" change the payer's name and address, with no code for the others
// (the command is refused); a bank answering "00" takes
// Comandos().semLinha("00").
const TabelaCodigos<TTipoOcorrencia, QString> &Comandos();
// The document kinds (positions 148-149), "01" trade bill … "99" others,
// with "99" for the kinds not listed; a bank answering "00" takes
// Especies().semLinha("00").
const TabelaCodigos<TEspecieDocumento, QString> &Especies();

// The texts of a return's occurrence codes (25) and of the motives of a
// refused command (72), each beginning with its two-digit code; empty for a
// code they do not list.
QString TextoOcorrencia(int Codigo);
QString TextoMotivo(int Codigo);

// The code as a return line holds it: two blanks are no code (empty text),
// otherwise it is read as a number, and a text that is not one raises
// EBoleto naming it.
QString TextoOcorrencia(const QString &Codigo);
QString TextoMotivo(const QString &Codigo);

} // namespace cnab400
