/*
 * Checks that statements run inside a transaction, on the engine's own statements, give what the
 * Qt driver gives outside one, and that those statements are kept, lent and dropped as they should
 * be. The comparing tests describe every outcome as text: a list of steps goes through one runner
 * twice, first without and then with a transaction, and the two string lists must match. The
 * driver's run is thus the reference, and the table has to start both runs in the same state. The
 * other tests count kept statements at chosen points, so the order of opening, closing and
 * committing is part of what they check.
 */
#include "InstalacaoTeste.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/ComandoPreparado.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

namespace comandopreparado_teste {

// A value as a caller sees it: type, null, text.
QString Descrever(const QVariant &v)
{
    // Two date-times can read the same and differ in time spec, which toString() need not show, so
    // the spec is added as a number.
    QString texto = v.toString();
    if (v.typeId() == QMetaType::QDateTime)
        texto += QStringLiteral(" fuso%1").arg(int(v.toDateTime().timeSpec()));
    // The null mark sits beside the type, so a null that lost its type differs from a typed one.
    // The three texts go into a single arg() call, which fills the places in one pass: a "%1"
    // inside the value stays as it is.
    return QStringLiteral("%1%2 %3").arg(QString::fromLatin1(v.typeName()), v.isNull() ? QStringLiteral(" null") : QString(), texto);
}

// The name goes without the colon: "V" fills each ":V" of the text.
struct Parametro
{
    const char *nome;
    QVariant valor;
};

// Holds a bare pointer to the SQL, so whoever builds it from a QByteArray must keep that array
// alive until Rodar returns.
struct Passo
{
    const char *sql;
    QVector<Parametro> parametros;
    // Says whether rows are read, not which verb the text starts with: "execute procedure" and
    // "insert ... returning" are run with true.
    bool select;
};

// Runs the steps on `db`, inside one transaction or each on its own, and
// describes what each gave: rows touched, the rows read, or the refusal.
QStringList Rodar(const QSqlDatabase &db, const QVector<Passo> &passos, bool emTransacao)
{
    QStringList saida;
    // Lives outside the loop, so that all steps share one transaction and each sees what the
    // earlier ones wrote. Left empty, every step runs without a transaction of the test's own.
    std::optional<Transacao> t;
    if (emTransacao)
        t.emplace(db);
    for (const Passo &p : passos) {
        SqlQuery q(db);
        q.setSql(QString::fromUtf8(p.sql));
        for (const Parametro &par : p.parametros)
            q.setParam(QString::fromLatin1(par.nome), par.valor);
        // Caught step by step: a refusal becomes a line of the result and the next step still
        // runs, in the same transaction if there is one. That also checks that a refused statement
        // leaves the transaction usable.
        try {
            if (!p.select) {
                saida << QStringLiteral("linhas %1").arg(q.execSql());
                continue;
            }
            q.open();
            // The first line of a select holds the column names, then type, size, precision, scale
            // and table of each column, as in "ID 1/0/0/0/K". A select without rows still compares
            // its description.
            QString nomes = q.fieldNames().join(u',');
            for (const SqlQuery::Coluna &c : q.colunas())
                nomes += QStringLiteral(" %1/%2/%3/%4/%5").arg(int(c.tipo)).arg(c.tamanho).arg(c.precisao).arg(c.escala).arg(c.tabela);
            // Added before any row is fetched, so an error in the middle of the reading comes
            // after the lines already gathered.
            saida << nomes;
            // The driver gives the row of a procedure call or of "returning" over and over.
            for (int n = 0; !q.eof() && n < 3; q.next(), ++n) {
                QStringList linha;
                for (int i = 0; i < q.fieldNames().size(); ++i)
                    linha << Descrever(q.value(i));
                saida << linha.join(QStringLiteral(" | "));
            }
        } catch (const ErroBanco &e) {
            // Code and wording both count: the two paths must refuse with the same message, not
            // merely both refuse.
            saida << QStringLiteral("erro %1: %2").arg(e.codigo()).arg(e.mensagem());
        }
    }
    // The writes stay after the run, which is why callers empty the table before running the same
    // steps again.
    if (t)
        t->commit();
    return saida;
}

const char *const Tabela = "create table v (id integer, s smallint, i integer, b bigint, n4 numeric(4,2), n9 numeric(9,2), "
                           "n15 numeric(15,2), n18 numeric(18,4), d6 decimal(18,6), f double precision, r float, "
                           "d date, t time, ts timestamp, c char(3), vc varchar(5), w varchar(10) character set WIN1252, "
                           "memo blob sub_type text)";

} // namespace comandopreparado_teste
using namespace comandopreparado_teste;

