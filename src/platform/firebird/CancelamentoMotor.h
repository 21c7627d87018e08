#pragma once

#include <QSqlDatabase>

#include <mutex>

// Stops, from another thread, the statement an attachment is running: the
// engine's own cancel (fb_cancel_operation with fb_cancel_raise), which ends
// the statement with isc_cancelled and leaves the attachment usable. The
// attachment is never closed under its thread.
class CancelamentoMotor
{
public:
    // The attachment of `db` may be cancelled from now on; call on the
    // thread that owns `db`, before the statement starts.
    void vincular(const QSqlDatabase &db);
    // Call on that thread before `db` is closed: no cancel reaches it after.
    void desvincular();

    // From any thread. Marks the run as cancelled and asks the engine to
    // stop what runs on the attachment, if one is bound.
    void cancelar();
    bool cancelado() const;

private:
    mutable std::mutex m_trava;
    quintptr m_anexo = 0;
    bool m_cancelado = false;
};
