// The one counter routine every number that must never repeat comes from.
#include "InstalacaoTeste.h"
#include "common/data/Contador.h"
#include "platform/data/Conexao.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

#include <QSet>
#include <chrono>
#include <thread>

namespace contador_teste {

class ContadorTest : public ::testing::Test
{
protected:
    ContadorTest()
    {
        for (const char *sql : {"insert into CONFIGURACOES (CF_NOMEIMOB) values ('IMOB')",
                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_COBRANCANUMREG) values (1, 40)",
                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_COBRANCANUMREG) values (2, 70)"})
            SqlQuery::executarDireto(db, QString::fromLatin1(sql));
    }

    qint64 ler(const QString &sql) const
    {
        SqlQuery q(db);
        q.setSql(sql);
        q.open();
        return q.value(0).toLongLong();
    }

    qint64 avancarConta(const QSqlDatabase &conexao, int conta) const
    {
        return AvancarContador(conexao, QStringLiteral("CONFIGURACOES_COBRANCA"), QStringLiteral("CC_COBRANCANUMREG"),
                               QStringLiteral("CC_CODIGO"), conta);
    }

    QSqlDatabase outraEstacao(const QString &nome) const
    {
        DadosConexao dados;
        dados.banco = inst.caminhoBanco();
        return Conexao::Abrir(nome, dados);
    }

    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
};

TEST_F(ContadorTest, AdvancesOnlyTheNamedRowAndTakesAnEmptyColumnAsZero)
{
    EXPECT_EQ(AvancarContador(db, QStringLiteral("CONFIGURACOES"), QStringLiteral("CF_COBRANCANUMARQ")), 1);
    EXPECT_EQ(AvancarContador(db, QStringLiteral("CONFIGURACOES"), QStringLiteral("CF_COBRANCANUMARQ")), 2);
    EXPECT_EQ(avancarConta(db, 2), 71);
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 1")), 40);
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 2")), 71);
}

TEST_F(ContadorTest, RunsInTheCallersTransactionSoARollbackGivesTheNumberBack)
{
    {
        Transacao t(db);
        EXPECT_EQ(avancarConta(db, 1), 41);
    }
    {
        Transacao t(db);
        EXPECT_EQ(avancarConta(db, 1), 41);
        t.commit();
    }
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 1")), 41);
}

TEST_F(ContadorTest, RefusesAnUnknownRowAndNamesThatAreNoIdentifiers)
{
    EXPECT_THROW(avancarConta(db, 9), ErroBanco);
    EXPECT_THROW(AvancarContador(db, QStringLiteral("CONFIGURACOES_COBRANCA"), QStringLiteral("CC_COBRANCANUMREG = 0, CC_CODIGO"),
                                 QStringLiteral("CC_CODIGO"), 1),
                 std::invalid_argument);
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 1")), 40);
}

// Two workstations numbering at the same time.
TEST_F(ContadorTest, TwoConnectionsAdvancingTogetherNeverGetTheSameNumber)
{
    QList<qint64> numeros[2];
    const auto estacao = [this, &numeros](int indice) {
        const QString nome = QStringLiteral("estacao_%1").arg(indice);
        {
            QSqlDatabase conexao = outraEstacao(nome);
            for (int i = 0; i < 100; ++i)
                numeros[indice] << avancarConta(conexao, 2);
        }
        Conexao::Fechar(nome);
    };
    std::thread a(estacao, 0);
    std::thread b(estacao, 1);
    a.join();
    b.join();
    QSet<qint64> distintos;
    for (const auto &lista : numeros)
        for (qint64 n : lista)
            distintos.insert(n);
    EXPECT_EQ(distintos.size(), 200);
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 2")), 270);
}

// Another workstation's change that lands between the start of an advance
// and its update makes the engine refuse the update. The fixture stages it:
// while the sequence is below `vezes`, each update of a counter row first
// has an autonomous transaction change that row and commit.
class ContadorConcorridoTest : public ContadorTest
{
protected:
    void concorrer(int vezes) const
    {
        SqlQuery::executarDireto(db, QStringLiteral("create sequence TESTE_RIVAIS"));
        SqlQuery::executarDireto(
            db, QStringLiteral("create trigger TESTE_RIVAL for CONFIGURACOES_COBRANCA before update as begin "
                               "if (rdb$get_context('USER_SESSION', 'RIVAL') is null and gen_id(TESTE_RIVAIS, 0) < %1) then begin "
                               "rdb$set_context('USER_SESSION', 'RIVAL', '1'); "
                               "if (gen_id(TESTE_RIVAIS, 1) > 0) then in autonomous transaction do "
                               "update CONFIGURACOES_COBRANCA set CC_COBRANCANUMREG = CC_COBRANCANUMREG where CC_CODIGO = old.CC_CODIGO; "
                               "rdb$set_context('USER_SESSION', 'RIVAL', null); end end")
                    .arg(vezes));
    }
};

// However many changes another workstation makes in a row, an advance
// outside any save waits them out and is numbered after the last.
TEST_F(ContadorConcorridoTest, AnAdvanceOutsideASaveOutlastsALongRunOfOtherChanges)
{
    concorrer(250);
    EXPECT_EQ(avancarConta(db, 2), 71);
    EXPECT_EQ(ler(QStringLiteral("select gen_id(TESTE_RIVAIS, 0) from RDB$DATABASE")), 250);
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 2")), 71);
}

// Changes that never stop are waited out only for as long as the
// workstation waits for a locked row; then the conflict reaches the caller.
// Inside a save the first conflict reaches it.
TEST_F(ContadorConcorridoTest, AnAdvanceGivesUpPastTheWaitLimitAndInsideASaveAtOnce)
{
    concorrer(1000000000);
    RegistroTransacoes::DefinirLimitePadrao([] { return std::chrono::seconds(1); });
    int codigo = 0;
    try {
        avancarConta(db, 2);
    } catch (const ErroBanco &erro) {
        codigo = erro.codigo();
    }
    RegistroTransacoes::DefinirLimitePadrao({});
    EXPECT_EQ(codigo, -913);
    const qint64 antes = ler(QStringLiteral("select gen_id(TESTE_RIVAIS, 0) from RDB$DATABASE"));
    {
        Transacao t(db);
        codigo = 0;
        try {
            avancarConta(db, 2);
        } catch (const ErroBanco &erro) {
            codigo = erro.codigo();
        }
    }
    EXPECT_EQ(codigo, -913);
    EXPECT_EQ(ler(QStringLiteral("select gen_id(TESTE_RIVAIS, 0) from RDB$DATABASE")), antes + 1);
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 2")), 70);
}

// Inside a save the row stays locked until the commit: the other
// workstation's save waits and is then refused, never handed the same number.
TEST_F(ContadorTest, ASaveThatMetAnotherSavesAdvanceIsRefusedNotNumberedTwice)
{
    Transacao t(db);
    EXPECT_EQ(avancarConta(db, 2), 71);
    int codigo = 0;
    qint64 numero = 0;
    std::thread outra([this, &codigo, &numero] {
        {
            QSqlDatabase conexao = outraEstacao(QStringLiteral("outra_estacao"));
            ASSERT_TRUE(conexao.transaction());
            try {
                numero = avancarConta(conexao, 2);
            } catch (const ErroBanco &erro) {
                codigo = erro.codigo();
            }
            conexao.rollback();
        }
        Conexao::Fechar(QStringLiteral("outra_estacao"));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.commit();
    outra.join();
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(codigo, -913);
    EXPECT_EQ(ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 2")), 71);
}

} // namespace contador_teste
