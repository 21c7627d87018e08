/*
 * Runs the query class against a real Firebird database and pins down how values, errors,
 * transactions and column descriptions come back. Each test builds its own installation and
 * creates its tables there, so none depends on another. Statements follow one path: setSql(), then
 * setParam(), then execSql() for an effect or open() for rows, which are walked with eof() and
 * next(); executarDireto() covers statements without parameters. Engine failures surface as
 * ErroBanco, and a live Transacao on the connection changes which code reads the rows.
 */
#include "InstalacaoTeste.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

#include <functional>

// Parameter names are accepted with or without the leading colon, and columns are found whatever
// the case of their name.
TEST(SqlQuery, CharIsTrimmedNumericIsExactAndValuesAreBound)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table x (flag char(1), nome varchar(30), valor numeric(18,2), dia date)");
    SqlQuery ins(db);
    ins.setSql("insert into x (flag, nome, valor, dia) values (:FLAG, :NOME, :VALOR, :DIA)");
    ins.setParam("FLAG", "S");
    // The quote and the semicolon would break or extend the statement if the value were pasted
    // into the SQL; bound, it is stored and found again as plain text.
    ins.setParam(":NOME", QString::fromUtf8("D'Ávila ; drop table x"));
    // The Brazilian form uses dots for thousands and a comma for decimals, so this amount must
    // read back as 98765432109.99.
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

// CHAR comes back padded to its length in bytes (four a character over the
// UTF8 connection): only the trailing blanks go, whether the driver reads it
// (outside a transaction) or our prepared statement does (inside one), and
// whatever the text's characters take in bytes.
TEST(SqlQuery, CharLosesOnlyTrailingBlanksOnBothPaths)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table c (id integer, texto char(8))");
    // The second value is 7 characters but 11 bytes in UTF-8, so a trim that mixed up the two
    // lengths would cut text or leave blanks. The third must keep its leading and inner blanks,
    // and the empty one, stored as eight blanks, must come back empty.
    const QStringList gravados{QStringLiteral("S"), QString::fromUtf8("Ávó ção"), QStringLiteral(" a b"), QStringLiteral("")};
    for (int i = 0; i < gravados.size(); ++i) {
        SqlQuery ins(db);
        ins.setSql("insert into c (id, texto) values (:ID, :TEXTO)");
        ins.setParam("ID", i);
        ins.setParam("TEXTO", gravados.at(i));
        ins.execSql();
    }
    const auto ler = [&db] {
        SqlQuery q(db);
        q.setSql("select texto from c order by id");
        q.open();
        QStringList lidos;
        for (; !q.eof(); q.next())
            lidos << q.value(0).toString();
        return lidos;
    };
    EXPECT_EQ(ler(), gravados) << "read by the driver";
    // From here to the end of the test the connection is inside a transaction, so the same lambda
    // now takes the prepared statement's path.
    Transacao t(db);
    EXPECT_EQ(ler(), gravados) << "read by the prepared statement";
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
    // Values whose doubles print with noise on either side of the scale.
    SqlQuery::executarDireto(db, "insert into x values (35.05, 0.29)");
    // As a double, 0.29 * 100 gives 28.999999999999996, so cutting at the scale instead of
    // rounding would turn -0.29 into -0.28.
    SqlQuery::executarDireto(db, "insert into x values (-0.29, -2604.72)");
    SqlQuery q(db);
    q.setSql("select valor, taxa from x");
    q.open();
    // toSql() prints two decimals and toSql(4) four, matching the scales of the two columns: the
    // first row becomes 300000.00/12.5000. Null is tested on the raw value so that it cannot pass
    // for zero.
    QStringList lidos;
    for (; !q.eof(); q.next())
        lidos << (q.value("valor").isNull() ? QStringLiteral("null") : q.asCurrency("valor").toSql()) + u'/'
                     + (q.value("taxa").isNull() ? QStringLiteral("null") : q.asCurrency("taxa").toSql(4));
    EXPECT_EQ(lidos.join(u' '), "300000.00/12.5000 1234567.89/0.0001 -300000.90/100000.0000 null/null 35.05/0.2900 -0.29/-2604.7200");
}

