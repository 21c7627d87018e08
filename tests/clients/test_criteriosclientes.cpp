// The special client filter's criteria: the condition and words they make,
// run against the client list query on a real database.
#include "DataModuloTeste.h"
#include "clients/CriteriosClientes.h"
#include "common/forms/CadastroPai.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

namespace criteriosclientes_teste {

using C = CriteriosClientes;

// `sql` and `descricao` are compared character by character, so the trailing blank after the
// billing group is part of what is expected.
struct Caso
{
    const char *nome;
    std::function<void(C &)> preencher;
    const char *sql;
    const char *descricao;
};

} // namespace criteriosclientes_teste
using namespace criteriosclientes_teste;

TEST(CriteriosClientes, CondicaoEDescricaoDeCadaCriterio)
{
    // The three flags of `cobrancas` stand in the order Carteira, Bancária, Jurídica, giving the
    // codes C, B and J. Parts are joined with AND. The billing alternatives need their
    // parentheses, since AND binds tighter than OR in SQL.
    const Caso casos[] = {
        {"só Carteira", [](C &c) { c.cobrancas = {true, false, false}; }, "(CL_TIPOPGTO = 'C' ) ", "Tipo Cobrança Carteira"},
        {"Locatário de 10 a 20",
         [](C &c) {
             c.papel = C::Locatario;
             c.codigoDe = QStringLiteral("10");
             // The leading blank must be dropped: " 20" gives `CL_CODIGO <= 20`. Both ends of the
             // range are included.
             c.codigoAte = QStringLiteral(" 20");
         },
         "CL_LOCATARIO = 'S' AND (CL_CODIGO >= 10 AND CL_CODIGO <= 20)",
         "Cliente Locatário e Código Cliente maior que 10 e Código Cliente menor que 20"},
        {"Comprador, duas cobranças depois de outra condição",
         [](C &c) {
             c.papel = C::Comprador;
             c.cobrancas = {false, true, true};
         },
         "CL_COMPRADOR = 'S' AND (CL_TIPOPGTO = 'B' OR CL_TIPOPGTO = 'J' ) ",
         "Cliente Comprador e Tipo Cobrança Bancária ou Tipo Cobrança Jurídica"},
        {"datas e grupo",
         [](C &c) {
             c.dataDe = QStringLiteral("01/02/2024");
             // A two-digit year is accepted and completed, and the blanks at the end go: the
             // condition gets '31-Mar-2024'. The words keep the year as typed, 31/03/24.
             c.dataAte = QStringLiteral("31/03/24  ");
             c.grupo = QStringLiteral("7");
         },
         "CL_DATACADASTRO >= '01-Feb-2024' and CL_DATACADASTRO <= '31-Mar-2024' AND CG_GRUPO = 7",
         "Data Cadastro maior que 01/02/2024 e Data Cadastro menor que 31/03/24 e Grupo igual a 7"},
        {"uma data vazia não conta",
         [](C &c) {
             c.papel = C::Fiador;
             c.dataDe = QStringLiteral("01/02/2024");
             // Slashes and blanks alone count as empty. One empty end drops the whole date
             // criterion, so the valid start date leaves no trace in the condition or in the
             // words.
             c.dataAte = QStringLiteral("  /  /    ");
         },
         "CL_FIADOR = 'S'", "Cliente Fiador"},
        {"nenhuma cobrança marcada não conta", [](C &c) {
             c.papel = C::Proprietario;
             c.cobrancas = {false, false, false};
         },
         "CL_PROPIETARIO = 'S'", "Cliente Proprietário"},
    };
    for (const Caso &caso : casos) {
        C c;
        caso.preencher(c);
        const ResultadoFiltro r = c.Montar();
        EXPECT_EQ(r.estado, ResultadoFiltro::Montado) << caso.nome;
        EXPECT_EQ(r.filtroSQL, QString::fromUtf8(caso.sql)) << caso.nome;
        EXPECT_EQ(r.descricao, QString::fromUtf8(caso.descricao)) << caso.nome;
    }
}

