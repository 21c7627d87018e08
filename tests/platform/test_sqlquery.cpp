#include "InstalacaoTeste.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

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
