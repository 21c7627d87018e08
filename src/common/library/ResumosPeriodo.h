#pragma once

#include <QString>
#include <QStringList>

// The footers of the rent reports: a few labelled money lines on what was
// paid between two dates ("dd/mm/yyyy", both included). Each clears the memo
// first and returns it. The entries routines show a database error as
// "Mensagem Nativa: " and keep what they wrote; the rents routines throw it.

// One line per entry group of the owner entries paid in the period.
QStringList ResumoLancamentosProprietario(QStringList &Memo, const QString &DataIni, const QString &DataFim);
// What was to be paid to owners, the fee kept and what was paid.
QStringList ResumoAlugueisProprietario(QStringList &Memo, const QString &DataIni, const QString &DataFim);
// One line per entry group of the tenant entries paid in the period.
QStringList ResumoLancamentosLocatario(QStringList &Memo, const QString &DataIni, const QString &DataFim);
// Rents, fines and interest, bonuses and fees received from tenants.
QStringList ResumoAlugueisLocatario(QStringList &Memo, const QString &DataIni, const QString &DataFim);
