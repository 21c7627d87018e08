#pragma once

#include "platform/core/Currency.h"

#include <QSqlDatabase>
#include <QString>

// An owner's share in percent (50 means 50 %). The main owner of a property
// (IM_PROPIETARIO) has what its co-owners (IMOVELPARTICIPANTES) leave, 100
// when it has none; a client that is no owner has 0, as has a blank code.
Currency PercentualParticipacaoImovel(const QSqlDatabase &db, const QString &Imovel, const QString &Cliente);
// The share in a contract's rent: for an ended contract the shares recorded
// with it (LOCACAOPARTICIPANTES), for a running one the property's.
Currency PercentualParticipacaoLocacao(const QSqlDatabase &db, const QString &Locacao, const QString &Cliente);

// Whether a programmed entry was already passed on to the owner in a month:
// a DREPRO line of the entry, month and owner for the property (`Tipo` "I")
// or the contract ("L"). Any blank argument or another kind: false.
bool LancPrgRepassado(const QSqlDatabase &db, const QString &Tipo, const QString &Codigo, const QString &LancPrg,
                      const QString &MesRef, const QString &Proprietario);
