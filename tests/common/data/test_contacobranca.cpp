// Collection accounts of contracts: one loader, settings reads and counters.
#include "DataModuloTeste.h"
#include "common/data/ContaCobranca.h"

#include <gtest/gtest.h>

#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"

#include <stdexcept>
#include <future>
#include <thread>

namespace contacobranca_teste {

// Fixture with the main account, kept in CONFIGURACOES, and further accounts 2 and 3 in
// CONFIGURACOES_COBRANCA. Contract 1 uses the main account, 2 and 3 share account 2, 4 names no
// account and 5 names account 9, which does not exist. Title 555 belongs to account 3 and title
// 777 to the main account, stored as 0.
class ContaCobrancaTest : public ::testing::Test
{
protected:
    ContaCobrancaTest()
    {
        for (const char *sql : {
                 "update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '001', CF_COBRANCANUMREG = 5, CF_COBRANCANUMARQ = 7",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCANUMREG, CC_COBRANCANUMARQ) "
                 "values (2, '341', 20, 1)",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCANUMREG, CC_COBRANCANUMARQ) "
                 "values (3, '237', 30, 1)",
                 "insert into LOCACOES (LO_CODIGO, LO_CONTAPADRAO) values (1, 'P')",
                 "insert into LOCACOES (LO_CODIGO, LO_CONTAPADRAO, LO_CONTASECUNDARIA_CODIGO) values (2, 'S', 2)",
                 "insert into LOCACOES (LO_CODIGO, LO_CONTAPADRAO, LO_CONTASECUNDARIA_CODIGO) values (3, 'S', 2)",
                 "insert into LOCACOES (LO_CODIGO, LO_CONTAPADRAO) values (4, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_CONTAPADRAO, LO_CONTASECUNDARIA_CODIGO) values (5, 'S', 9)",
                 "insert into REMESSA (RM_CONTA, RM_NOSSONUMERO) values (3, '555')",
                 "insert into REMESSA (RM_CONTA, RM_NOSSONUMERO) values (0, '777')",
             })
            m.executar(QString::fromLatin1(sql));
    }

    // Shows the registration and file counters of all accounts in one text, main account first and
    // the others by code: "5/7 20/1 30/1" as seeded. Comparing the whole text catches a write that
    // lands in the wrong account.
    QString contadores() const
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select CF_COBRANCANUMREG || '/' || CF_COBRANCANUMARQ from CONFIGURACOES"));
        q.open();
        QString texto = q.value(0).toString();
        q.setSql(QStringLiteral("select CC_COBRANCANUMREG || '/' || CC_COBRANCANUMARQ from CONFIGURACOES_COBRANCA order by CC_CODIGO"));
        q.open();
        for (; !q.eof(); q.next())
            texto += u' ' + q.value(0).toString();
        return texto;
    }

    // Must stay declared before conta, whose function reads it: members are built in this order
    // and destroyed in reverse.
    DataModuloTeste m;
    // Receives a function that gives the connection, not the connection itself.
    ContaCobranca conta{[this] { return m.db(); }};
};

TEST_F(ContaCobrancaTest, TwoContractsOfOneAccountLoadItOnceAndReadItsOwnColumns)
{
    // True says that an account was loaded, false that the one in use already was the contract's.
    EXPECT_TRUE(conta.CarregarConfiguracaoCobranca(QStringLiteral("2")));
    EXPECT_FALSE(conta.CarregarConfiguracaoCobranca(QStringLiteral("3"))) << "same further account: kept";
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("341"));
    // Read afresh: another workstation's advance is seen.
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_COBRANCANUMREG = 21 where CC_CODIGO = 2"));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCANUMREG")).toInt(), 21);
    // Empty columns: a number reads 0, a text reads empty.
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCAPROTESTODIAS")), QVariant(0));
    // QVariant(0) above also equals a 64-bit zero, as numeric variants compare by value;
    // SettingsAreReadByExplicitAccountWithTypedAnswers checks the exact types.
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACARTEIRA")), QVariant(QString()));

    // Moving to a contract of the main account must load again and read the CF_ columns instead of
    // the CC_ ones.
    EXPECT_TRUE(conta.CarregarConfiguracaoCobranca(QStringLiteral("1")));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("001"));
}

