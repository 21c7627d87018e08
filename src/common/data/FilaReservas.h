#pragma once

#include <QList>
#include <QSqlDatabase>

namespace ds {
struct Delta;
}

// The queue of a property's active reservations: RE_PRIORIDADE 1, 2, ... in
// line; a reservation that left it (written off, liquidated) holds minus the
// place it last held. Each routine runs on `db` inside the caller's
// transaction, so the queue moves with the row that moved it or not at all.

// Follows one applied change of a RESERVAS row: a new active row goes to the
// end of the queue (its place read again here), an active row written off or
// liquidated leaves it (the rows after it move up), a row reactivated comes
// back at or after its former place, a deleted active row leaves no gap.
void AjustarFilaPrioridade(const QSqlDatabase &db, const ds::Delta &delta);

// The active reservations of `imovel` take the places 1, 2, ... in the order
// of `codigos` (each active one exactly once; otherwise nothing is written
// and false returned). One transaction.
bool AplicarSequenciaReservas(const QSqlDatabase &db, int imovel, const QList<int> &codigos);