// Every value bound and read inside a transaction (through the engine's own
// statements) comes out as it does through the driver outside one.
TEST(ComandoPreparado, ValuesBoundAndReadAsTheDriverDoes)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, Tabela);

    // A leap day with a fraction of a second: a day or millisecond lost on one path shows in the
    // comparison.
    const QDateTime momento(QDate(2024, 2, 29), QTime(13, 45, 7, 123));
    struct Caso
    {
        const char *coluna;
        QVariant valor;
    };
    // No expected result is written here, since the driver's answer is the expectation; a value
    // may be refused, provided both paths refuse it alike. Several sit on an edge: -32768 is the
    // lowest SMALLINT, 5000000000 is past INTEGER, 0.125 and -0.125 fall halfway between two
    // cents, "çãé" is three characters but six bytes in UTF-8, and "日本" has no place in WIN1252.
    // The last ones are nulls with and without a type.
    const Caso casos[] = {
        {"s", 12},
        {"s", -32768},
        {"s", QStringLiteral("7")},
        {"s", QStringLiteral("x")},
        {"i", 2147483647},
        {"i", qint64(5000000000)},
        {"i", 3.7},
        {"i", true},
        {"i", QStringLiteral("")},
        {"b", qint64(-9000000000000000000)},
        {"b", QStringLiteral("123456789012")},
        {"n4", QStringLiteral("12.34")},
        {"n9", QVariant::fromValue(*Currency::parseSql("-1234567.89"))},
        {"n15", QVariant::fromValue(*Currency::parseSql("98765432109.99"))},
        {"n15", QVariant::fromValue(*Currency::parseSql("-0.125"))},
        {"n15", QVariant::fromValue(*Currency::parseSql("0.125"))},
        {"n15", QVariant::fromValue(*Currency::parseSql("300000"))},
        {"n15", QStringLiteral("12,5")},
        {"n15", 12.345},
        {"n15", 7},
        {"n18", QStringLiteral("0.0001")},
        // Money as the program binds it (four places), and texts that only the double path reads.
        {"n15", QStringLiteral("1490.0000")},
        {"n15", QStringLiteral("-1490.0000")},
        {"n15", QStringLiteral("-0.0000")},
        {"n15", QStringLiteral("1.0050")},
        {"n15", QStringLiteral("-2.0050")},
        {"n15", QStringLiteral("0012.50")},
        {"n15", QStringLiteral("9999999999999.99")},
        {"n18", QStringLiteral("99999999999.9999")},
        {"n18", QStringLiteral("-0.00005")},
        {"n15", QStringLiteral("12.")},
        {"n15", QStringLiteral(".5")},
        {"n15", QStringLiteral("+5.00")},
        {"n15", QStringLiteral(" 5.00")},
        {"n15", QStringLiteral("1e2")},
        {"n4", QStringLiteral("12.3400")},
        {"d6", QStringLiteral("1.1234560")},
        {"d6", QStringLiteral("1.123456")},
        {"f", 1.5e300},
        {"f", QStringLiteral("2.25")},
        {"r", 0.1},
        {"d", QDate(2024, 2, 29)},
        {"d", momento},
        {"d", QStringLiteral("2023-12-31")},
        {"d", QDate()},
        {"t", QTime(23, 59, 59, 999)},
        {"ts", momento},
        {"ts", QDate(2000, 1, 1)},
        {"ts", QDateTime(QDate(2024, 6, 1), QTime(10, 0), QTimeZone::utc())},
        {"c", QStringLiteral("A")},
        {"c", QString::fromUtf8("çãé")},
        {"c", QStringLiteral("ABCD")},
        {"vc", QString::fromUtf8("Ávila")},
        {"vc", QStringLiteral("abcdefgh")},
        {"vc", 42},
        {"vc", QVariant::fromValue(*Currency::parseSql("1.5"))},
        {"w", QString::fromUtf8("€ção")},
        {"w", QString::fromUtf8("日本")},
        {"memo", QStringLiteral("texto longo")},
        {"i", QVariant()},
        {"d", QVariant(QMetaType::fromType<QDate>())},
        {"n15", QVariant(QMetaType::fromType<QString>())},
    };
    for (const Caso &c : casos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        // A column name cannot be a parameter, so it is put into the text; the value is bound.
        const QByteArray insercao = QStringLiteral("insert into v (id, %1) values (1, :V)").arg(coluna).toUtf8();
        // A comparison with null is not true in SQL, so without the second condition the null
        // cases would find no row. It also makes one name stand in two places of the text, both
        // filled by a single setParam.
        const QByteArray busca = QStringLiteral("select id, %1 from v where %1 = :V or :V is null").arg(coluna).toUtf8();
        // The steps point into insercao and busca, which therefore have to outlive both runs. The
        // last step reads the row whole, the columns not written coming back null; if the insert
        // was refused, the two selects compare an empty result.
        const QVector<Passo> passos = {
            {insercao.constData(), {{"V", c.valor}}, false},
            {busca.constData(), {{"V", c.valor}}, true},
            {"select id, s, i, b, n4, n9, n15, n18, d6, f, r, d, t, ts, c, vc, w from v", {}, true},
        };
        SqlQuery::executarDireto(db, "delete from v");
        const QStringList driver = Rodar(db, passos, false);
        // The first run left its row behind; without this the second would read two.
        SqlQuery::executarDireto(db, "delete from v");
        const QStringList motor = Rodar(db, passos, true);
        // Goes on after a mismatch, so one run of the test lists every column and value that
        // differs.
        EXPECT_EQ(motor, driver) << c.coluna << " " << Descrever(c.valor).toStdString();
    }
}