// The collection screen loads an account of its own choosing: the next
// contract of the earlier account must not read that screen's bank.
TEST_F(ContaCobrancaTest, AScreensDirectLoadNeverLeaksIntoTheNextContractsRead)
{
    conta.CarregarConfiguracaoCobranca(QStringLiteral("2"));
    EXPECT_TRUE(conta.CarregarConta(3));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("237"));
    // Contract 3 uses account 2, as contract 2 did, but account 3 was loaded in between. The
    // answer must be true: the comparison has to be with the account in use now, not with the last
    // contract's.
    EXPECT_TRUE(conta.CarregarConfiguracaoCobranca(QStringLiteral("3")));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("341"));
    EXPECT_TRUE(conta.CarregarConta(ContaCobranca::Principal));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("001"));
}

TEST_F(ContaCobrancaTest, AContractWithoutItsAccountOrAnUnknownCodeIsRefusedAndLoadsNothing)
{
    // Account 2 is loaded first so that every refusal below can be seen to leave it in place.
    conta.CarregarConfiguracaoCobranca(QStringLiteral("2"));
    // The message tells the causes apart: a contract without an account, an account that is not
    // registered, and a contract that is not registered. A contract text such as "1 or 1=1" counts
    // as an unknown contract, not as contract 1.
    const struct
    {
        std::function<void()> carregar;
        const char *mensagem;
    } casos[] = {
        {[&] { conta.CarregarConfiguracaoCobranca(QStringLiteral("4")); },
         "A locação 4 não usa a conta de cobrança padrão e não informa a outra conta de cobrança."},
        {[&] { conta.CarregarConfiguracaoCobranca(QStringLiteral("5")); }, "Conta de cobrança 9 não cadastrada."},
        {[&] { conta.CarregarConfiguracaoCobranca(QStringLiteral("99")); }, "Locação 99 não cadastrada."},
        {[&] { conta.CarregarConfiguracaoCobranca(QStringLiteral("1 or 1=1")); }, "Locação 1 or 1=1 não cadastrada."},
        {[&] { conta.CarregarConta(9); }, "Conta de cobrança 9 não cadastrada."},
    };
    for (const auto &caso : casos) {
        try {
            caso.carregar();
            // Reached only if the call did not throw. It records the failure without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << caso.mensagem;
        } catch (const std::runtime_error &erro) {
            EXPECT_EQ(QString::fromUtf8(erro.what()), QString::fromUtf8(caso.mensagem));
        }
        // Both the account number and the values read must still be those of account 2; a refused
        // load may not leave half of its work behind.
        EXPECT_EQ(conta.Conta(), 2);
        EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("341"));
    }
}

// Follows the counters of all accounts through writes by contract, writes by title and advances,
// then through refused calls that must change nothing.
TEST_F(ContaCobrancaTest, CountersAreWrittenAndAdvancedOnlyInTheirOwnAccount)
{
    // Contract 3 leads to account 2, so that account goes from 20 to 40 and the others stay.
    conta.GravarConfiguracaoCobranca(QStringLiteral("3"), QStringLiteral("COBRANCANUMREG"), QStringLiteral("40"));
    EXPECT_EQ(contadores(), QStringLiteral("5/7 40/1 30/1")) << "contract of further account 2";
    // Without a contract, the value itself is looked up as a title number in REMESSA to find the
    // account. 555 belongs to account 3, whose counter becomes 555.
    conta.GravarConfiguracaoCobranca(QString(), QStringLiteral("COBRANCANUMREG"), QStringLiteral("555"));
    EXPECT_EQ(contadores(), QStringLiteral("5/7 40/1 555/1")) << "title 555 of account 3";
    conta.GravarConfiguracaoCobranca(QString(), QStringLiteral("COBRANCANUMARQ"), QStringLiteral("777"));
    EXPECT_EQ(contadores(), QStringLiteral("5/777 40/1 555/1")) << "title 777 of the main account";

    // Taking a counter returns the stored number and leaves the next: account 2 gives 1 and keeps
    // 2, the main account gives 5 and keeps 6.
    EXPECT_EQ(conta.TomarContadorCobranca(2, QStringLiteral("COBRANCANUMARQ")), 1);
    EXPECT_EQ(conta.TomarContadorCobranca(ContaCobranca::Principal, QStringLiteral("COBRANCANUMREG")), 5);
    EXPECT_EQ(contadores(), QStringLiteral("6/777 40/2 555/1"));

    // The bank code is a key that can be read but not written here. A bad key raises
    // invalid_argument, while the unknown title and the value that is no number, further down,
    // raise runtime_error.
    EXPECT_THROW(conta.GravarConfiguracaoCobranca(QStringLiteral("1"), QStringLiteral("COBRANCACODIGOBANCO"), QStringLiteral("1")),
                 std::invalid_argument);
    EXPECT_THROW(conta.TomarContadorCobranca(2, QStringLiteral("COBRANCANUMREG = 0 --")), std::invalid_argument);
    // Title 999 is not in REMESSA, so no account can be found for it.
    EXPECT_THROW(conta.GravarConfiguracaoCobranca(QString(), QStringLiteral("COBRANCANUMREG"), QStringLiteral("999")),
                 std::runtime_error);
    EXPECT_THROW(conta.GravarConfiguracaoCobranca(QStringLiteral("1"), QStringLiteral("COBRANCANUMREG"), QStringLiteral("1; drop")),
                 std::runtime_error);
    EXPECT_EQ(contadores(), QStringLiteral("6/777 40/2 555/1"));
}

