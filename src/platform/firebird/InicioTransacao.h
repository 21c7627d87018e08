#pragma once

#include <QSqlDatabase>

// The start of the Firebird transactions Qt's driver opens.
//
// The driver starts them with the engine's defaults (concurrency, wait
// without end), takes no parameters for them and keeps their handles to
// itself. The program therefore supplies its own isc_start_transaction,
// exported from every executable (see the top CMakeLists.txt), so the
// driver's calls come here: a start marked below gets a lock timeout in its
// parameter block (the engine then refuses any statement of that transaction
// — select … with lock, update, delete — that would wait longer for a locked
// row, with the status isc_lock_timeout), and the handle of the last start on
// each connection is kept for Desfazer.
namespace InicioTransacao {

// The next transaction the driver starts on `db` waits at most `segundos`
// (at least 1) for a locked row.
void MarcarLimite(const QSqlDatabase &db, int segundos);
// The next transaction the driver starts on `db` is a read-only snapshot
// that waits at most `segundos` (at least 1) for a lock: the engine refuses
// every write in it, locks included. DesmarcarLimite takes this mark back
// as well.
void MarcarSomenteLeitura(const QSqlDatabase &db, int segundos);
// Takes back a mark the driver did not use. True when the mark was still
// there, i.e. the transaction that followed did not get the limit.
bool DesmarcarLimite(const QSqlDatabase &db);

// The engine's handle of the last transaction started on `db`; 0 when none.
quintptr Ultima(const QSqlDatabase &db);
// The driver's attachment handle of `db`; 0 when it is not open.
quintptr Anexo(const QSqlDatabase &db);
// The attachment goes: the transactions started on it are forgotten, so
// none is taken for one a new attachment under the same handle starts.
void Desanexado(quintptr anexo);
// Rolls back a transaction by its handle: the one a refused commit left open
// in the engine after the driver forgot it.
bool Desfazer(quintptr transacao);

} // namespace InicioTransacao
