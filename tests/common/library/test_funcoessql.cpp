/*
 * Runs the SQL helpers and checks what is committed, returned or shown. FuncoesSqlBanco sets up a
 * test database and records dialogs; ExecutaSQL both prepares the tables and is itself under test.
 * The helpers differ in how they fail: ExecutaSQL shows a dialog, AbreQuery throws and
 * ConsultaCampo answers -1. Two tests take away the main database instead, to see how a missing
 * connection is reported.
 */
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "common/data/BancoPrincipal.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

TEST(FuncoesSql, ContemPalavraSQL)
{
    // The SQL is compared in upper case, so a lower-case search word finds nothing. The plain mode
    // wants white space before the word but ignores what follows, so WHEREVER matches and NOWHERE
    // doesn't. The pair mode wants two words with only white space between them; ORDER BY needs
    // it, and a single word such as WHERE is not found in it.
    const struct
    {
        QString palavra;
        QString sql;
        bool modoPar;
        bool contem;
    } casos[] = {
        {"WHERE", "SELECT * FROM CLIENTES", false, false},
        {"WHERE", "SELECT * FROM CLIENTES\nWHERE CL_CODIGO = 1", false, true},
        {"WHERE", "select * from clientes\r\n\twhere(cl_codigo = 1)", false, true},
        {"WHERE", "SELECT * FROM NOWHERE", false, false},
        {"WHERE", "SELECT * FROM WHEREVER", false, true},
        {"where", "SELECT * FROM T WHERE X = 1", false, false},
        {"WHERE", "", false, false},
        {"ORDER BY", "SELECT * FROM T ORDER BY X", false, false},
        {"ORDER BY", "SELECT * FROM T ORDER     BY X", true, true},
        {"ORDER BY", "select * from t order\r\n\tby x", true, true},
        {"ORDER BY", "SELECT X FROM T ORDER BY", true, true},
        {"ORDER BY", "SELECT * FROM T ORDERBY X", true, false},
        {"ORDER BY", "SELECT * FROM T ORDER X BY", true, false},
        {"WHERE", "SELECT * FROM T WHERE X = 1", true, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ContemPalavraSQL(c.palavra, c.sql, c.modoPar), c.contem)
            << c.palavra.toStdString() << " in " << c.sql.toStdString() << " pair " << c.modoPar;
}

namespace funcoessql_teste {

class FuncoesSqlBanco : public ::testing::Test
{
protected:
    // The committed rows of T, read on a connection of its own.
    QStringList nomesGravados()
    {
        const QString nome = QStringLiteral("funcoessql_leitura");
        QStringList nomes;
        {
            // The inner block ends before Fechar, so the query is gone when its connection is
            // closed by name.
            DadosConexao dados;
            dados.banco = inst.caminhoBanco();
            SqlQuery q(Conexao::Abrir(nome, dados));
            q.setSql("select nome from t order by id");
            q.open();
            for (; !q.eof(); q.next())
                nomes << q.asString("NOME");
        }
        Conexao::Fechar(nome);
        return nomes;
    }

    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};  // the tests create their own tables
    GravadorDialogos dialogos;
};

} // namespace funcoessql_teste
using namespace funcoessql_teste;

TEST_F(FuncoesSqlBanco, ExecutaSQLCommitsEachStatement)
{
    ExecutaSQL("create table t (id integer not null primary key, nome varchar(30))");
    ExecutaSQL("insert into t (id, nome) values (1, 'um')");
    ExecutaSQL("insert into t (id, nome) values (2, 'dois')");
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // The test issues no commit, so rows seen from the second connection prove that each call
    // commits by itself.
    EXPECT_EQ(nomesGravados(), QStringList({"um", "dois"}));
}

TEST_F(FuncoesSqlBanco, ExecutaSQLShowsAFailureAndLeavesNoTransactionOpen)
{
    ExecutaSQL("create table t (id integer not null primary key, nome varchar(30))");
    ExecutaSQL("insert into t (id, nome) values (1, 'um')");

    // Key 1 is already taken, so the statement is well formed and fails on the constraint when it
    // runs.
    const QString duplicado = QStringLiteral("insert into t (id, nome) values (1, 'de novo')");
    dialogos.responder(Dialogos::Ok);
    ExecutaSQL(duplicado);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    const QString prefixo = "Falha ao executar SQL:\n" + duplicado + "\nErro original:";
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(prefixo)) << dialogos.ultimo().texto.toStdString();
    EXPECT_TRUE(dialogos.ultimo().texto.contains("PRIMARY or UNIQUE KEY")) << "the engine's own message follows";

    // Drops the recorded dialog so that the next check sees only what the following statement
    // shows.
    dialogos.limpar();
    ExecutaSQL("insert into t (id, nome) values (2, 'dois')");
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "the next statement gets a transaction of its own";
    EXPECT_EQ(nomesGravados(), QStringList({"um", "dois"}));
}

