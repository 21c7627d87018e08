#pragma once

#include "documents/RegistroGeradores.h"

#include <functional>

namespace ds {
class DataSet;
}

// The debt documents (kind "D"): the receipts form's receipts, one copy of
// the template each, with that receipt's items, its contract, parties and
// property. They are never kept.
struct FonteDebitos
{
    // The form's items; `filtrarItens` narrows them to the current receipt.
    ds::DataSet *itens = nullptr;
    std::function<void()> filtrarItens;
    // The contracts' document list (cds_locacoesdoc) holding every receipt's
    // contract.
    ds::DataSet *contratos = nullptr;
};

// Fills one receipt (the run's current record) from `fonte`.
PreenchimentoRegistro PreenchimentoDebitos(FonteDebitos fonte);
// What the kind registers: debt documents are made from the receipts only,
// so a run that was not handed them stops with the generator's message.
PreenchimentoRegistro PreenchimentoDebitosSemRecibos();
// Whether the receipts can make a document: at least one receipt, each with
// its contract in `contratos`. Says why not.
bool RecibosProntos(ds::DataSet &recibos, ds::DataSet &contratos);
