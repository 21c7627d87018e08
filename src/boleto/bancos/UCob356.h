#pragma once

// Kept for the titles agencies still hold: Real ABN AMRO no longer issues slips.

#include "boleto/bancos/UCob275.h"

// Real ABN AMRO: Banco Real's design under code 356, with the check digit in
// the free field and its own slip texts and own-number field.
class TBoletoBanco356 : public TBoletoBancoReal
{
public:
    TBoletoBanco356();
};

void RegistrarBanco356();
