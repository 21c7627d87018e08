#include "platform/firebird/CancelamentoMotor.h"

#include "platform/firebird/InicioTransacao.h"

#include <ibase.h>

void CancelamentoMotor::vincular(const QSqlDatabase &db)
{
    std::lock_guard trava(m_trava);
    m_anexo = InicioTransacao::Anexo(db);
}

void CancelamentoMotor::desvincular()
{
    std::lock_guard trava(m_trava);
    m_anexo = 0;
}

void CancelamentoMotor::cancelar()
{
    // Held while the engine takes the request: the owner's thread cannot
    // close the attachment meanwhile.
    std::lock_guard trava(m_trava);
    m_cancelado = true;
    if (!m_anexo)
        return;
    ISC_STATUS_ARRAY status;
    auto anexo = isc_db_handle(m_anexo);
    fb_cancel_operation(status, &anexo, fb_cancel_raise);
}

bool CancelamentoMotor::cancelado() const
{
    std::lock_guard trava(m_trava);
    return m_cancelado;
}