// The exception must carry both the engine's number and the statement that failed; -803 is
// Firebird's SQL code for a duplicate key.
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
    // Only the first insert counts: the duplicate was refused and the row with id 2 went away with
    // its transaction.
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// An error taken for the end of the rows would pass off a shortened result as complete, so next()
// has to throw instead of setting eof().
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
    // The count has to convert every row before it can return its single one, so here the same
    // failure shows up in open() and not in next(). The query object is reused after the first
    // exception.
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
    // Counts the connection's transactions other than the one this query itself runs in. `m` is
    // destroyed on return, which ends its own transaction and keeps it out of the next count.
    const auto outrasTransacoes = [&db] {
        SqlQuery m(db);
        m.setSql("select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                 "and MON$TRANSACTION_ID <> CURRENT_TRANSACTION");
        m.open();
        return m.value(0).toInt();
    };
    // `usar` brings a query to some state and `abertas` is the number of transactions that may
    // remain open in that state.
    struct Caso
    {
        const char *nome;
        std::function<void(SqlQuery &)> usar;
        int abertas;
    };
    // The table holds two rows, so open() stands on the first and the second next() reaches the
    // end. The last case expects 1 on purpose: it proves that the count does see an open
    // transaction, without which the zeros would mean nothing.
    const Caso casos[] = {
        {"rows read to the end", [](SqlQuery &q) { q.open(); q.next(); q.next(); }, 0},
        {"closed with a row left", [](SqlQuery &q) { q.open(); q.close(); }, 0},
        {"a select run for its effect", [](SqlQuery &q) { q.execSql(); }, 0},
        {"a cursor still on a row", [](SqlQuery &q) { q.open(); }, 1},
    };
    for (const Caso &c : casos) {
        // Declared inside the loop so that the count runs while the query is still alive, and its
        // destruction then clears the transaction left by the last case.
        SqlQuery q(db);
        q.setSql("select id from r order by id");
        c.usar(q);
        EXPECT_EQ(outrasTransacoes(), c.abertas) << c.nome;
    }
}

// The columns of a result as the data sets take them: type, size, the
// precision and scale of NUMERIC columns (from the catalogue, for a column of
// a table), the table, and a repeated name renamed.
TEST(SqlQuery, ColumnsAreDescribedByTypeSizeScaleAndTable)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table x (c char(3), v varchar(30), n15 numeric(15,2), n18 numeric(18,4), n6 numeric(18,6), "
                                 "i integer, b bigint, s smallint, d date, t time, ts timestamp, f double precision, "
                                 "memo blob sub_type text, bin blob sub_type binary)");
    // Most columns stay null, so their types can only come from the description of the result and
    // not from a value.
    SqlQuery::executarDireto(db, "insert into x (c, n15, i) values ('AB', 12.5, 7)");
    using ds::FieldType;
    struct Esperada
    {
        const char *nome;
        FieldType tipo;
        int tamanho, precisao, escala;
        const char *tabela;
    };
    // In the order of the select list: the 14 columns of the table, then the three added ones.
    // VALOR is N15 under an alias and keeps its precision of 15 and its table; DOBRO is computed,
    // so it has scale 2 but no table. The last column is C renamed to I, a name already taken, and
    // becomes I_1. Scales 2 and 4 give Currency, while 6 gives Decimal.
    const Esperada esperadas[] = {
        {"C", FieldType::String, 3, 0, 0, "X"},
        {"V", FieldType::String, 30, 0, 0, "X"},
        {"N15", FieldType::Currency, 0, 15, 2, "X"},
        {"N18", FieldType::Currency, 0, 18, 4, "X"},
        {"N6", FieldType::Decimal, 0, 18, 6, "X"},
        {"I", FieldType::Integer, 0, 0, 0, "X"},
        {"B", FieldType::LargeInt, 0, 0, 0, "X"},
        {"S", FieldType::Integer, 0, 0, 0, "X"},
        {"D", FieldType::Date, 0, 0, 0, "X"},
        {"T", FieldType::Time, 0, 0, 0, "X"},
        {"TS", FieldType::DateTime, 0, 0, 0, "X"},
        {"F", FieldType::Float, 0, 8, 0, "X"},
        {"MEMO", FieldType::Memo, 0, 0, 0, "X"},
        {"BIN", FieldType::Blob, 0, 0, 0, "X"},
        {"VALOR", FieldType::Currency, 0, 15, 2, "X"},
        {"DOBRO", FieldType::Currency, 0, 8, 2, ""},
        {"I_1", FieldType::String, 3, 0, 0, "X"},
    };
    for (const bool vazio : {false, true}) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select x.*, n15 as valor, n15 * 2 as dobro, c as i from x where i = :I"));
        q.setParam("I", vazio ? 0 : 7);
        q.open();
        ASSERT_EQ(q.eof(), vazio);
        if (!vazio) {
            EXPECT_EQ(q.asString("I_1"), "AB") << "a CHAR under another name is trimmed too";
            EXPECT_EQ(q.asCurrency("DOBRO").toSql(), "25.00");
        }
        const QVector<SqlQuery::Coluna> &colunas = q.colunas();
        // Must be an ASSERT, because the loop uses the same index on both lists.
        ASSERT_EQ(colunas.size(), std::size(esperadas));
        for (int i = 0; i < colunas.size(); ++i) {
            const Esperada &e = esperadas[i];
            const SqlQuery::Coluna &c = colunas.at(i);
            EXPECT_EQ(c.nome, e.nome);
            EXPECT_EQ(c.tipo, e.tipo) << e.nome;
            EXPECT_EQ(c.precisao, e.precisao) << e.nome;
            EXPECT_EQ(c.escala, e.escala) << e.nome;
            EXPECT_EQ(c.tabela, e.tabela) << e.nome;
            // The size is compared for strings alone; the zeros listed for the other types are not
            // checked.
            if (e.tipo == FieldType::String) {
                EXPECT_EQ(c.tamanho, e.tamanho) << e.nome;
            }
        }
    }
}
