#pragma once

#include "common/forms/PesquisaRapida.h"
#include "finance/receivables/LadoConta.h"

#include <QVariant>

// The quick search of the account registries, all values bound: a whole
// number is the account; other text is looked for, accent- and case-blind,
// in the document and the client's (supplier's) name. The agency selector
// narrows it: its second entry to accounts without agency, a later one to
// that agency.
struct PedidoPesquisaContas
{
    QString texto;
    int itemAgencia = 0;
    QVariant codigoAgencia;
    QString rotuloAgencia;
};

PesquisaRapida MontarPesquisaContas(const LadoConta &lado, const PedidoPesquisaContas &pedido);
