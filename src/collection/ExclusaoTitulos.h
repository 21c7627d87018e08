#pragma once

#include "collection/AcoesTitulos.h"

#include <QSqlDatabase>
#include <QString>

class QWidget;

// Taking titles out of the collection tables, as the collection screen's
// deletion commands ask: one title, the titles of one remittance file of
// the title's account, the titles a filter of the deletion panel matches,
// and the undoing of the account's newest remittance file (its titles kept,
// unsent again). Each title: the provider's charge cancelled first, then
// one transaction with the title, its items (same account), the
// instalment's "no title" mark and the site row. A provider or database
// refusal stops there, titles before it kept. Questions and messages go
// through the program's dialog routines. Every routine gives the titles
// removed (for the undo, those made unsent).
namespace ExclusaoTitulos {

int ExcluirTitulo(const QSqlDatabase &db, const ChaveTitulo &titulo);
int ExcluirTitulosRemessa(const QSqlDatabase &db, const ChaveTitulo &titulo);
int ExcluirMultiplos(const QSqlDatabase &db, const FiltroExclusao &filtro);
int ExcluirUltimaRemessa(const QSqlDatabase &db, const ChaveTitulo &titulo);

// The newest remittance file of an account: the name of its highest
// our-number that went out in a file (never the provider's "Pixapay");
// empty when none did.
QString UltimaRemessa(const QSqlDatabase &db, int conta);

} // namespace ExclusaoTitulos
