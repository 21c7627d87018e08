#pragma once

#include "documents/PreenchimentoDocumento.h"

#include <QString>
#include <functional>

namespace ds {
class DataSet;
}

// The per-kind generators of the document generator: "C" clients, "I"
// properties, "V" sales, "S" visits, "L" rental contracts, "P" proposals, "D"
// debts. Each kind's library registers what it fills for one record; the
// registries that open the generator keep their "Documentos" button disabled
// until their kind is registered. Kept here, low, so that every registry can
// ask.

// Fills the record's placeholders into the current copy of the template;
// `linha` is the record list on the record.
using PreenchimentoRegistro = std::function<void(const ContextoDocumento &ctx, const ds::DataSet &linha)>;

void RegistrarGerador(const QString &tipo, PreenchimentoRegistro preencher);
// Takes a kind's generator away again (tests).
void RemoverGerador(const QString &tipo);
bool GeradorRegistrado(const QString &tipo);
// The kind's filler; empty when none is registered.
PreenchimentoRegistro GeradorDoTipo(const QString &tipo);

// The receipts and their items the receipts form handed the generator window,
// for the debt documents ("D"); both null outside a run the form started.
struct RecibosGeracao
{
    ds::DataSet *recibos = nullptr;
    ds::DataSet *itens = nullptr;
};
const RecibosGeracao &RecibosEmGeracao();
// Set by the generator window for the length of one run.
void DefinirRecibosEmGeracao(const RecibosGeracao &recibos);