TEST(CriteriosClientes, NadaEscolhidoEValoresRecusados)
{
    // Nothing chosen has a state of its own, apart from a refused value, so a caller can tell the
    // two apart.
    EXPECT_EQ(C().Montar().estado, ResultadoFiltro::Vazio);

    const struct
    {
        std::function<void(C &)> preencher;
        const char *mensagem;
    } recusas[] = {
        {[](C &c) {
             // Both dates are filled, so the rule for an empty end does not apply and 31 February
             // has to be refused by name.
             c.dataDe = QStringLiteral("31/02/2024");
             c.dataAte = QStringLiteral("01/03/2024");
         },
         "Data inválida, proceda a correção.\r\nData Cadastro: 31/02/2024"},
        {[](C &c) {
             c.codigoDe = QStringLiteral("1");
             // Codes enter the condition without quotes, so a text that is not a number would
             // become part of the SQL. The message repeats the offending value.
             c.codigoAte = QStringLiteral("2 OR 1=1");
         },
         "Código inválido, proceda a correção.\r\nClientes: 2 OR 1=1"},
        {[](C &c) { c.grupo = QStringLiteral("1)"); }, "Código inválido, proceda a correção.\r\nGrupo: 1)"},
    };
    for (const auto &r : recusas) {
        C c;
        // A valid role comes first, so there is already a piece of condition that must not be
        // returned when a later value is refused.
        c.papel = C::Locatario;
        r.preencher(c);
        const ResultadoFiltro resultado = c.Montar();
        EXPECT_EQ(resultado.estado, ResultadoFiltro::Invalido);
        EXPECT_EQ(resultado.mensagem, QString::fromUtf8(r.mensagem));
        EXPECT_TRUE(resultado.filtroSQL.isEmpty()) << "no partial condition";
    }
}

// The condition runs on the client list, joined with its groups.
TEST(CriteriosClientes, CondicaoRodaNaListaDeClientes)
{
    DataModuloTeste m;
    // Only ANA meets all the criteria used below. BIA has billing C and no group, and CAIO is in
    // the group with the right billing but is not a tenant.
    for (const char *sql : {
             "insert into GRUPCLI (GC_CODIGO, GC_DESCRICAO) values (7, 'VIP')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_TIPOPGTO, CL_DATACADASTRO, CL_EXCLUIDO) "
             "values (1, 'ANA', 'S', 'B', '2024-02-10', 'N')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_TIPOPGTO, CL_DATACADASTRO, CL_EXCLUIDO) "
             "values (2, 'BIA', 'S', 'C', '2024-02-11', 'N')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_TIPOPGTO, CL_DATACADASTRO, CL_EXCLUIDO) "
             "values (3, 'CAIO', 'N', 'B', '2024-02-12', 'N')",
             "insert into CLIENTESGRUPOS (CG_CLIENTE, CG_GRUPO) values (1, 7)",
             "insert into CLIENTESGRUPOS (CG_CLIENTE, CG_GRUPO) values (3, 7)",
         })
        m.executar(QString::fromLatin1(sql));
    EXPECT_EQ(C::DescricaoGrupo(m.db(), QStringLiteral("7")), QStringLiteral("VIP"));
    EXPECT_TRUE(C::DescricaoGrupo(m.db(), QStringLiteral("8")).isEmpty());

    C c;
    c.papel = C::Locatario;
    c.dataDe = QStringLiteral("01/02/2024");
    c.dataAte = QStringLiteral("29/02/2024");
    c.grupo = QStringLiteral("7");
    c.cobrancas = {false, true, false};
    // The group column comes from the join, so the condition cannot run without it. A client in
    // several groups would come out once per group, which DISTINCT prevents.
    const QString lista = QStringLiteral("select DISTINCT(CL.CL_CODIGO) AS COD from CLIENTES CL "
                                         "left outer join CLIENTESGRUPOS CG on CG.CG_CLIENTE = CL.CL_CODIGO "
                                         "where CL.CL_EXCLUIDO <> 'S'");
    SqlQuery q(m.db());
    // The list already has a WHERE, so `ComCondicao` has to add the condition to it and keep the
    // test for deleted clients.
    q.setSql(ControleCadastro::ComCondicao(lista, c.Montar().filtroSQL));
    q.open();
    QList<int> codigos;
    for (; !q.eof(); q.next())
        codigos << q.value(0).toInt();
    EXPECT_EQ(codigos, QList<int>{1});
}
