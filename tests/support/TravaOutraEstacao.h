#pragma once

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <chrono>
#include <future>
#include <thread>

// Another workstation that holds rows locked in an open transaction, on its
// own thread and connection, until released: `sql` is a `select … with lock`
// (the rows are locked as they are fetched). It gives up after 20 s at the
// latest, so that code which never stops waiting fails its test instead of
// hanging it. It lets go by rolling back, or by committing (`liberar(true)`),
// which leaves the locked rows with a version newer than the snapshot of a
// transaction that waited for them.
class TravaOutraEstacao
{
public:
    TravaOutraEstacao(const DadosConexao &dados, const QString &sql)
    {
        std::promise<void> travada;
        auto pronta = travada.get_future();
        m_estacao = std::thread([this, dados, sql, t = std::move(travada)]() mutable {
            {
                QSqlDatabase db = Conexao::Abrir(QStringLiteral("outra_estacao"), dados);
                db.transaction();
                SqlQuery trava(db);
                trava.setSql(sql);
                trava.open();
                t.set_value();
                auto liberada = m_liberar.get_future();
                if (liberada.wait_for(std::chrono::seconds(20)) == std::future_status::ready && liberada.get())
                    db.commit();
                else
                    db.rollback();
            }
            Conexao::Fechar(QStringLiteral("outra_estacao"));
        });
        pronta.wait();
    }
    ~TravaOutraEstacao() { liberar(); }
    TravaOutraEstacao(const TravaOutraEstacao &) = delete;
    TravaOutraEstacao &operator=(const TravaOutraEstacao &) = delete;

    void liberar(bool confirmar = false)
    {
        if (!m_estacao.joinable())
            return;
        m_liberar.set_value(confirmar);
        m_estacao.join();
    }

private:
    std::promise<bool> m_liberar;
    std::thread m_estacao;
};
