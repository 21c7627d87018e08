#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Ends the bonuses for a period whose last month has been charged: the bonus
// is cleared, the fee recomputed on the full rent and the history row closed
// today, in one transaction per contract. Each contract examined records the
// month it was checked for, when that changed. A contract whose month texts
// are unreadable is skipped; the codes skipped come back.
QList<int> AjustarBonificacoes(const QSqlDatabase &db);

// What the user is told of the contracts skipped (empty when none was).
QString AvisoBonificacoesIgnoradas(const QList<int> &contratos);

// The contracts the task looks at: not archived, not terminated, with a
// bonus period.
QString SelecaoBonificacoes();
