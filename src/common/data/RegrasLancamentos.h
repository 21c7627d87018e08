#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The rules every writer of entries follows (the entry chains, and the
// services that write entries with SQL): new keys and the columns derived
// from what was typed. A row is a map of column → value.

// New keys. Owner and programmed entries count the codes already copied into
// receipt items, so a code settled once is never handed out again.
int ChaveLancLoc(const QSqlDatabase &db);
int ChaveLancPro(const QSqlDatabase &db);
int ChaveLancPrg(const QSqlDatabase &db);

// An empty pass-on code and 0 both mean the entry is passed on to no one.
bool TemCodigoRepasse(const QVariant &codigo);

// Columns a new entry derives from its link ("Vinculado com"), its payable
// and its pass-on code. Called for new entries only.
void DerivarNovoLancLoc(QVariantMap &lancamento);
void DerivarNovoLancPro(QVariantMap &lancamento);
void DerivarNovoLancPrg(QVariantMap &lancamento);
