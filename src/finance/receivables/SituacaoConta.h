#pragma once

#include <QSqlDatabase>
#include <QString>

// A receivable's situation ("ABERTA", "INTERROMPIDA", "FINALIZADA") and its
// open instalments' interruption flag, written together: interrupting skips
// instalments with a slip (the bank still charges them); any other situation
// clears the flag of every open instalment. The reason is stored only with
// an interruption.
void GravarSituacaoConta(const QSqlDatabase &db, int conta, const QString &situacao, const QString &motivo = {});

// The reason of an interruption must say something: at least ten characters.
bool MotivoInterrupcaoValido(const QString &motivo);