TEST(FuncoesSql, ExecutaSQLWithoutAConnectionShowsTheFailure)
{
    // The empty name leaves the helpers without a main database; a plain TEST is used, so no
    // fixture sets one up.
    DefinirBancoPrincipal(QString());
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    ExecutaSQL("delete from t");
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith("Falha ao executar SQL:\ndelete from t\nErro original:"));
}

TEST_F(FuncoesSqlBanco, AbreQueryReplacesTextAndParametersAndPassesErrorsOn)
{
    ExecutaSQL("create table t (id integer not null primary key, nome varchar(30))");
    ExecutaSQL("insert into t (id, nome) values (1, 'um')");
    ExecutaSQL("insert into t (id, nome) values (2, 'dois')");

    SqlQuery q(inst.banco());
    // The query is first opened with a bound parameter that finds the other row, so dois can only
    // come from the new text. A failed open throws and leaves the query closed, not on its old
    // rows.
    q.setSql("select nome from t where id = :ID");
    q.setParam("ID", 1);
    q.open();
    AbreQuery(q, "select nome from t where id = 2");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString("NOME"), "dois");

    EXPECT_THROW(AbreQuery(q, "select nome from tabela_que_falta"), ErroBanco);
    EXPECT_FALSE(q.isOpen());
}

TEST_F(FuncoesSqlBanco, ConsultaCampoReadsOneValueOrMinusOne)
{
    ExecutaSQL("create table cidades (ci_codigo integer not null primary key, ci_nome varchar(40))");
    ExecutaSQL("create table clientes (cl_codigo integer not null primary key, cl_nome varchar(60), "
               "cl_tipo char(3), cl_cidade integer, cl_nascimento date)");
    ExecutaSQL("insert into cidades values (7, 'Curitiba')");
    ExecutaSQL("insert into clientes values (1, 'Ana Souza', 'F', 7, '15-Jun-1990')");
    ExecutaSQL("insert into clientes values (2, null, 'J', null, null)");
    // ExecutaSQL shows its failures and doesn't throw them, so an empty dialog list is the sign
    // that the setup worked.
    ASSERT_TRUE(dialogos.pedidos().isEmpty());

    // Empty text stands for a null value as well as for no row; -1 means the request itself
    // failed: an empty argument, an unknown table or a field absent from the selected columns. A
    // date comes back as dd/mm/yyyy, and the char(3) value F without its padding blanks. The
    // complement can hold a join, and may be empty.
    const struct
    {
        QString colunas, campo, condicao, tabela, complemento, esperado;
    } casos[] = {
        {"CL_NOME", "CL_NOME", "CL_CODIGO = 1", "CLIENTES", "", "Ana Souza"},
        {"cl_nome, cl_tipo", "CL_TIPO", "cl_codigo = 1", "clientes", "", "F"},
        {"*", "CL_NASCIMENTO", "CL_CODIGO = 1", "CLIENTES", "", "15/06/1990"},
        {"C.CL_NOME, CI.CI_NOME", "CI_NOME", "C.CL_CODIGO = 1", "CLIENTES C",
         "JOIN CIDADES CI ON CI.CI_CODIGO = C.CL_CIDADE", "Curitiba"},
        {"CL_NOME", "CL_NOME", "CL_CODIGO = 2", "CLIENTES", "", ""},
        {"CL_NOME", "CL_NOME", "CL_CODIGO = 99", "CLIENTES", "", ""},
        {"CL_NOME", "CL_TIPO", "CL_CODIGO = 1", "CLIENTES", "", "-1"},
        {"CL_NOME", "", "CL_CODIGO = 1", "CLIENTES", "", "-1"},
        {"", "CL_NOME", "CL_CODIGO = 1", "CLIENTES", "", "-1"},
        {"CL_NOME", "CL_NOME", "CL_CODIGO = 1", "", "", "-1"},
        {"CL_NOME", "CL_NOME", "CL_CODIGO = 1", "TABELA_QUE_FALTA", "", "-1"},
        {"CL_NOME", "CL_NOME", "", "CLIENTES", "", "-1"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ConsultaCampo(c.colunas, c.campo, c.condicao, c.tabela, c.complemento), c.esperado)
            << c.campo.toStdString() << " / " << c.condicao.toStdString() << " / " << c.tabela.toStdString();
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "failures are silent";
}

TEST(FuncoesSql, ConsultaCampoWithoutAConnectionGivesMinusOne)
{
    // A missing connection counts as a failed request, so the answer is -1 and no exception
    // reaches the caller.
    DefinirBancoPrincipal(QString());
    EXPECT_EQ(ConsultaCampo("CL_NOME", "CL_NOME", "CL_CODIGO = 1", "CLIENTES"), "-1");
}