// Results of expressions, row counts and refusals, both ways.
TEST(ComandoPreparado, ResultsCountsAndRefusalsAsTheDriverGivesThem)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, Tabela);
    // The key and the check are there to be broken: the steps repeat id 1 and try a valor of -1.
    SqlQuery::executarDireto(db, "create table k (id integer not null primary key, nome char(4), valor numeric(15,2) check (valor >= 0))");
    // The suspend lets the same procedure be read by a select as well as run by "execute
    // procedure".
    SqlQuery::executarDireto(db, "create procedure dobra (x integer) returns (y integer) as begin y = x * 2; suspend; end");
    // The order matters, as each step works on the rows left by those before it: the sums and
    // counts come after the inserts and updates, and the delete near the end clears all but the
    // lowest ids. Table v stays empty in this test, so "select memo" compares just the column's
    // description.
    const QVector<Passo> passos = {
        {"insert into k (id, nome, valor) values (:ID, :NOME, :VALOR)", {{"ID", 1}, {"NOME", "ab"}, {"VALOR", "300000"}}, false},
        {"insert into k (id, nome, valor) values (:ID, :NOME, :VALOR)", {{"ID", 2}, {"NOME", "cdé"}, {"VALOR", "0.07"}}, false},
        {"insert into k (id, nome, valor) values (:ID, :NOME, :VALOR)", {{"ID", 1}, {"NOME", "x"}, {"VALOR", "1"}}, false},
        {"insert into k (id, nome, valor) values (:ID, :NOME, :VALOR)", {{"ID", 3}, {"NOME", "x"}, {"VALOR", "-1"}}, false},
        {"insert into k (id, nome) values (:ID, :nome)", {{"ID", 4}, {"NOME", "case"}}, false},
        {"update k set valor = valor + :MAIS where id < :ATE", {{"MAIS", 1}, {"ATE", 9}}, false},
        {"update k set valor = 1 where id = 99", {}, false},
        {"select count(*), sum(valor), avg(id), max(nome), min(valor) * 3, 1.5, 'abc', -0.5 * 2, cast(null as numeric(15,2)) "
         "from k", {}, true},
        {"select id, nome, valor, valor / 3, valor * valor, cast(nome as varchar(4) character set octets) from k "
         "where nome like :N or :N = 'todos' order by id", {{"N", "todos"}}, true},
        {"select id from k where id = :ID with lock", {{"ID", 2}}, true},
        {"select y from dobra(:X)", {{"X", 21}}, true},
        {"execute procedure dobra 5", {}, true},
        {"insert into k (id, nome) values (7, 'r') returning id, nome", {}, true},
        {"execute block as begin update k set nome = 'bl' where id = 7; end", {}, false},
        {"update or insert into k (id, nome) values (:ID, 'uo') matching (id)", {{"ID", 7}}, false},
        {"select id, :X from k where id = :X", {{"X", 7}}, true},
        {"select nome from k where nome = ? ", {}, true},
        {"select id from k where id = :ID", {{"ID", QVariant::fromValue(*Currency::parseSql("2"))}}, true},
        {"select * from nao_existe", {}, true},
        {"select id from k where id = :ID", {{"ID", QStringLiteral("a")}}, true},
        {"delete from k where id > :ID", {{"ID", 1}}, false},
        {"select memo from v", {}, true},
        {"select null, true from k", {}, true},
    };
    SqlQuery::executarDireto(db, "delete from k");
    const QStringList driver = Rodar(db, passos, false);
    // Needed for the second run: the steps end with id 1 still in the table, and the first insert
    // would otherwise be refused as a duplicate.
    SqlQuery::executarDireto(db, "delete from k");
    const QStringList motor = Rodar(db, passos, true);
    EXPECT_EQ(motor, driver);
    // Equal lists would also come out if both runs took the driver's path. The count shows that
    // the second one went through the engine's statements.
    EXPECT_GT(ComandoPreparado::Guardados(db), 10) << "the statements of its own types ran as kept ones";
}

