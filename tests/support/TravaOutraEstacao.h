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
// hanging it.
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
                m_liberar.get_future().wait_for(std::chrono::seconds(20));
                db.rollback();
            }
            Conexao::Fechar(QStringLiteral("outra_estacao"));
        });
        pronta.wait();
    }
    ~TravaOutraEstacao() { liberar(); }
    TravaOutraEstacao(const TravaOutraEstacao &) = delete;
    TravaOutraEstacao &operator=(const TravaOutraEstacao &) = delete;

    void liberar()
    {
        if (!m_estacao.joinable())
            return;
        m_liberar.set_value();
        m_estacao.join();
    }

private:
    std::promise<void> m_liberar;
    std::thread m_estacao;
};
