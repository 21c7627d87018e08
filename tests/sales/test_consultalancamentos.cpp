// The sale ledger's lists and totals over one sale with every kind of row:
// the ledger screen's eight figures per broker choice and the registry tab's
// five per filter.
#include "DataModuloTeste.h"
#include "sales/ConsultaLancamentosVenda.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace consulta_lancamentos_teste {

// Each test gets its own instance of this fixture, whose constructor fills the database with the
// sale under test, three broker shares and twelve entries. A filter goes either to the list query,
// whose keys listar turns into one sorted string, or to a totals function, whose figures are
// compared as formatted text. The cases are tables, so a new combination is one more row. Lists
// and totals share the same entries: changing one value moves expected figures in several tests.
class ConsultaLancamentosTest : public ::testing::Test
{
protected:
    ConsultaLancamentosTest()
    {
        // The rows run from clients and brokers to property, sale and shares, each after the ones
        // it names. The third share ends in half a cent, so rounding shows: 250.125 alone comes
        // out as 250,13, and 600 + 400 + 250.125 as 1.250,13.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Comprador')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (4, 'Ana')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (5, 'Bruno')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (6, 'Carla')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (9, 'Rua Nove, 9', 1, 'V')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (1, 9, 2, 200000, 'N')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (2, 9, 2, 100000, 'S')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR, VP_TIPO) values (1, 1, 4, 600, 'C')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR, VP_TIPO) values (1, 2, 5, 400, 'C')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR, VP_TIPO) values (1, 3, 6, 250.125, 'C')",
             })
            m.executar(QString::fromUtf8(sql));
        // key, direction, type, kind, broker, value
        const char *const linhas[] = {
            "1, 'C', 'C', 'M', null, 1000",  // commission the agency received
            "2, 'C', 'C', 'M', 4, 200",      // received through a broker
            "3, 'D', 'C', 'M', 4, 150",      // paid to two brokers
            "4, 'D', 'C', 'M', 5, 100",
            "5, 'C', 'O', 'M', null, 50",
            "6, 'D', 'O', 'M', null, 30",
            "7, 'C', 'C', 'P', null, 500",   // forecasts
            "8, 'D', 'C', 'P', 4, 70",
            "9, 'C', 'O', 'P', null, 40",
            "10, 'C', null, null, null, 25", // no type, no kind: realised
            "11, 'C', 'I', 'M', null, 300",  // the agency's credit
            "12, 'D', 'O', 'P', null, 20",
        };
        // Each text supplies the first six columns in the order of the column list; sale 1 and the
        // date are added here.
        for (const char *l : linhas)
            m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_CORRETOR, "
                                      "VL_VALOR, VL_VENDA, VL_DATA) values (%1, 1, '2025-05-15')")
                           .arg(QString::fromLatin1(l)));
        // An entry of sale 2: key 13 in a list, or its 9 in a sum, would mean the sale is not
        // being filtered. It also provides the sale without forecasts that the figures test asks
        // about.
        m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_DEBCRED, VL_TIPO, VL_VALOR, VL_VENDA) values (13, 'C', 'C', 9, 2)"));
    }

    QString listar(const FiltroLancamentos &f) const
    {
        const ConsultaSql c = ConsultaLancamentos(1, f);
        SqlQuery q(m.db());
        q.setSql(c.sql);
        for (auto p = c.parametros.cbegin(); p != c.parametros.cend(); ++p)
            q.setParam(p.key(), p.value());
        q.open();
        QList<int> chaves;
        for (; !q.eof(); q.next())
            chaves << q.asInteger(QStringLiteral("VL_CODDIGO"));
        // Sorted here, so the tests compare which entries are listed and do not depend on the
        // query's order.
        std::sort(chaves.begin(), chaves.end());
        QStringList t;
        for (int c : chaves)
            t << QString::number(c);
        return t.join(u',');
    }

    DataModuloTeste m;
};


} // namespace consulta_lancamentos_teste

using namespace consulta_lancamentos_teste;