// A number an INTEGER or SMALLINT parameter (scaled or not) cannot hold is
// refused, named, on the engine's path and on the driver's alike: written
// cut it would be another number, another record's code.
TEST(ComandoPreparado, NumbersThatDoNotFitTheParameterAreRefusedNotCut)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table k (id integer, s smallint, n9 numeric(9,2))");
    // The row a cut number would hit: 4294967297 is 2^32 + 1 and keeps 1 in its low 32 bits, 65537
    // is 2^16 + 1 and keeps 1 in its low 16.
    SqlQuery::executarDireto(db, "insert into k (id, s, n9) values (1, 1, 1)");
    // Holds the limits themselves, which must still be accepted. It is also where -2147483649
    // would land if cut to 32 bits, as 2147483647.
    SqlQuery::executarDireto(db, "insert into k (id, s, n9) values (2147483647, -32768, 0)");
    // The last step is about scale: 21474836.48 looks small, but in hundredths it is 2147483648,
    // one more than an INTEGER holds.
    const QVector<Passo> passos = {
        {"select id from k where id = :ID", {{"ID", qint64(4294967297)}}, true},
        {"select id from k where id = :ID", {{"ID", QStringLiteral("4294967297")}}, true},
        {"select id from k where id = :ID", {{"ID", qint64(-2147483649)}}, true},
        {"select id from k where id = :ID", {{"ID", qint64(2147483648)}}, true},
        {"select id from k where id = :ID", {{"ID", qint64(2147483647)}}, true},
        {"select id from k where s = :S", {{"S", 65537}}, true},
        {"select id from k where s = :S", {{"S", -32768}}, true},
        {"update k set n9 = :N where id = 1", {{"N", QStringLiteral("21474836.48")}}, false},
    };
    // Written out, because two paths that cut a number in the same way would agree with each
    // other. A refusal gives one line, a select that finds its row gives two: six refusals and two
    // selects make ten.
    const QStringList esperado = {
        QStringLiteral("erro 0: O valor 4294967297 não é válido."),
        QStringLiteral("erro 0: O valor 4294967297 não é válido."),
        QStringLiteral("erro 0: O valor -2147483649 não é válido."),
        QStringLiteral("erro 0: O valor 2147483648 não é válido."),
        QStringLiteral("ID 1/0/0/0/K"),
        QStringLiteral("int 2147483647"),
        QStringLiteral("erro 0: O valor 65537 não é válido."),
        QStringLiteral("ID 1/0/0/0/K"),
        QStringLiteral("int 2147483647"),
        QStringLiteral("erro 0: O valor 21474836.48 não é válido."),
    };
    const QStringList driver = Rodar(db, passos, false);
    EXPECT_EQ(driver, esperado);
    // No cleaning between the runs: the one step that writes is refused, so the rows are as
    // before.
    EXPECT_EQ(Rodar(db, passos, true), driver);
}

