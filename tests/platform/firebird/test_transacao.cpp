#include "InstalacaoTeste.h"
#include "ServidorFirebirdTeste.h"
#include "TravaOutraEstacao.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <thread>

using namespace std::chrono_literals;

namespace transacao_teste {

int Ler(const QSqlDatabase &db, const QString &sql)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    return q.value(0).toInt();
}

struct CasoEspera
{
    const char *nome;
    const char *comando; // what this workstation runs on the row another one holds
};

// Another workstation holds row 1 of T in an open transaction; this one runs
// a statement on it inside a transaction limited to 1 s.
class EsperaDaTransacao : public ::testing::TestWithParam<CasoEspera>
{
protected:
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    DadosConexao dados;

    void SetUp() override
    {
        dados.banco = inst.caminhoBanco();
        dados.senha = db.password();
        SqlQuery::executarDireto(db, QStringLiteral("create table T (ID integer not null primary key, V integer)"));
        SqlQuery::executarDireto(db, QStringLiteral("insert into T values (1, 10)"));
        SqlQuery::executarDireto(db, QStringLiteral("insert into T values (2, 20)"));
    }

    void executar(const char *sql)
    {
        SqlQuery q(db);
        q.setSql(QString::fromLatin1(sql));
        if (q.sql().startsWith(QStringLiteral("select")))
            q.open();
        else
            q.execSql();
    }
};

// Every kind of statement gives up at the limit, not only select … with
// lock: the engine refuses it and the transaction writes nothing; once the
// other workstation lets go the same statement goes through.
TEST_P(EsperaDaTransacao, DesisteNoLimiteEmQualquerComandoEDepoisConsegue)
{
    const CasoEspera &c = GetParam();
    {
        TravaOutraEstacao outra(dados, QStringLiteral("select ID from T where ID = 1 with lock"));
        Transacao t(db, 1s);
        EXPECT_EQ(Transacao::Limite(db), std::optional<std::chrono::seconds>(1s));
        executar("update T set V = 21 where ID = 2");
        QElapsedTimer relogio;
        relogio.start();
        try {
            executar(c.comando);
            ADD_FAILURE() << "the statement did not give up";
        } catch (const ErroBanco &e) {
            EXPECT_TRUE(e.esperaEsgotada()) << e.codigo() << " " << e.mensagem().toStdString();
            EXPECT_FALSE(e.conflito());
        }
        EXPECT_LT(relogio.elapsed(), 4000);
    }
    EXPECT_FALSE(Transacao::Aberta(db));
    EXPECT_EQ(Ler(db, QStringLiteral("select V from T where ID = 2")), 20);

    Transacao t(db, 1s);
    executar(c.comando);
    t.commit();
    EXPECT_EQ(Ler(db, QStringLiteral("select count(*) from T where ID = 1 and V = 10")), c.comando[0] == 's' ? 1 : 0);
}

