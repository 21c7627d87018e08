#pragma once

#include <QSqlDatabase>
#include <QString>

// The month the offer counts of today belong to: the calendar month before
// today's ("MM/YY").
QString MesOfertaImoveis();

// Records the previous month's counts of properties on offer (OFERTAIMOVEIS:
// 1 for sale, 2 for rent, 3 on offer at all), once per month: the first
// workstation that starts in a month writes the three rows in one
// transaction; one that finds them, or meets them written meanwhile by
// another (the key month + code), leaves them. True when this call wrote them.
bool GravarOfertaImoveisMes(const QSqlDatabase &db);