namespace comandopreparado_teste {

// Opens the query itself and reads the first column to the end; text and parameters must be set
// before. It does not close the query.
QList<int> Ids(SqlQuery &q)
{
    QList<int> ids;
    for (q.open(); !q.eof(); q.next())
        ids << q.value(0).toInt();
    return ids;
}

} // namespace comandopreparado_teste
using namespace comandopreparado_teste;

// One statement serves transaction after transaction, lent to one holder at
// a time; a schema change and the end of the connection drop what is kept.
TEST(ComandoPreparado, KeptAcrossTransactionsLentOneAtATimeDroppedBeforeSchemaChanges)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table r (id integer)");
    SqlQuery::executarDireto(db, "insert into r values (1)");
    SqlQuery::executarDireto(db, "insert into r values (2)");
    // Shared by several queries below on purpose: a kept statement is found again by its text.
    const QString busca = QStringLiteral("select id from r where id >= :DE order by id");

    // Rounds add ids 10, 11 and 12 and read from 10 up, so they find one, two and three rows. A
    // reused statement that held on to an earlier transaction's view would miss the newer ones.
    for (int rodada = 0; rodada < 3; ++rodada) {
        Transacao t(db);
        SqlQuery ins(db);
        ins.setSql("insert into r (id) values (:ID)");
        ins.setParam("ID", 10 + rodada);
        EXPECT_EQ(ins.execSql(), 1);
        SqlQuery q(db);
        q.setSql(busca);
        q.setParam("DE", 10);
        EXPECT_EQ(Ids(q).size(), rodada + 1) << "each transaction sees its own row and those committed before";
        t.commit();
    }
    // Two texts run three times each leave two statements, not six.
    EXPECT_EQ(ComandoPreparado::Guardados(db), 2);

    // Declared outside the block so that it outlives the transaction with its cursor still open,
    // the case checked after the block.
    SqlQuery aberta(db);
    aberta.setSql(busca);
    aberta.setParam("DE", 1);
    {
        Transacao t(db);
        SqlQuery outra(db);
        outra.setSql(busca);
        outra.setParam("DE", 2);
        aberta.open();
        outra.open();
        // Moves one cursor from 1 to 2 while the other stands on its own first row, also 2; the
        // next step of the other then gives 10 without moving this one.
        aberta.next();
        EXPECT_EQ(aberta.value(0).toInt(), 2);
        EXPECT_EQ(outra.value(0).toInt(), 2);
        outra.next();
        EXPECT_EQ(outra.value(0).toInt(), 10) << "the two cursors run apart";
        EXPECT_EQ(ComandoPreparado::Guardados(db), 3) << "the second holder got a statement of its own";
        outra.close();
        // Closed while the transaction is open, the second statement is given back and stays kept.
        EXPECT_EQ(ComandoPreparado::Guardados(db), 3);
        t.commit();
    }
    // Its cursor went with the transaction: given back, it is dropped, not kept in doubt.
    aberta.close();
    // Left are the insert and the statement that outra gave back.
    EXPECT_EQ(ComandoPreparado::Guardados(db), 2);
    {
        Transacao t(db);
        // The same query opens again with its text and DE = 1 still set, now on a statement whose
        // cursor is free.
        EXPECT_EQ(Ids(aberta), (QList<int>{1, 2, 10, 11, 12}));
        t.commit();
    }

    // Past the bound the statement used longest ago goes.
    {
        Transacao t(db);
        // Every i makes a different text, and each query ends with its round, so its statement is
        // back before the next one is asked for. ASSERT stops at the first wrong value instead of
        // repeating it up to 140 times.
        for (int i = 0; i < 140; ++i) {
            SqlQuery q(db);
            q.setSql(QStringLiteral("select id + %1 from r where id = :ID").arg(i));
            q.setParam("ID", 1);
            q.open();
            ASSERT_EQ(q.value(0).toInt(), i + 1);
        }
        t.commit();
    }
    // The 2 from before and 140 new ones make 142; the bound is 128, so 14 had to go.
    EXPECT_EQ(ComandoPreparado::Guardados(db), 128);

    // A kept statement would hold its table in use.
    SqlQuery::executarDireto(db, "drop table r");
    EXPECT_EQ(ComandoPreparado::Guardados(db), 0);

    // Same name and same text, but a new table: the query has to be prepared afresh and find it
    // empty. It also leaves something kept for the close below to drop.
    SqlQuery::executarDireto(db, "create table r (id integer)");
    {
        Transacao t(db);
        SqlQuery q(db);
        q.setSql(busca);
        q.setParam("DE", 0);
        EXPECT_TRUE(Ids(q).isEmpty());
        t.commit();
    }
    // Compared as a difference, so that other connections of the process do not matter.
    const int anexos = ComandoPreparado::Anexos();
    db.close();
    EXPECT_EQ(ComandoPreparado::Anexos(), anexos - 1) << "dropped as the connection went";
}

