// Owners' shares of properties and contracts, and programmed entries passed on.
#include "DataModuloTeste.h"
#include "common/data/Participacoes.h"

#include <gtest/gtest.h>

namespace participacoes_teste {

// Each test runs on a new fixture and so on its own insertion of these rows. Co-owners of property
// 10 hold 30 and 20, which leaves 50 to its main owner, client 1. Property 11 has no co-owner, so
// client 1 holds the whole of it.
class ParticipacoesTest : public ::testing::Test
{
protected:
    // The member m is constructed before this body runs, although it is declared below, so the
    // statements already have a database to run on.
    ParticipacoesTest()
    {
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'SOCIO A')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'SOCIO B')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (4, 'OUTRO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (10, 1)",
                 "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (11, 1)",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (10, 2, 30)",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (10, 3, 20)",
                 // 20 runs on property 10; 21 ended with the shares of its time.
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (20, 10)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_DATAFIMLOCACAO) values (21, 10, '2024-03-31')",
                 "insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) values (21, 2, 12.5)",
                 "insert into RECIBPRO (RP_CODIGO) values (1)",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LANCPRG, DRP_MESREF, DRP_PROPRIETARIO, DRP_IMOVEL, DRP_LOCACAO) "
                 "values (1, 1, 7, '03/24', 1, 10, 20)",
             })
            m.executar(QString::fromLatin1(sql));
    }

    DataModuloTeste m;
};

TEST_F(ParticipacoesTest, TheMainOwnerHasWhatTheCoOwnersLeave)
{
    // The main owner's share has no row of its own: it is 100 less the co-owners' rows, so 100 -
    // 30 - 20 = 50 on property 10 and 100 - 12.5 = 87.5 on contract 21. A client with no part gets
    // 0, and so does an empty or blank code, without an error.
    const struct
    {
        bool locacao;
        const char *codigo;
        const char *cliente;
        const char *percentual;
    } casos[] = {
        {false, "10", "1", "50"}, {false, "10", "2", "30"},   {false, "10", "4", "0"}, {false, "11", "1", "100"},
        {false, "", "1", "0"},    {false, "10", "", "0"},
        // A running contract takes the property's shares, an ended one its own.
        {true, "20", "1", "50"},  {true, "20", "3", "20"},    {true, "21", "1", "87.5"}, {true, "21", "2", "12.5"},
        {true, "21", "3", "0"},   {true, " ", "1", "0"},
    };
    for (const auto &c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        const QString cliente = QString::fromLatin1(c.cliente);
        const Currency percentual = c.locacao ? PercentualParticipacaoLocacao(m.db(), codigo, cliente)
                                              : PercentualParticipacaoImovel(m.db(), codigo, cliente);
        // The expected text uses the decimal point of SQL and must parse, since the result is
        // dereferenced unchecked.
        EXPECT_EQ(percentual, *Currency::parseSql(QString::fromLatin1(c.percentual)))
            << (c.locacao ? "contract " : "property ") << c.codigo << " client " << c.cliente;
    }
}

TEST_F(ParticipacoesTest, AProgrammedEntryIsPassedOnOnlyForItsMonthOwnerAndCode)
{
    // The one receipt item stored has entry 7, month 03/24, owner 1, property 10 and contract 20.
    // The type chooses the column the code is compared with: "I" the property, "L" the contract.
    // So 20 matches under "L" but not under "I". The other false cases each change one value of a
    // matching row; the month holding quotes must be compared as plain text and match nothing.
    const struct
    {
        const char *tipo, *codigo, *lancPrg, *mesRef, *proprietario;
        bool repassado;
    } casos[] = {
        {"I", "10", "7", "03/24", "1", true},   {"L", "20", "7", "03/24", "1", true},
        {"I", "20", "7", "03/24", "1", false},  {"L", "10", "7", "03/24", "1", false},
        {"I", "10", "7", "04/24", "1", false},  {"I", "10", "7", "03/24", "2", false},
        {"I", "10", "8", "03/24", "1", false},  {"X", "10", "7", "03/24", "1", false},
        {"I", "10", "7", "", "1", false},       {"I", "10", "7", "03/24' or '1'='1", "1", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LancPrgRepassado(m.db(), QString::fromLatin1(c.tipo), QString::fromLatin1(c.codigo), QString::fromLatin1(c.lancPrg),
                                   QString::fromLatin1(c.mesRef), QString::fromLatin1(c.proprietario)),
                  c.repassado)
            << c.tipo << ' ' << c.codigo << ' ' << c.lancPrg << ' ' << c.mesRef << ' ' << c.proprietario;
}

} // namespace participacoes_teste