// The other workstation commits inside the limit: the engine answers with
// the same update conflict as at the limit, but sooner. That is a conflict
// (the holder's change is there to see), not a wait that ran out; a fresh
// transaction then goes through at once.
TEST_P(EsperaDaTransacao, OutraEstacaoConfirmaDentroDoLimite_ConflitoENaoEspera)
{
    const CasoEspera &c = GetParam();
    TravaOutraEstacao outra(dados, QStringLiteral("select ID from T where ID = 1 with lock"));
    std::thread confirmar([&outra] {
        std::this_thread::sleep_for(300ms);
        outra.liberar(true);
    });
    QElapsedTimer relogio;
    relogio.start();
    {
        Transacao t(db, 3s);
        try {
            executar(c.comando);
            ADD_FAILURE() << "the statement went through a row changed after its snapshot";
        } catch (const ErroBanco &e) {
            EXPECT_TRUE(e.conflito()) << e.codigo() << " " << e.mensagem().toStdString();
            EXPECT_FALSE(e.esperaEsgotada());
        }
    }
    confirmar.join();
    EXPECT_LT(relogio.elapsed(), 2500);

    Transacao t(db, 3s);
    executar(c.comando);
    t.commit();
    EXPECT_EQ(Ler(db, QStringLiteral("select count(*) from T where ID = 1 and V = 10")), c.comando[0] == 's' ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Transacao, EsperaDaTransacao,
                         ::testing::Values(CasoEspera{"SelectWithLock", "select ID from T where ID = 1 with lock"},
                                           CasoEspera{"Update", "update T set V = 11 where ID = 1"},
                                           CasoEspera{"Delete", "delete from T where ID = 1"}),
                         [](const auto &info) { return std::string(info.param.nome); });

// A transaction that names no limit takes the workstation's; one that
// asks for none starts as the driver's own do; a savepoint runs under its
// outer transaction's limit; other transactions on the same database keep
// the engine's defaults.
TEST_F(EsperaDaTransacao, OLimiteValeSoParaATransacaoQueOPediu)
{
    {
        Transacao padrao(db);
        EXPECT_EQ(Transacao::Limite(db), std::optional<std::chrono::seconds>(RegistroTransacoes::LimitePadrao()));
    }
    {
        Transacao semLimite(db, RegistroTransacoes::SemLimite);
        EXPECT_EQ(Transacao::Limite(db), std::nullopt);
        Transacao ponto(db, 1s);
        EXPECT_EQ(Transacao::Limite(db), std::nullopt);
    }
    TravaOutraEstacao outra(dados, QStringLiteral("select ID from T where ID = 1 with lock"));
    {
        Transacao t(db, 1s);
        Transacao ponto(db);
        EXPECT_EQ(Transacao::Limite(db), std::optional<std::chrono::seconds>(1s));
        try {
            executar("update T set V = 11 where ID = 1");
            ADD_FAILURE() << "the statement did not give up";
        } catch (const ErroBanco &e) {
            EXPECT_TRUE(e.esperaEsgotada());
        }
    }
    // A transaction of its own, without a limit, waits until the other one
    // lets go.
    std::thread liberar([&] {
        std::this_thread::sleep_for(1500ms);
        outra.liberar();
    });
    QElapsedTimer relogio;
    relogio.start();
    {
        Transacao t(db, RegistroTransacoes::SemLimite);
        executar("update T set V = 11 where ID = 1");
        t.commit();
    }
    liberar.join();
    EXPECT_GE(relogio.elapsed(), 1400);
    EXPECT_EQ(Ler(db, QStringLiteral("select V from T where ID = 1")), 11);
}

// A commit the engine refuses (here a commit trigger) ends the transaction
// in the engine too: its writes are gone and the rows it held are free.
TEST_F(EsperaDaTransacao, CommitRecusadoDesfazATransacaoNoBanco)
{
    SqlQuery::executarDireto(db, QStringLiteral("create exception E_RECUSA 'commit recusado'"));
    SqlQuery::executarDireto(db, QStringLiteral("create trigger T_RECUSA on transaction commit as begin "
                                                "if (rdb$get_context('USER_TRANSACTION', 'RECUSAR') = '1') then "
                                                "exception E_RECUSA; end"));
    {
        Transacao t(db, 1s);
        executar("update T set V = 11 where ID = 1");
        executar("select rdb$set_context('USER_TRANSACTION', 'RECUSAR', '1') from rdb$database");
        try {
            t.commit();
            ADD_FAILURE() << "the commit was not refused";
        } catch (const ErroBanco &e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("commit recusado"))) << e.mensagem().toStdString();
        }
        EXPECT_FALSE(Transacao::Aberta(db));
    }
    // The other workstation takes the row at once, and finds it unchanged.
    QElapsedTimer relogio;
    relogio.start();
    QSqlDatabase outra = Conexao::Abrir(QStringLiteral("outra_commit"), dados);
    {
        Transacao t(outra, 2s);
        EXPECT_EQ(Ler(outra, QStringLiteral("select V from T where ID = 1 with lock")), 10);
        t.commit();
    }
    EXPECT_LT(relogio.elapsed(), 1500);
    outra = QSqlDatabase();
    Conexao::Fechar(QStringLiteral("outra_commit"));
    // And this connection starts its next transaction as usual.
    Transacao t(db);
    executar("update T set V = 12 where ID = 1");
    t.commit();
    EXPECT_EQ(Ler(db, QStringLiteral("select V from T where ID = 1")), 12);
}

// On a server a user other than the administrator sees only its own
// attachments' transactions. A holder of another user is not found: the
// wait is decided by the time it took, and the message says so. A holder of
// the same user is found, and nothing is added.
TEST(EsperaNoServidor, UmUsuarioComumDecidePeloTempoQuandoNaoVeQuemTrava)
{
    ServidorFirebirdTeste servidor;
    const DadosConexao administrador = servidor.novoBanco(QStringLiteral("espera.fdb"));
    DadosConexao operador = administrador;
    operador.usuario = QStringLiteral("OPERADOR");
    operador.senha = QStringLiteral("op-123");
    {
        QSqlDatabase adm = Conexao::Abrir(QStringLiteral("espera_servidor_adm"), administrador);
        for (const char *sql : {"create table T (ID integer not null primary key, V integer)", "insert into T values (1, 10)",
                                "create user OPERADOR password 'op-123' using plugin Srp", "grant all on T to OPERADOR"})
            SqlQuery::executarDireto(adm, QString::fromLatin1(sql));
    }
    Conexao::Fechar(QStringLiteral("espera_servidor_adm"));
    const QString nota = QStringLiteral(" (quem trava o registro não é visível a este usuário do banco: decidido pelo tempo de espera)");
    for (const auto &[detentor, invisivel] : {std::pair{administrador, true}, std::pair{operador, false}}) {
        SCOPED_TRACE(detentor.usuario.toStdString());
        {
            TravaOutraEstacao outra(detentor, QStringLiteral("select ID from T where ID = 1 with lock"));
            QSqlDatabase db = Conexao::Abrir(QStringLiteral("espera_servidor_op"), operador);
            Transacao t(db, 1s);
            SqlQuery q(db);
            q.setSql(QStringLiteral("update T set V = 11 where ID = 1"));
            try {
                q.execSql();
                ADD_FAILURE() << "the statement did not give up";
            } catch (const ErroBanco &e) {
                EXPECT_TRUE(e.esperaEsgotada()) << e.codigo() << " " << e.mensagem().toStdString();
                EXPECT_EQ(e.mensagem().endsWith(nota), invisivel) << e.mensagem().toStdString();
            }
        }
        Conexao::Fechar(QStringLiteral("espera_servidor_op"));
    }
}

} // namespace transacao_teste
