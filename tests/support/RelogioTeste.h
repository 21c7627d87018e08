#pragma once

#include "platform/core/Relogio.h"

// Fixes today's date and the time for as long as it lives.
class RelogioTeste
{
public:
    explicit RelogioTeste(const QDateTime &agora) { definir(agora); }
    explicit RelogioTeste(const QDate &hoje) { definir(QDateTime(hoje, QTime(10, 30))); }
    ~RelogioTeste() { Relogio::DefinirFonte({}); }
    RelogioTeste(const RelogioTeste &) = delete;
    RelogioTeste &operator=(const RelogioTeste &) = delete;

    void definir(const QDateTime &agora)
    {
        m_agora = agora;
        Relogio::DefinirFonte([this] { return m_agora; });
    }

private:
    QDateTime m_agora;
};
