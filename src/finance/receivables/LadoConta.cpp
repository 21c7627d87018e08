/*
 * Holds the two fixed descriptions, receivables and payables, that the account code takes its
 * table names, prefixes and wording from.
 */
#include "finance/receivables/LadoConta.h"

const LadoConta &LadoConta::De(Tipo tipo)
{
    // The entries must stand in the order of the Tipo enum, as the type is used as the index.
    // Being static, they are built once, and the returned references stay valid between calls.
    static const LadoConta lados[] = {
        {Receber, QStringLiteral("CONTASRECEBER"), QStringLiteral("CR_"), QStringLiteral("CONTASRECEBERPARC"), QStringLiteral("CP_"),
         QStringLiteral("RECEBER"), QStringLiteral("conta a receber"), QStringLiteral("CR_CLIENTE"), QStringLiteral("US_CADCONTASRECEBER"),
         QStringLiteral("ENTRADA"), QStringLiteral("R"), QStringLiteral("CR "), QStringLiteral("Recebimento de conta "), QStringLiteral("CL_CODIGO")},
        {Pagar, QStringLiteral("CONTASPAGAR"), QStringLiteral("CG_"), QStringLiteral("CONTASPAGARPARC"), QStringLiteral("CGP_"),
         QStringLiteral("PAGAR"), QStringLiteral("conta a pagar"), QStringLiteral("CG_FORNECEDOR"), QStringLiteral("US_CADCONTASPAGAR"),
         QStringLiteral("SAÍDA"), QStringLiteral("S"), QStringLiteral("CP "), QStringLiteral("Pagamento de conta "), QStringLiteral("FO_CODIGO")},
    };
    return lados[tipo];
}
