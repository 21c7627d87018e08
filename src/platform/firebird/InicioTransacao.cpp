/*
 * Stands between Qt's driver and the engine at the start of a transaction. Marks and last
 * transactions are kept in two maps keyed by attachment handle. A mark has to be set before the
 * driver starts its transaction: the replaced isc_start_transaction takes it out, turns it into a
 * parameter block and records the handle the engine returns.
 */
#include "platform/firebird/InicioTransacao.h"

#include <QHash>
#include <QSqlDriver>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include <ibase.h>

namespace {

// Guards both maps and is held just for the map access, so a slow start in the engine does not
// block other connections.
std::mutex Mutex;

// Marked connections by the driver's attachment handle: the seconds to
// wait, negative for a read-only transaction.

QHash<isc_db_handle, int> &Marcas()
{
    static QHash<isc_db_handle, int> marcas;
    return marcas;
}

// The last transaction started on each attachment.
QHash<isc_db_handle, isc_tr_handle> &Ultimas()
{
    static QHash<isc_db_handle, isc_tr_handle> ultimas;
    return ultimas;
}

bool AnexoDoDriver(const QSqlDatabase &db, isc_db_handle &h)
{
    const QVariant v = db.isOpen() ? db.driver()->handle() : QVariant();
    // A closed connection, or a driver whose handle is of another type, yields false, and the
    // callers then do nothing or return 0 or false.
    if (v.metaType() != QMetaType::fromType<isc_db_handle>())
        return false;
    h = v.value<isc_db_handle>();
    return true;
}

// isc_start_multiple's vector, one entry per database.
struct Teb
{
    isc_db_handle *banco;
    int tamanho;
    const char *tpb;
};

} // namespace

namespace InicioTransacao {

void MarcarLimite(const QSqlDatabase &db, int segundos)
{
    isc_db_handle h = 0;
    if (!AnexoDoDriver(db, h))
        return;
    std::lock_guard trava(Mutex);
    // At least 1, because 0 is what the map gives for no mark; a second mark on the same
    // connection replaces the first.
    Marcas().insert(h, qMax(1, segundos));
}

void MarcarSomenteLeitura(const QSqlDatabase &db, int segundos)
{
    isc_db_handle h = 0;
    if (!AnexoDoDriver(db, h))
        return;
    std::lock_guard trava(Mutex);
    Marcas().insert(h, -qMax(1, segundos));
}

bool DesmarcarLimite(const QSqlDatabase &db)
{
    isc_db_handle h = 0;
    if (!AnexoDoDriver(db, h))
        return false;
    std::lock_guard trava(Mutex);
    return Marcas().remove(h) > 0;
}

quintptr Ultima(const QSqlDatabase &db)
{
    isc_db_handle h = 0;
    if (!AnexoDoDriver(db, h))
        return 0;
    std::lock_guard trava(Mutex);
    // The entry outlives a commit or rollback: it changes with the next start and goes with
    // Desanexado, so the handle may belong to a finished transaction.
    return quintptr(Ultimas().value(h));
}

quintptr Anexo(const QSqlDatabase &db)
{
    isc_db_handle h = 0;
    return ::AnexoDoDriver(db, h) ? quintptr(h) : 0;
}

void Desanexado(quintptr anexo)
{
    std::lock_guard trava(Mutex);
    Ultimas().remove(isc_db_handle(anexo));
    Marcas().remove(isc_db_handle(anexo));
}

bool Desfazer(quintptr transacao)
{
    if (!transacao)
        return false;
    ISC_STATUS_ARRAY status;
    // The engine zeroes this local copy on success; the caller's value stays as it was.
    isc_tr_handle h = isc_tr_handle(transacao);
    return isc_rollback_transaction(status, &h) == 0;
}

} // namespace InicioTransacao

// The driver's entry point, taken over: see InicioTransacao.h.
extern "C" ISC_STATUS isc_start_transaction(ISC_STATUS *status, isc_tr_handle *transacao, short quantos, ...)
{
    QVarLengthArray<Teb, 2> tebs;
    va_list args;
    va_start(args, quantos);
    for (short i = 0; i < quantos; ++i) {
        Teb teb;
        teb.banco = va_arg(args, isc_db_handle *);
        teb.tamanho = va_arg(args, int);
        teb.tpb = va_arg(args, const char *);
        tebs.append(teb);
    }
    va_end(args);

    // Declared outside the branch because the engine reads the block after `bloco` is gone; the
    // ten bytes built below fit in it.
    char tpb[16];
    // Only a start on one database without parameters is changed; any other goes through as given
    // and leaves the mark in place.
    if (quantos == 1 && tebs[0].banco && tebs[0].tamanho == 0) {
        int segundos = 0;
        {
            std::lock_guard trava(Mutex);
            // Taking removes the mark, so it serves one start even if the engine then refuses it.
            segundos = Marcas().take(*tebs[0].banco);
        }
        if (segundos != 0) {
            const bool leitura = segundos < 0;
            // The sign only told read-only from write; the timeout is written as four bytes,
            // lowest first: 300 seconds gives 44, 1, 0, 0.
            segundos = std::abs(segundos);
            // The engine's defaults, as an empty block gives them, plus the limit.
            const char bloco[] = {isc_tpb_version3, char(leitura ? isc_tpb_read : isc_tpb_write), isc_tpb_concurrency,
                                  isc_tpb_wait, isc_tpb_lock_timeout, 4,
                                  char(segundos & 0xff), char((segundos >> 8) & 0xff), char((segundos >> 16) & 0xff),
                                  char((segundos >> 24) & 0xff)};
            std::copy(std::begin(bloco), std::end(bloco), tpb);
            tebs[0].tamanho = int(sizeof bloco);
            tebs[0].tpb = tpb;
        }
    }
    // The array form of the same call; isc_start_transaction would come back into this function.
    const ISC_STATUS resultado = isc_start_multiple(status, transacao, quantos, tebs.data());
    if (resultado == 0 && quantos == 1 && tebs[0].banco) {
        std::lock_guard trava(Mutex);
        Ultimas().insert(*tebs[0].banco, *transacao);
    }
    return resultado;
}
