#include "platform/firebird/LimiteEspera.h"

#include "ServidorFirebirdTeste.h"
#include "TravaOutraEstacao.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace std::chrono_literals;

namespace {

int Ler(const QSqlDatabase &db, const QString &sql)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    return q.value(0).toInt();
}

// Two workstations on a Firebird server, as the program runs with several:
// the cancel goes over the wire while the call waits at the server.
class LimiteEsperaServidor : public ::testing::Test
{
protected:
    ServidorFirebirdTeste servidor;
    DadosConexao dados = servidor.novoBanco(QStringLiteral("LIMITE.FDB"));
    QSqlDatabase a = Conexao::Abrir(QStringLiteral("limite_a"), dados);
    const QString travar = QStringLiteral("select ID from T where ID = 1 with lock");

    void SetUp() override
    {
        SqlQuery::executarDireto(a, QStringLiteral("create table T (ID integer not null primary key)"));
        SqlQuery::executarDireto(a, QStringLiteral("insert into T values (1)"));
    }
    void TearDown() override
    {
        a = QSqlDatabase();
        Conexao::Fechar(QStringLiteral("limite_a"));
    }
};

TEST_F(LimiteEsperaServidor, CancelaAEsperaPelaLinhaNoLimiteEATransacaoContinua)
{
    {
        TravaOutraEstacao outra(dados, travar);
        Transacao t(a);
        LimiteEspera limite(a, 300ms);
        SqlQuery q(a);
        q.setSql(travar);
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_THROW(q.open(), ErroBanco);
        EXPECT_TRUE(limite.encerrar());
        EXPECT_LT(relogio.elapsed(), 4000);
        EXPECT_EQ(Ler(a, QStringLiteral("select count(*) from T")), 1);
    }
    // Nothing in the way: the row is taken and nothing is cancelled.
    Transacao t(a);
    LimiteEspera limite(a, 2s);
    EXPECT_EQ(Ler(a, travar), 1);
    EXPECT_FALSE(limite.encerrar());
}

// The limit runs out as the call ends, again and again: whatever the
// cancel hit, it never reaches the calls that follow.
TEST_F(LimiteEsperaServidor, CancelQueChegaNoFimDaChamadaNaoAtingeAProxima)
{
    for (int i = 0; i < 200; ++i) {
        {
            LimiteEspera limite(a, std::chrono::milliseconds(i % 3));
            try {
                Ler(a, QStringLiteral("select count(*) from RDB$RELATIONS"));
            } catch (const ErroBanco &) {
                EXPECT_TRUE(limite.encerrar());
            }
        }
        ASSERT_EQ(Ler(a, QStringLiteral("select count(*) from T")), 1) << "after round " << i;
    }
}

} // namespace
