// A client's contact data copied to the prospect record of the same person, and back.
#include "DataModuloTeste.h"
#include "common/data/ClienteInteressado.h"

#include <gtest/gtest.h>

namespace clienteinteressado_teste {

// Fixture in which the two records of a person can be linked from either side: the client names a
// prospect in CL_INTERESSADOCODIGO, or the prospect names a client in IN_CLIENTE, each with its
// own S mark.
class ClienteInteressadoTest : public ::testing::Test
{
protected:
    ClienteInteressadoTest()
    {
        for (const char *sql : {
                 // Client 1 names prospect 10; prospect 11 points back at client 1; 12 is unrelated.
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_ENDERECORES, CL_NASCIMENTO, CL_RG, CL_EMAIL, CL_FONERES, "
                 "CL_CELULAR, CL_INTERESSADOCADASTRADO, CL_INTERESSADOCODIGO) values (1, 'ANA D''ÁVILA', '', 'RUA NOVA, 5', "
                 "'1980-05-17', ' ', 'ana@x.com', '4133331111', '41999990000', 'S', 10)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_CPF, IN_RG, IN_ENDERECO, IN_CLIENTECADASTRADO, IN_CLIENTE) "
                 "values (10, 'ANA', '12345678901', 'RG10', 'RUA VELHA', 'N', null)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_CPF, IN_CLIENTECADASTRADO, IN_CLIENTE) "
                 "values (11, 'ANA V', '22222222222', 'S', 1)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_CPF) values (12, 'OUTRA', '33333333333')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF) values (2, 'BETO', '44444444444')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_INTERESSADOCADASTRADO, CL_INTERESSADOCODIGO) "
                 "values (3, 'CARLA', '55555555555', 'S', 12)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // Joins nine columns of a prospect with bars, so one comparison shows both what was copied and
    // what was left alone. In SQL a null operand makes the whole joined text null, hence the
    // coalesce around each column that may be empty. The name has none and must be filled.
    QString interessado(int codigo) const
    {
        return m.ler(QStringLiteral("select IN_NOME || '|' || coalesce(trim(IN_CPF), '') || '|' || coalesce(trim(IN_ENDERECO), '') || '|' || "
                                    "coalesce(cast(IN_NASCIMENTO as varchar(10)), '') || '|' || coalesce(trim(IN_RG), '') || '|' || "
                                    "coalesce(trim(IN_EMAIL), '') || '|' || coalesce(trim(IN_FONE), '') || '|' || coalesce(trim(IN_CELULAR), '') || '|' || "
                                    "coalesce(IN_CLIENTE, '') from INTERESSADOS where IN_CODIGO = %1")
                         .arg(codigo))
            .toString();
    }

    DataModuloTeste m;
};

// Client 1 reaches prospect 10 through its own link and prospect 11 through the prospect's link,
// and both must be updated by the one call.
TEST_F(ClienteInteressadoTest, AClientsFilledFieldsReachItsProspectRecordsAndBlankOnesLeaveThem)
{
    AtualizarInteressadoPeloCliente(m.db(), QStringLiteral("1"));
    // The client's CPF is empty and its RG a single space, so the prospect keeps 12345678901 and
    // RG10. The last field stays empty: copying the data does not fill in the prospect's own link.
    EXPECT_EQ(interessado(10), QStringLiteral("ANA D'ÁVILA|12345678901|RUA NOVA, 5|1980-05-17|RG10|ana@x.com|4133331111|41999990000|"));
    EXPECT_EQ(interessado(11), QStringLiteral("ANA D'ÁVILA|22222222222|RUA NOVA, 5|1980-05-17||ana@x.com|4133331111|41999990000|1"));
    // Prospect 12 is named by client 3, not by client 1, so this call must not touch it.
    EXPECT_EQ(interessado(12), QStringLiteral("OUTRA|33333333333|||||||"));

    // Client 2 names no prospect and none names it.
    AtualizarInteressadoPeloCliente(m.db(), QStringLiteral("2"));
    AtualizarInteressadoPeloCliente(m.db(), QString());
    EXPECT_EQ(interessado(12), QStringLiteral("OUTRA|33333333333|||||||")) << "no link, nothing copied";
}

TEST_F(ClienteInteressadoTest, AProspectsFilledFieldsReachTheClientsThatNameIt)
{
    // Prospect 12 holds no link of its own; client 3 is found only because it names 12. The CPF
    // 55555555555 must give way to the prospect's 33333333333.
    m.executar(QStringLiteral("update INTERESSADOS set IN_NOME = 'CARLA S', IN_EMAIL = 'carla@x.com' where IN_CODIGO = 12"));
    AtualizarClientePeloInteressado(m.db(), QStringLiteral("12"));
    EXPECT_EQ(m.ler(QStringLiteral("select CL_NOME || '|' || CL_CPF || '|' || CL_EMAIL from CLIENTES where CL_CODIGO = 3")).toString(),
              QStringLiteral("CARLA S|33333333333|carla@x.com"));
    // Prospect 11 names client 1 and is marked: client 1 takes its name and CPF.
    AtualizarClientePeloInteressado(m.db(), QStringLiteral("11"));
    // Prospect 11 has no address, so the client keeps RUA NOVA, 5. Client 1 itself names prospect
    // 10, yet takes the data of the prospect the call was made for.
    EXPECT_EQ(m.ler(QStringLiteral("select CL_NOME || '|' || CL_CPF || '|' || CL_ENDERECORES from CLIENTES where CL_CODIGO = 1")).toString(),
              QStringLiteral("ANA V|22222222222|RUA NOVA, 5"));
    // Guards against an update that reaches more clients than the linked ones.
    EXPECT_EQ(m.ler(QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = 2")).toString(), QStringLiteral("BETO"));
}

} // namespace clienteinteressado_teste
