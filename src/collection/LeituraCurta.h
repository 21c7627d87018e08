#pragma once

#include "platform/data/Conexao.h"

#include <QSqlDatabase>

#include <optional>

// A read made outside any transaction, run in a short transaction of its own
// with the engine's defaults (as the driver would start for it), so that its
// statements are prepared once per connection and reused by the next read.
// Inside an open transaction it adds nothing. Its queries must be gone before
// Fim(); a read left without Fim() is rolled back, which changes nothing.
class LeituraCurta
{
public:
    explicit LeituraCurta(const QSqlDatabase &db)
    {
        if (!Transacao::Aberta(db))
            m_transacao.emplace(db);
    }

    void Fim()
    {
        if (m_transacao)
            m_transacao->commit();
    }

private:
    std::optional<Transacao> m_transacao;
};
