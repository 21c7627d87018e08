#pragma once

#include "common/data/Cadeia.h"

#include <QSqlDatabase>

class TDM;

// The collection titles, their items, the remittance files written and the
// return files applied: chains of the main data module, which creates this
// part of itself at start and keeps it for the run, on its connection. Each
// post or delete goes to the database at once; a row is found by its key
// and the old values of the columns the save writes, so a save over what
// another workstation changed in those columns is refused (the row stays in
// edit).
class TDMCobranca : public QObject
{
    Q_OBJECT

public:
    explicit TDMCobranca(TDM &dm);

    // Every REMESSA column, the our-number's key NOSSONUMERO (lists 9 before
    // 10 and "0015" beside "15") and the calculated account label CONTA.
    Cadeia cds_Remessa;
    // The items of a title, in item order; callers set the statement.
    Cadeia cds_RemessaItem;
    // Every remittance file row, by generation date and sequence.
    Cadeia cds_remessanome;
    // The applied return files, by date.
    Cadeia cds_RetornoApropriado;

private:
    TDM &m_dm;
};

// The main data module's collection-title chains.
TDMCobranca &CadeiasCobranca(TDM &dm);

// The title list's base statement; callers append conditions and an order.
QString SqlTitulosRemessa();
// The label of a collection account: bank, "-", agency, "-", account number
// (0 the main settings row); empty for an account that does not exist.
QString RotuloContaCobranca(const QSqlDatabase &db, int conta);
