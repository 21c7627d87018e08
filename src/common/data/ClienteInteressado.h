#pragma once

#include <QSqlDatabase>
#include <QString>

// A client and the prospect record of the same person share their contact
// data: after one is saved, its filled fields (name, CPF, address, birth
// date, RG, e-mail, phone, mobile) are copied onto the other — the record it
// points to and the records that point back to it. Blank fields leave the
// other's value; keys never change. One statement, values bound.
void AtualizarInteressadoPeloCliente(const QSqlDatabase &db, const QString &Cliente);
void AtualizarClientePeloInteressado(const QSqlDatabase &db, const QString &Interessado);