TEST_F(ConsultaLancamentosTest, TheLedgerScreenListsByKindTypeAndBroker)
{
    using T = TipoLancamentos;
    struct Caso
    {
        FiltroLancamentos filtro;
        const char *chaves;
    };
    // Asking for neither forecasts nor realised lists the same as asking for both. Entry 10,
    // without kind, counts as realised; without type, it is under neither single type on the
    // ledger screen. Entry 11, of type I, is listed with the others.
    const Caso casos[] = {
        {{T::Todos, true, true, {}, false}, "1,2,3,4,5,6,7,8,9,10,11,12"},
        {{T::Todos, false, false, {}, false}, "1,2,3,4,5,6,7,8,9,10,11,12"},
        {{T::Todos, true, false, {}, false}, "7,8,9,12"},
        {{T::Todos, false, true, {}, false}, "1,2,3,4,5,6,10,11"},
        {{T::Comissoes, true, true, {}, false}, "1,2,3,4,7,8"},
        {{T::Outras, true, true, {}, false}, "5,6,9,11,12"},
        {{T::Todos, true, true, 4, false}, "2,3,8"},
        // The registry's tab: a row without type under either type.
        {{T::Comissoes, true, true, {}, true}, "1,2,3,4,7,8,10"},
        {{T::Outras, true, true, {}, true}, "5,6,9,10,11,12"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(listar(c.filtro), QString::fromLatin1(c.chaves)) << int(c.filtro.tipo) << c.filtro.previsoes << c.filtro.realizados;
}

TEST_F(ConsultaLancamentosTest, TheLedgerScreenFiguresForEachBrokerChoice)
{
    struct Caso
    {
        // Empty means the whole sale. Received commission then counts entry 1 alone, as entry 2
        // came through a broker, and the balance is 1.000 - 250 = 750. With a broker the balance
        // is the share less what was paid: 600 - 150 = 450 for broker 4.
        std::optional<int> corretor;
        // other received, paid; forecasts other receive, pay; commission receive, pay;
        // commission received, paid; balance; total commission
        const char *figuras[10];
    };
    const Caso casos[] = {
        {{}, {"350,00", "30,00", "40,00", "20,00", "500,00", "0,00", "1.000,00", "250,00", "750,00", "1.250,13"}},
        {4, {"0,00", "0,00", "0,00", "0,00", "0,00", "70,00", "200,00", "150,00", "450,00", "600,00"}},
        {5, {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "100,00", "300,00", "400,00"}},
        {6, {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "250,13", "250,13"}},  // nothing paid: the share itself
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.corretor.value_or(0));
        const TotaisLancamentos t = CalcularTotais(m.db(), 1, c.corretor);
        // Paired with the expected texts by position, so both must keep the same order.
        const Currency obtidas[] = {t.outrasRecebido, t.outrasPago, t.previstoOutrasReceber, t.previstoOutrasPagar,
                                    t.previstoComissoesReceber, t.previstoComissoesPagar, t.comissoesRecebido, t.comissoesPago,
                                    t.saldo, t.totalComissao};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(obtidas[i].toBr(), QString::fromLatin1(c.figuras[i])) << "figure " << i;
        // True for brokers 5 and 6 too, though their forecast figures are zero: the flag follows
        // the sale, not the broker.
        EXPECT_TRUE(t.temPrevisoes);
    }
    EXPECT_FALSE(CalcularTotais(m.db(), 2, {}).temPrevisoes);
}

TEST_F(ConsultaLancamentosTest, TheRegistryTabFiguresForEachFilter)
{
    using T = TipoLancamentos;
    struct Caso
    {
        FiltroLancamentos filtro;
        const char *figuras[5];  // received, paid, balance, forecast receive, forecast pay
    };
    // Entry 2 stays out of the received sum here as well: 1.000 + 50 + 25 + 300 = 1.375. Entry 10
    // adds its 25 only under all types, so commissions and others together make 1.350. With
    // neither forecasts nor realised the figures are all zero, unlike the ledger's list, which
    // then shows everything.
    const Caso casos[] = {
        {{T::Todos, true, true, {}, true}, {"1.375,00", "280,00", "1.095,00", "540,00", "90,00"}},
        {{T::Comissoes, true, true, {}, true}, {"1.000,00", "250,00", "750,00", "500,00", "70,00"}},
        {{T::Outras, true, true, {}, true}, {"350,00", "30,00", "320,00", "40,00", "20,00"}},
        {{T::Todos, false, true, {}, true}, {"1.375,00", "280,00", "1.095,00", "0,00", "0,00"}},
        {{T::Todos, true, false, {}, true}, {"0,00", "0,00", "0,00", "540,00", "90,00"}},
        {{T::Todos, false, false, {}, true}, {"0,00", "0,00", "0,00", "0,00", "0,00"}},
    };
    for (const Caso &c : casos) {
        const TotaisMovimentacoes t = CalcularTotaisMovimentacoes(m.db(), 1, c.filtro);
        const Currency obtidas[] = {t.recebido, t.pago, t.saldo, t.previstoReceber, t.previstoPagar};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(obtidas[i].toBr(), QString::fromLatin1(c.figuras[i])) << int(c.filtro.tipo) << " figure " << i;
    }
}
