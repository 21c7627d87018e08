#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Ends the bonuses for a period whose last month has been charged: the bonus
// is cleared, the fee recomputed on the full rent and the history row closed
// today, in one transaction per contract. Each contract examined records the
// month it was checked for, when that changed. A contract whose month texts
// are unreadable is skipped; the codes skipped come back. A contract another
// workstation holds past the workstation's limit (EsperaTrava), or changed
// while the task waited for it, is left as it was, and its code goes to
// `travados`.
QList<int> AjustarBonificacoes(const QSqlDatabase &db, QList<int> *travados = nullptr);

// The message for the contracts the task left to another workstation, or
// empty when none.
QString MensagemBonificacoesTravadas(const QList<int> &travados);

// What the user is told of the contracts skipped (empty when none was).
QString AvisoBonificacoesIgnoradas(const QList<int> &contratos);

// The contracts the task looks at: not archived, not terminated, with a
// bonus period.
QString SelecaoBonificacoes();
