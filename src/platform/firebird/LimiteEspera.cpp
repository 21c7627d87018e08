#include "platform/firebird/LimiteEspera.h"

#include <QSqlDriver>

#include <ibase.h>

namespace {

// The driver's attachment handle, when `db` is a Firebird connection.
QVariant Anexo(const QSqlDatabase &db)
{
    const QVariant h = db.isOpen() ? db.driver()->handle() : QVariant();
    return h.metaType() == QMetaType::fromType<isc_db_handle>() ? h : QVariant();
}

void Cancelar(const QVariant &banco, ISC_USHORT opcao)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle h = banco.value<isc_db_handle>();
    fb_cancel_operation(status, &h, opcao);
}

} // namespace

LimiteEspera::LimiteEspera(const QSqlDatabase &db, std::chrono::milliseconds limite)
    : m_banco(Anexo(db))
{
    if (m_banco.isValid())
        m_vigia = std::thread([this, limite] { vigiar(limite); });
}

LimiteEspera::~LimiteEspera()
{
    encerrar();
}

void LimiteEspera::vigiar(std::chrono::milliseconds limite)
{
    std::unique_lock trava(m_mutex);
    if (m_fim.wait_for(trava, limite, [this] { return m_encerrado; }))
        return;
    m_cancelado = true;
    // Sent with the mutex held: encerrar() cannot return, and its thread
    // cannot start another call, before the engine has taken the cancel.
    // A call that already ended gets "nothing to cancel".
    Cancelar(m_banco, fb_cancel_raise);
}

bool LimiteEspera::encerrar()
{
    if (!m_vigia.joinable())
        return m_cancelado;
    {
        std::lock_guard trava(m_mutex);
        m_encerrado = true;
    }
    m_fim.notify_one();
    m_vigia.join();
    if (m_cancelado) {
        // A cancel that came just as the call ended must not reach the
        // next one: disabling drops any the engine still holds for the
        // attachment, enabling restores the default.
        Cancelar(m_banco, fb_cancel_disable);
        Cancelar(m_banco, fb_cancel_enable);
    }
    return m_cancelado;
}
