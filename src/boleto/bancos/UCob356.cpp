// Kept for the titles agencies still hold: Real ABN AMRO no longer issues slips.

#include "boleto/bancos/UCob356.h"

TBoletoBanco356::TBoletoBanco356()
    : TBoletoBancoReal({QStringLiteral("356"), QStringLiteral("Banco Real ABN AMRO"), true, true, true})
{
}

void RegistrarBanco356()
{
    RegistrarClasseBanco(NomeClasseBanco(QStringLiteral("356")), [] { return std::make_unique<TBoletoBanco356>(); });
}
