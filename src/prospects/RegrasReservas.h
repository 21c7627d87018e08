#pragma once

#include "common/data/FilaReservas.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>

class Cadeia;

// The reservation registry's rules, apart from its window.

// Whether the property or the period differs from the ones stored for the
// reservation: those of a reservation not yet stored do.
bool PeriodoReservaAlterado(const QSqlDatabase &db, int propria, int imovel, const QDate &inicio, const QDate &fim);

// A written-off or liquidated reservation cannot come back while the
// property has a rental contract that is not archived, or any sale.
bool ReativacaoRecusada(const QSqlDatabase &db, int imovel);

// Saves the reservation being edited by `gravar` (its post), which the chain
// checks where it writes it, `conferir` first when given (false: not saved).
// Another workstation that wrote the property's reservations while the save
// waited for them: started again from `conferir`, three times at most. A
// period the chain refused, or a third such wait, is told here. False when
// refused so (the row stays in edit); true when `gravar` ran through.
bool GravarReservaConferida(Cadeia &reservas, const std::function<bool()> &conferir, const std::function<void()> &gravar);

// The current reservation takes `status` and is saved (GravarReservaConferida):
// the chain applies the row and moves the queue in one transaction, and the
// list is read again (the places the queue gave). False when the save was
// refused (the row stays in edit).
bool GravarStatusReserva(Cadeia &reservas, const QString &status);
// The same for a reservation's or a visit's status column `campoStatus`.
bool GravarStatusRegistro(Cadeia &registros, const QString &campoStatus, const QString &status);
