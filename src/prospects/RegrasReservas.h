#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class Cadeia;

// The reservation registry's rules, apart from its window.

// A reservation date against the latest end date among every reservation of
// the property (any status, the row itself included once saved): accepted
// when the property has none or the date is on or after it; otherwise the
// date the field takes instead, that latest end plus one day.
struct ConferenciaDataReserva
{
    bool aceita = true;
    QDate ultima;
    QDate substituta;
};
// `excluida` leaves one reservation out (the row being stored is no other's overlap).
ConferenciaDataReserva ConferirDataReserva(const QSqlDatabase &db, int imovel, const QDate &data, const QVariant &excluida = {});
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
