#pragma once

#include <QSqlDatabase>
#include <QString>

// Works a property's status out again and keeps its website marks in step.
// The status is "V" with a sale that is not deleted, else "L" with a running
// contract, else "R" with an active reservation, else "D" — or "I" when it
// is offered neither for sale nor for rent. When it changes, the website
// marks follow: a listed property that becomes rented while offered for
// both, or free again after a rent while offered for rent, goes "to alter"
// ("A"; the rented one then stays on the site for sale only); a published or
// to-alter property that is rented, sold, withdrawn or freed otherwise goes
// "to delete" ("E", off the listing).
//
// Runs in the transaction open on `db` (as a savepoint of it) or in one of
// its own. A failure undoes its own writes, shows the statement's error and
// gives false. True when the status changed and was stored.
bool AtualizarStatusImovel(const QSqlDatabase &db, const QString &Imovel);