// The row writer's statements (values by position, or by name for a text of
// the caller's) find and change the same rows inside a transaction as alone.
TEST(ComandoPreparado, RowWriterFindsTheSameRowsInsideATransaction)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table X (ID integer, NOME varchar(30), VALOR numeric(15,2), DIA date, FATOR double precision)");
    // Runs the whole sequence and returns the row counts with the final content, so that the two
    // runs can be compared as one value. The table is emptied before the transaction starts.
    const auto rodar = [&db](bool emTransacao) {
        SqlQuery::executarDireto(db, "delete from X");
        std::optional<Transacao> t;
        if (emTransacao)
            t.emplace(db);
        EscritaLinha escrita(db);
        for (int id = 1; id <= 2; ++id)
            escrita.Inserir(QStringLiteral("X"), {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), id == 1 ? QVariant(QStringLiteral("A")) : QVariant()},
                                                  {QStringLiteral("VALOR"), QVariant::fromValue(*Currency::parseSql("10.10"))},
                                                  {QStringLiteral("DIA"), QDate(2024, 2, 29)}, {QStringLiteral("FATOR"), 0.1}});
        // The earlier values in the forms a reader hands over, not those of the insert: VALOR as
        // the double 10.1 has to match a stored 10.10, and the date comes as text.
        const auto comoLido = [](int id, const QVariant &nome, double valor) {
            return QList<ValorAnterior>{{QStringLiteral("ID"), id, ds::FieldType::Integer},
                                        {QStringLiteral("NOME"), nome, ds::FieldType::String},
                                        {QStringLiteral("VALOR"), valor, ds::FieldType::Currency},
                                        {QStringLiteral("DIA"), QStringLiteral("2024-02-29"), ds::FieldType::Date},
                                        {QStringLiteral("FATOR"), 0.1, ds::FieldType::Float}};
        };
        QList<int> linhas;
        const QVariantMap novo{{QStringLiteral("NOME"), QStringLiteral("B")}};
        // The wrong name "Z" must match nothing, and so must the wrong amount 10.2 in the next
        // call; the third call has every value right and changes one row.
        linhas << escrita.Atualizar(QStringLiteral("X"), novo, {}, comoLido(1, QStringLiteral("Z"), 10.1));
        linhas << escrita.Atualizar(QStringLiteral("X"), novo, {}, comoLido(1, QStringLiteral("A"), 10.2));
        linhas << escrita.Atualizar(QStringLiteral("X"), novo, {}, comoLido(1, QStringLiteral("A"), 10.1));
        // Row 2 has a null NOME, which an equals sign would not find: the count of 1 shows that a
        // null is matched as null.
        linhas << escrita.Excluir(QStringLiteral("X"), {}, comoLido(2, QVariant(), 10.1));
        // 10.10 plus 0.015 ends as 10.12 in a column of two places.
        linhas << escrita.Executar(QStringLiteral("update X set VALOR = VALOR + :MAIS where NOME = :NOME"),
                                   {{QStringLiteral("MAIS"), QVariant::fromValue(*Currency::parseSql("0.015"))}, {QStringLiteral("NOME"), QStringLiteral("B")}});
        if (t)
            t->commit();
        SqlQuery q(db);
        // Makes one text of the table, "1B10.12" for id 1, name B and 10.12. A null NOME would
        // make its row's text null, and list() skips nulls, so the removal of row 2 is judged by
        // its count.
        q.setSql("select list(T) from (select ID || NOME || VALOR as T from X order by ID)");
        q.open();
        return std::pair{linhas, q.value(0).toString()};
    };
    const auto sozinho = rodar(false);
    EXPECT_EQ(sozinho.first, (QList<int>{0, 0, 1, 1, 1}));
    EXPECT_EQ(sozinho.second, "1B10.12");
    // The run alone was checked against fixed values first, so this equality vouches for the run
    // inside a transaction too.
    EXPECT_EQ(rodar(true), sozinho);
    EXPECT_GE(ComandoPreparado::Guardados(db), 4) << "the writer's statements were kept";
}

