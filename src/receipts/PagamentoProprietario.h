#pragma once

#include "receipts/FormularioRecibos.h"

// The receipts form as the owner run shows it: paying owners, with the
// owner's template, the owner in column 7, deposits and cheques.
FormularioRecibos::Modo ModoPagamentoProprietario(const QString &modeloRecibo);
