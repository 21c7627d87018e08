#pragma once

class QSqlDatabase;

// Makes the owner-receipt items that the note `nota` invoiced (its items'
// NFI_RECIBO/NFI_RECIBOITEM) available again for a new NFS-e, and each of
// their receipts once none of its items stays invoiced. Items of the same
// owner and month that went into other notes keep their marks; a note made by
// hand clears nothing. Runs inside the caller's transaction (or one of its
// own), before the note's items go.
void LimparMarcasNFSeRecibos(const QSqlDatabase &db, int nota);
