#pragma once

#include <QSqlDatabase>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Bounds how long the calls made on a Firebird connection while this object
// lives may run. Past `limite` a watcher thread asks the engine to cancel
// the connection's current call (fb_cancel_operation, fb_cancel_raise),
// which then fails with "operation was cancelled"; the transaction stays
// open and usable. Qt's Firebird driver starts its transactions with the
// engine's defaults (wait for a locked row without end) and takes no lock
// timeout: this is what bounds a `select … with lock`.
//
// Build it on the thread that uses the connection, just around the call to
// bound. encerrar() (or the destructor) stops the watcher before anything
// else runs on the connection, and clears a cancel that arrived as the call
// was ending, so it cannot hit a later call.
class LimiteEspera
{
public:
    LimiteEspera(const QSqlDatabase &db, std::chrono::milliseconds limite);
    ~LimiteEspera();
    LimiteEspera(const LimiteEspera &) = delete;
    LimiteEspera &operator=(const LimiteEspera &) = delete;

    // Stops watching. True when the limit was reached and the cancel sent:
    // a call that failed then failed for that.
    bool encerrar();

private:
    void vigiar(std::chrono::milliseconds limite);

    QVariant m_banco;  // the driver's isc_db_handle; invalid when not a Firebird connection
    std::mutex m_mutex;
    std::condition_variable m_fim;
    bool m_encerrado = false;
    bool m_cancelado = false;
    std::thread m_vigia;
};