// Every collection key is a column of both settings tables.
TEST_F(ContaCobrancaTest, EveryKeyIsAColumnOfTheMainRowAndOfAFurtherAccount)
{
    // A key is the column name without its prefix, CF_ in the main row and CC_ in a further
    // account, so a key added to Chaves() needs a column in both tables.
    const ConfiguracaoConta principal = ConfiguracaoConta::Ler(m.db(), ContaCobranca::Principal);
    const ConfiguracaoConta outra = ConfiguracaoConta::Ler(m.db(), 2);
    for (const QString &chave : ContaCobranca::Chaves()) {
        EXPECT_NO_THROW(principal.valor(chave)) << chave.toStdString();
        EXPECT_NO_THROW(outra.valor(chave)) << chave.toStdString();
    }
}

TEST_F(ContaCobrancaTest, SettingsAreReadByExplicitAccountWithTypedAnswers)
{
    // With the further accounts gone, the main account must still be readable; the rows needed by
    // the cases are inserted afterwards.
    m.executar(QStringLiteral("delete from CONFIGURACOES_COBRANCA"));
    const QSqlDatabase db = m.db();
    // Each call reads from the database again, which the last check of this test relies on.
    const auto ler = [&db](int conta, const char *chave) { return ContaCobranca::LerConfiguracao(db, conta, QString::fromLatin1(chave)); };
    EXPECT_EQ(ler(0, "COBRANCANUMREG"), QVariant(qint64(5))) << "main account with no further rows";

    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_PERFILCONVENIO, "
                              "CC_COBRANCAMENSAGEM) values (2, '341 - Itau', 4242, '  texto  ')"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_JUROSMORA) "
                              "values (3, '237 - Bradesco', 0.0330)"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCAPREFIXONOSSONUMERO, "
                              "CC_COBRANCAAGENCIACOBRADORA) values (4, '999 - CECRED (Banco do Brasil)', '0012', '12345-6')"));
    m.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCAPREFIXONOSSONUMERO = '0034', CF_COBRANCAAGENCIACOBRADORA = '54321-0'"));
    // Texts keep their spaces and leading zeros, and empty columns give an empty value of the
    // key's own type. Account 3 has no agency and must answer with an empty text, not with the
    // main account's 54321-0. Currency counts in ten-thousandths, so 0.0330 is 330 units.
    const struct
    {
        int conta;
        const char *chave;
        QVariant valor;
    } casos[] = {
        {3, "COBRANCACODIGOBANCO", QStringLiteral("237 - Bradesco")},
        {2, "COBRANCACODIGOBANCO", QStringLiteral("341 - Itau")},
        {2, "COBRANCAMENSAGEM", QStringLiteral("  texto  ")},
        {3, "COBRANCAAILOSCEB", QString()},
        {3, "COBRANCAPROTESTODIAS", qint64(0)},
        {2, "COBRANCATAXA", QVariant::fromValue(Currency())},
        {3, "JUROSMORA", QVariant::fromValue(Currency::fromUnits(330))},
        {2, "PERFILCONVENIO", qint64(4242)},
        {3, "PERFILCONVENIO", qint64(0)},
        {4, "COBRANCAPREFIXONOSSONUMERO", QStringLiteral("0012")},
        {4, "COBRANCAAGENCIACOBRADORA", QStringLiteral("12345-6")},
        {0, "COBRANCAPREFIXONOSSONUMERO", QStringLiteral("0034")},
        {0, "COBRANCAAGENCIACOBRADORA", QStringLiteral("54321-0")},
        {3, "COBRANCAAGENCIACOBRADORA", QString()},
    };
    for (const auto &c : casos) {
        const QVariant v = ler(c.conta, c.chave);
        // The type is compared on its own because QVariant treats equal numbers of different types
        // as equal, so a plain int 0 would pass for a qint64 0.
        EXPECT_EQ(v.metaType(), c.valor.metaType()) << c.chave;
        EXPECT_EQ(v, c.valor) << c.conta << " " << c.chave;
    }
    EXPECT_EQ(ConfiguracaoConta::Ler(db, 3).decimal(QStringLiteral("JUROSMORA")), Currency::fromUnits(330));

    // Only the exact listed keys are accepted: CODIGO is refused although CC_CODIGO is a column,
    // and so is a key in lower case.
    for (const char *chave : {"CODIGO", "GERARCOBRANCA", "COBRANCANUMREG FROM CONFIGURACOES --", "cobrancanumreg", ""})
        EXPECT_THROW(ler(2, chave), std::invalid_argument) << chave;
    // The typed readers refuse a key of another type instead of converting the text.
    EXPECT_THROW(ConfiguracaoConta::Ler(db, 2).inteiro(QStringLiteral("COBRANCACODIGOBANCO")), std::invalid_argument);
    EXPECT_THROW(ler(9, "COBRANCANUMREG"), std::runtime_error) << "unknown account";

    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_COBRANCACODIGOBANCO = '001 - Banco do Brasil' where CC_CODIGO = 3"));
    EXPECT_EQ(ler(3, "COBRANCACODIGOBANCO"), QVariant(QStringLiteral("001 - Banco do Brasil"))) << "a value written between two reads";
}

