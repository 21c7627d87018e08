#pragma once

#include "boleto/UBoletoTipos.h"

#include <QString>

// The abbreviation a slip prints for the document kind ("DM", "NP", …);
// empty for the kinds that have none.
QString SiglaEspecieDocumento(TEspecieDocumento Especie);
