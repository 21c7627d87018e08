#pragma once

#include "boleto/UBoletoTipos.h"

#include <QString>

// Santander's return texts: what an occurrence code and the motive that goes
// with it mean, by layout. The CNAB 400 ones are the family's shared rows;
// the CNAB 240 occurrences and the three motive tables (refusals, tariffs,
// settlement and write-off) are the bank's own. Each text begins with its
// two-digit code; an empty text means no description.
namespace banco033 {

// Two blanks or a code the layout's table lacks: empty. A code that is no
// number raises EBoleto naming it.
QString TextoOcorrencia(const QString &Codigo, TLayoutArquivo Layout);
// Blank, "00" or ten zeros: empty. Otherwise the first two characters count:
// CNAB 400 whatever the occurrence; CNAB 240 refusals for 02, 03, 26, 30,
// tariffs for 28, settlement for 06, 09, 17, nothing for the rest.
QString TextoMotivo(const QString &Ocorrencia, const QString &Motivo, TLayoutArquivo Layout);

} // namespace banco033
