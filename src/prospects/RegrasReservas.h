#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class Cadeia;

// The reservation registry's rules, apart from its window.

// A reservation's period against the other reservations of its property
// (any status) it would overlap: accepted when it overlaps none, otherwise
// refused with the latest end among those. A period given backwards is read
// from its earlier date; a missing date is the other one.
struct ConferenciaDataReserva
{
    bool aceita = true;
    QDate ultima;
};
// `propria` is the reservation's own code (0 before it is stored): a row never overlaps itself.
ConferenciaDataReserva ConferirPeriodoReserva(const QSqlDatabase &db, int imovel, QDate inicio, QDate fim, int propria);
// Whether the property or the period differs from the ones stored for the
// reservation: those of a reservation not yet stored do.
bool PeriodoReservaAlterado(const QSqlDatabase &db, int propria, int imovel, const QDate &inicio, const QDate &fim);
QString MensagemDataReservaRecusada(const QDate &ultima);

// A written-off or liquidated reservation cannot come back while the
// property has a rental contract that is not archived, or any sale.
bool ReativacaoRecusada(const QSqlDatabase &db, int imovel);

// The current reservation takes `status` and is saved: the chain applies the
// row and moves the queue in one transaction, and the list is read again
// (the places the queue gave). False when the save was refused (the row stays in edit).
bool GravarStatusReserva(Cadeia &reservas, const QString &status);
// The same for a reservation's or a visit's status column `campoStatus`.
bool GravarStatusRegistro(Cadeia &registros, const QString &campoStatus, const QString &status);