// A nested transaction's savepoint is set and released by kept statements:
// its commit keeps its writes, its rollback undoes only them, run after run.
TEST(ComandoPreparado, SavepointsOfNestedTransactionsAreKeptStatementsToo)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table s (id integer)");
    for (int rodada = 0; rodada < 2; ++rodada) {
        Transacao t(db);
        for (int item = 1; item <= 2; ++item) {
            // Opened while t is open on the same connection, so it is a savepoint of t. The query
            // is declared after it and thus goes first, before the savepoint ends.
            Transacao dentro(db);
            SqlQuery ins(db);
            ins.setSql("insert into s (id) values (:ID)");
            ins.setParam("ID", rodada * 10 + item);
            ins.execSql();
            // Item 2 is left uncommitted, and the end of the scope rolls it back: of 1, 2, 11 and
            // 12, the ids 1 and 11 remain.
            if (item == 1)
                dentro.commit();
        }
        t.commit();
    }
    SqlQuery q(db);
    q.setSql("select list(id) from (select id from s order by id)");
    q.open();
    EXPECT_EQ(q.value(0).toString(), "1,11");
    EXPECT_EQ(ComandoPreparado::Guardados(db), 3) << "the insert, the savepoint and its release";
}

// A "?" of the text given no value is null on the driver's path as on the
// engine's, never whatever the driver's buffer held.
TEST(ComandoPreparado, APlaceholderGivenNoValueIsNull)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    for (bool emTransacao : {false, true}) {
        std::optional<Transacao> t;
        if (emTransacao)
            t.emplace(db);
        SqlQuery q(db);
        // rdb$database has exactly one row, so the count is 1 if both placeholders arrive as null
        // and 0 if either holds a value. The casts give each one a type, a number and a text.
        q.setSql("select count(*) from rdb$database where cast(? as integer) is null and cast(? as varchar(4)) is null");
        q.open();
        EXPECT_EQ(q.value(0).toInt(), 1) << emTransacao;
        // Closed by hand because q is declared after t and would otherwise still be open at the
        // commit.
        q.close();
        if (t)
            t->commit();
    }
}
