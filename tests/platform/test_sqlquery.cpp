#include "InstalacaoTeste.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

#include <functional>

TEST(SqlQuery, CharIsTrimmedNumericIsExactAndValuesAreBound)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table x (flag char(1), nome varchar(30), valor numeric(18,2), dia date)");
    SqlQuery ins(db);
    ins.setSql("insert into x (flag, nome, valor, dia) values (:FLAG, :NOME, :VALOR, :DIA)");
    ins.setParam("FLAG", "S");
    ins.setParam(":NOME", QString::fromUtf8("D'Ávila ; drop table x"));
    ins.setParam("VALOR", QVariant::fromValue(*Currency::parseBr("98.765.432.109,99")));
    ins.setParam("DIA", QDate(2024, 2, 29));
    ins.execSql();

    SqlQuery q(db);
    q.setSql("select * from x where nome = :NOME");
    q.setParam("NOME", QString::fromUtf8("D'Ávila ; drop table x"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString("FLAG"), "S") << "CHAR(1) comes back without its padding";
    EXPECT_EQ(q.asString("nome"), QString::fromUtf8("D'Ávila ; drop table x"));
    EXPECT_EQ(q.asCurrency("VALOR").toSql(), "98765432109.99");
    EXPECT_EQ(q.asDate("DIA"), QDate(2024, 2, 29));
    q.next();
    EXPECT_TRUE(q.eof());
}

// Values the driver hands over through a double come back at the column's scale.
TEST(SqlQuery, RoundAndLongNumericValuesReadExactly)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table x (valor numeric(15,2), taxa numeric(18,4))");
    SqlQuery::executarDireto(db, "insert into x values (300000, 12.5)");
    SqlQuery::executarDireto(db, "insert into x values (1234567.89, 0.0001)");
    SqlQuery::executarDireto(db, "insert into x values (-300000.9, 100000)");
    SqlQuery::executarDireto(db, "insert into x values (null, null)");
    SqlQuery q(db);
    q.setSql("select valor, taxa from x");
    q.open();
    QStringList lidos;
    for (; !q.eof(); q.next())
        lidos << (q.value("valor").isNull() ? QStringLiteral("null") : q.asCurrency("valor").toSql()) + u'/'
                     + (q.value("taxa").isNull() ? QStringLiteral("null") : q.asCurrency("taxa").toSql(4));
    EXPECT_EQ(lidos.join(u' '), "300000.00/12.5000 1234567.89/0.0001 -300000.90/100000.0000 null/null");
}

TEST(SqlQuery, RefusalsCarryTheEngineCode)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table k (id integer not null primary key)");
    SqlQuery::executarDireto(db, "insert into k values (1)");
    try {
        SqlQuery::executarDireto(db, "insert into k values (1)");
        FAIL() << "duplicate accepted";
    } catch (const ErroBanco &e) {
        EXPECT_EQ(e.codigo(), -803);
        EXPECT_EQ(e.sql(), "insert into k values (1)");
    }
    {
        Transacao t(db);
        SqlQuery::executarDireto(db, "insert into k values (2)");
    }  // not committed: rolled back
    SqlQuery q(db);
    q.setSql("select count(*) from k");
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST(SqlQuery, RowTheEngineCannotFetchIsAnErrorNotTheEnd)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table n (id integer, nome varchar(20))");
    SqlQuery::executarDireto(db, "insert into n values (1, 'Ana')");
    SqlQuery::executarDireto(db, QString::fromUtf8("insert into n values (2, '€uro')"));
    SqlQuery q(db);
    // ISO8859_1 has no euro sign: the second row cannot be fetched.
    q.setSql("select cast(nome as varchar(20) character set ISO8859_1) from n order by id");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_THROW(q.next(), ErroBanco);
    q.setSql("select count(*) from n where cast(nome as varchar(20) character set ISO8859_1) like '%a%'");
    EXPECT_THROW(q.open(), ErroBanco);
}

// Outside a transaction the driver reads in a snapshot transaction of its
// own; one left open keeps the engine from collecting old record versions.
TEST(SqlQuery, FinishedStatementEndsTheDriversOwnTransaction)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table r (id integer)");
    SqlQuery::executarDireto(db, "insert into r values (1)");
    SqlQuery::executarDireto(db, "insert into r values (2)");
    const auto outrasTransacoes = [&db] {
        SqlQuery m(db);
        m.setSql("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                 "and MON$TRANSACTION_ID <> CURRENT_TRANSACTION");
        m.open();
        return m.value(0).toInt();
    };
    struct Caso
    {
        const char *nome;
        std::function<void(SqlQuery &)> usar;
        int abertas;
    };
    const Caso casos[] = {
        {"rows read to the end", [](SqlQuery &q) { q.open(); q.next(); q.next(); }, 0},
        {"closed with a row left", [](SqlQuery &q) { q.open(); q.close(); }, 0},
        {"a select run for its effect", [](SqlQuery &q) { q.execSql(); }, 0},
        {"a cursor still on a row", [](SqlQuery &q) { q.open(); }, 1},
    };
    for (const Caso &c : casos) {
        SqlQuery q(db);
        q.setSql("select id from r order by id");
        c.usar(q);
        EXPECT_EQ(outrasTransacoes(), c.abertas) << c.nome;
    }
}
