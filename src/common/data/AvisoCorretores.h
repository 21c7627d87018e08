#pragma once

#include <QSqlDatabase>
#include <QString>

// Tells the brokers of the prospects a new property may suit: the prospects
// who want its type, whose price range holds its asked value (sale or rent,
// as it is offered) and whose bedrooms match or are not given. Each broker
// with an e-mail address gets one queued CENTRALEMAIL row ("NOVO IMOVEL",
// waiting "N" for the sender outside the program) listing their prospects.
// Runs after the property's save; each row is written on its own.
void AvisarCorretoresNovoImovel(const QSqlDatabase &db, const QString &Imovel);