// Sets a counter to a given value, takes a number and checks both what was returned and what was
// left in the table.
TEST_F(ContaCobrancaTest, CountersGiveTheStoredNumberAndLeaveTheNext)
{
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCANUMREG) "
                              "values (4, '085 - AILOS', 2500416)"));
    const QSqlDatabase db = m.db();
    const struct
    {
        int conta;
        const char *chave;
        // Goes into the update as SQL text, which is why it can also be null.
        const char *antes;
        // The registration counter never hands out 0: stored 0 or null gives 1 and leaves 2. The
        // file counter does, giving 0 and leaving 1.
        qint64 numero;
        // In account 4 the next number keeps only its last six digits: 2500416 leaves 500417, and
        // 999999 leaves 0, from which the following call gives 1.
        qint64 depois;
    } casos[] = {
        {2, "COBRANCANUMREG", "0", 1, 2},     {2, "COBRANCANUMREG", "null", 1, 2},  {2, "COBRANCANUMREG", "41", 41, 42},
        {2, "COBRANCANUMARQ", "0", 0, 1},     {2, "COBRANCANUMARQ", "41", 41, 42},  {4, "COBRANCANUMREG", "2500416", 2500416, 500417},
        {4, "COBRANCANUMREG", "999999", 999999, 0}, {4, "COBRANCANUMREG", "0", 1, 2},
    };
    for (const auto &c : casos) {
        const QString coluna = QStringLiteral("CC_") + QString::fromLatin1(c.chave);
        // The first arg call fills %1 and %2 together, the second fills %3 with the account.
        m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set %1 = %2 where CC_CODIGO = %3").arg(coluna, QString::fromLatin1(c.antes)).arg(c.conta));
        EXPECT_EQ(ContaCobranca::TomarContadorCobranca(db, c.conta, QString::fromLatin1(c.chave)), c.numero) << c.chave << " " << c.antes;
        EXPECT_EQ(m.ler(QStringLiteral("select %1 from CONFIGURACOES_COBRANCA where CC_CODIGO = %2").arg(coluna).arg(c.conta)).toLongLong(),
                  c.depois)
            << c.chave << " " << c.antes;
    }
    EXPECT_THROW(ContaCobranca::TomarContadorCobranca(db, 9, QStringLiteral("COBRANCANUMREG")), std::runtime_error);
}

