#pragma once

#include <QSqlDatabase>

namespace ds {
class MemDataSet;
}

// The reversal the receipts form runs ("Recibo Selecionado...", "Todos
// Recibos..."), over its two in-memory datasets: each settled receipt
// visited is reversed in its own transaction and made unsettled again, its
// items pointed at the entries that came back, so settling it again
// consumes them. Ends with the closing message; a refusal stops it with its
// own message (the receipts reversed before stay reversed).
namespace EstornoFormulario {

struct Pedido
{
    bool todos = false;          // every receipt of the form, else the current one
    bool proprietario = false;   // the form's mode is not "LOCATARIO"
};

struct Resultado
{
    int estornados = 0;
    // The print and preview buttons: off for tenant receipts when the
    // agency prints only settled ones (CF_IMPRIMIRRECIBODEPOISQUITADO).
    bool impressaoHabilitada = true;
};

Resultado Estornar(const QSqlDatabase &db, ds::MemDataSet &cabecalhos, ds::MemDataSet &itens, const Pedido &pedido);

} // namespace EstornoFormulario
