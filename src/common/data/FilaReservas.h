#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <stdexcept>

namespace ds {
struct Delta;
}

// A property's reservations: their periods and the queue of the active ones.
//
// The queue: RE_PRIORIDADE 1, 2, ... in line; a reservation that left it
// (written off, liquidated) holds minus the place it last held. Each routine
// runs on `db` inside the caller's transaction, so the queue moves with the
// row that moved it or not at all.
//
// Every write of a property's reservations holds the property's row first
// (TravarReservasImovel), so two workstations never both read a free period
// or the same free place of its queue: the second waits for the first, and
// what it reads after the wait is what the first stored.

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
QString MensagemDataReservaRecusada(const QDate &ultima);

// A reservation's save refused in its own transaction, nothing of it stored:
// its period overlaps a reservation of the property another workstation
// stored after the save's earlier check.
class PeriodoReservaOcupado : public std::runtime_error
{
public:
    explicit PeriodoReservaOcupado(const QDate &ultima);
    QString mensagem() const { return MensagemDataReservaRecusada(m_ultima); }

private:
    QDate m_ultima;
};

// Another workstation wrote the property's reservations while this save
// waited for them: its transaction cannot see what was written, so the save
// is refused whole, to be started again (and checked again) in a new one.
class ReservasImovelAlteradas : public std::runtime_error
{
public:
    ReservasImovelAlteradas();
};

// Holds the row of property `imovel` until the transaction open on `db`
// ends. Throws ErroBanco: conflito() when another holder committed after this
// transaction began, esperaEsgotada() past the transaction's limit.
void TravarReservasImovel(const QSqlDatabase &db, int imovel);

// Run in the transaction of one applied change of a RESERVAS row, before the
// row's own statement: holds its property (and the one a moved reservation
// leaves), then checks a new or changed period against what is stored now.
// An untouched period is not checked again. Throws PeriodoReservaOcupado,
// or ReservasImovelAlteradas for a row (not a deletion) whose property
// another workstation wrote meanwhile.
void ConferirReservaAoGravar(const QSqlDatabase &db, const ds::Delta &delta);

// Follows one applied change of a RESERVAS row: a new active row goes to the
// end of the queue (its place read again here), an active row written off or
// liquidated leaves it (the rows after it move up), a row reactivated comes
// back at or after its former place, a deleted active row leaves no gap.
void AjustarFilaPrioridade(const QSqlDatabase &db, const ds::Delta &delta);

// The active reservations of `imovel` take the places 1, 2, ... in the order
// of `codigos` (each active one exactly once; otherwise nothing is written
// and false returned). One transaction, holding the property while it reads
// the queue.
bool AplicarSequenciaReservas(const QSqlDatabase &db, int imovel, const QList<int> &codigos);