// Counters have to behave as part of the save that uses them, so that a save given up leaves no
// gap in the numbers.
TEST_F(ContaCobrancaTest, ANumberTakenInARolledBackSaveOrGivenBackIsTheNextOneAgain)
{
    const QSqlDatabase db = m.db();
    {
        // Leaving the block without a commit rolls the transaction back, and the counter returns
        // from 21 to 20.
        Transacao t(db);
        EXPECT_EQ(ContaCobranca::TomarContadorCobranca(db, 2, QStringLiteral("COBRANCANUMREG")), 20);
    }
    EXPECT_EQ(ContaCobranca::TomarContadorCobranca(db, 2, QStringLiteral("COBRANCANUMREG")), 20);
    // The counter stands at 21, just after the number handed back, so it can step back to 20.
    EXPECT_TRUE(ContaCobranca::DevolverContadorCobranca(db, 2, QStringLiteral("COBRANCANUMREG"), 20));
    EXPECT_EQ(ContaCobranca::TomarContadorCobranca(db, 2, QStringLiteral("COBRANCANUMREG")), 20);
    EXPECT_EQ(ContaCobranca::TomarContadorCobranca(db, 2, QStringLiteral("COBRANCANUMREG")), 21);
    // By now 20 and 21 have been taken and the counter is 22. Setting it back to 20 would hand out
    // 21 twice, so the call must refuse and leave it alone.
    EXPECT_FALSE(ContaCobranca::DevolverContadorCobranca(db, 2, QStringLiteral("COBRANCANUMREG"), 20)) << "the counter moved on";
    EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 2")).toInt(), 22);
}

// Another workstation takes a number in its own save while ours waits: ours
// is never handed the same one.
TEST_F(ContaCobrancaTest, ASecondWorkstationNeverGetsTheSameNumber)
{
    DadosConexao dados;
    // The second connection opens the same database file, so both compete for the same counter
    // row.
    dados.banco = m.inst.caminhoBanco();
    // Written by the other thread and read here only after join, which makes the plain variable
    // enough.
    qint64 daOutra = 0;
    std::promise<void> tomou;
    std::thread outra([&] {
        {
            // Opened inside the thread because Qt allows a connection to be used only from the
            // thread that created it. The block ends before the connection is closed below, so
            // neither the handle nor the transaction outlives it.
            QSqlDatabase conexao = Conexao::Abrir(QStringLiteral("outra_estacao"), dados);
            Transacao t(conexao);
            daOutra = ContaCobranca::TomarContadorCobranca(conexao, 2, QStringLiteral("COBRANCANUMREG"));
            // Signals after the number is taken but before the commit, so our own call starts
            // while the other transaction is still open.
            tomou.set_value();
            // Holds the transaction open long enough for our call to run into it.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            t.commit();
        }
        Conexao::Fechar(QStringLiteral("outra_estacao"));
    });
    tomou.get_future().wait();
    const qint64 nosso = ContaCobranca::TomarContadorCobranca(m.db(), 2, QStringLiteral("COBRANCANUMREG"));
    outra.join();
    EXPECT_NE(nosso, daOutra);
    // Taken through min and max, so the check does not depend on which side got which number:
    // between them they must hold 20 and 21, leaving 22 stored.
    EXPECT_EQ(std::min(nosso, daOutra), 20);
    EXPECT_EQ(std::max(nosso, daOutra), 21);
    EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCANUMREG from CONFIGURACOES_COBRANCA where CC_CODIGO = 2")).toInt(), 22);
}

} // namespace contacobranca_teste
