// Collection accounts of contracts: one loader, settings reads and counters.
#include "DataModuloTeste.h"
#include "common/data/ContaCobranca.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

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

    DataModuloTeste m;
    ContaCobranca conta{[this] { return m.db(); }};
};

TEST_F(ContaCobrancaTest, TwoContractsOfOneAccountLoadItOnceAndReadItsOwnColumns)
{
    EXPECT_TRUE(conta.CarregarConfiguracaoCobranca(QStringLiteral("2")));
    EXPECT_FALSE(conta.CarregarConfiguracaoCobranca(QStringLiteral("3"))) << "same further account: kept";
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("341"));
    // Read afresh: another workstation's advance is seen.
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_COBRANCANUMREG = 21 where CC_CODIGO = 2"));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCANUMREG")).toInt(), 21);
    // Empty columns: a number reads 0, a text reads empty.
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCAPROTESTODIAS")), QVariant(0));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACARTEIRA")), QVariant(QString()));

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
    EXPECT_TRUE(conta.CarregarConfiguracaoCobranca(QStringLiteral("3")));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("341"));
    EXPECT_TRUE(conta.CarregarConta(ContaCobranca::Principal));
    EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("001"));
}

TEST_F(ContaCobrancaTest, AContractWithoutItsAccountOrAnUnknownCodeIsRefusedAndLoadsNothing)
{
    conta.CarregarConfiguracaoCobranca(QStringLiteral("2"));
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
            ADD_FAILURE() << "accepted: " << caso.mensagem;
        } catch (const std::runtime_error &erro) {
            EXPECT_EQ(QString::fromUtf8(erro.what()), QString::fromUtf8(caso.mensagem));
        }
        EXPECT_EQ(conta.Conta(), 2);
        EXPECT_EQ(conta.ValorConfiguracaoCobranca(QStringLiteral("COBRANCACODIGOBANCO")).toString(), QStringLiteral("341"));
    }
}

TEST_F(ContaCobrancaTest, CountersAreWrittenAndAdvancedOnlyInTheirOwnAccount)
{
    conta.GravarConfiguracaoCobranca(QStringLiteral("3"), QStringLiteral("COBRANCANUMREG"), QStringLiteral("40"));
    EXPECT_EQ(contadores(), QStringLiteral("5/7 40/1 30/1")) << "contract of further account 2";
    conta.GravarConfiguracaoCobranca(QString(), QStringLiteral("COBRANCANUMREG"), QStringLiteral("555"));
    EXPECT_EQ(contadores(), QStringLiteral("5/7 40/1 555/1")) << "title 555 of account 3";
    conta.GravarConfiguracaoCobranca(QString(), QStringLiteral("COBRANCANUMARQ"), QStringLiteral("777"));
    EXPECT_EQ(contadores(), QStringLiteral("5/777 40/1 555/1")) << "title 777 of the main account";

    EXPECT_EQ(conta.AvancarContadorCobranca(2, QStringLiteral("COBRANCANUMARQ")), 2);
    EXPECT_EQ(conta.AvancarContadorCobranca(ContaCobranca::Principal, QStringLiteral("COBRANCANUMREG")), 6);
    EXPECT_EQ(contadores(), QStringLiteral("6/777 40/2 555/1"));

    EXPECT_THROW(conta.GravarConfiguracaoCobranca(QStringLiteral("1"), QStringLiteral("COBRANCACODIGOBANCO"), QStringLiteral("1")),
                 std::invalid_argument);
    EXPECT_THROW(conta.AvancarContadorCobranca(2, QStringLiteral("COBRANCANUMREG = 0 --")), std::invalid_argument);
    EXPECT_THROW(conta.GravarConfiguracaoCobranca(QString(), QStringLiteral("COBRANCANUMREG"), QStringLiteral("999")),
                 std::runtime_error);
    EXPECT_THROW(conta.GravarConfiguracaoCobranca(QStringLiteral("1"), QStringLiteral("COBRANCANUMREG"), QStringLiteral("1; drop")),
                 std::runtime_error);
    EXPECT_EQ(contadores(), QStringLiteral("6/777 40/2 555/1"));
}

} // namespace
