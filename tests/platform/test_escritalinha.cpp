// The row writer: one row from its columns, every value bound, names checked.
#include "InstalacaoTeste.h"
#include "platform/data/Conexao.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace escritalinha_teste {

// Returns the first column of the first row, for checks that read a single value back.
QVariant Ler(const QSqlDatabase &db, const QString &sql)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    return q.value(0);
}

} // namespace escritalinha_teste
using namespace escritalinha_teste;

TEST(EscritaLinha, InsertsAndUpdatesOneRowWithEveryValueBound)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    // The columns cover the types whose comparison needs care: exact numeric, date, floating point
    // and text.
    SqlQuery::executarDireto(db, "create table X (ID integer, NOME varchar(30), VALOR numeric(15,2), DIA date, FATOR double precision)");
    // The apostrophe and the semicolon would break a statement built by joining text. The name
    // comes back unchanged only if it travelled as a bound value.
    const QString nome = QString::fromUtf8("D'Ávila'; drop table X");
    InserirLinha(db, QStringLiteral("X"),
                 {{QStringLiteral("ID"), 1}, {QStringLiteral("NOME"), nome}, {QStringLiteral("VALOR"), QVariant::fromValue(*Currency::parseSql("1234.56"))},
                  {QStringLiteral("DIA"), QDate(2024, 2, 29)}, {QStringLiteral("FATOR"), 0.1}});
    // The database joins the columns into one text, so the check sees the stored amount and date
    // without any conversion on the way back.
    EXPECT_EQ(Ler(db, QStringLiteral("select NOME || '|' || VALOR || '|' || DIA from X")).toString(), nome + QStringLiteral("|1234.56|2024-02-29"));

    // The old values must still be there, compared in the column's own type:
    // money read back as a double, a date as text, a float as itself, a null.
    const QVariantMap chave{{QStringLiteral("ID"), 1}};
    // Each case gives old values to compare and the number of rows the update should touch. The
    // two cases that must miss come first, because the matching one changes NOME to NOVO, and the
    // checks after the loop build on that.
    const struct
    {
        const char *caso;
        QList<ValorAnterior> anteriores;
        int linhas;
    } casos[] = {
        {"stale value", {{QStringLiteral("VALOR"), 1234.5, ds::FieldType::Currency}}, 0},
        {"null against a value", {{QStringLiteral("NOME"), QVariant(), ds::FieldType::String}}, 0},
        {"all as read",
         {{QStringLiteral("VALOR"), 1234.56, ds::FieldType::Currency},
          {QStringLiteral("DIA"), QStringLiteral("2024-02-29"), ds::FieldType::Date},
          {QStringLiteral("FATOR"), 0.1, ds::FieldType::Float},
          {QStringLiteral("NOME"), nome, ds::FieldType::String}},
         1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The key and the old values must match together: ID 1 is right in all three cases, but
        // 1234.5 is not the stored 1234.56 and a null is not the stored name.
        EXPECT_EQ(AtualizarLinha(db, QStringLiteral("X"), {{QStringLiteral("NOME"), QStringLiteral("NOVO")}}, chave, c.anteriores), c.linhas);
    }
    EXPECT_EQ(Ler(db, QStringLiteral("select NOME from X")).toString(), "NOVO");
    // Sets NOME to null while matching its old text NOVO. The next update then looks for that
    // null, which a plain SQL equality would never find.
    EXPECT_EQ(AtualizarLinha(db, QStringLiteral("X"), {{QStringLiteral("NOME"), QVariant()}}, chave,
                             {{QStringLiteral("NOME"), QStringLiteral("NOVO"), ds::FieldType::String}}),
              1);
    EXPECT_EQ(AtualizarLinha(db, QStringLiteral("X"), {{QStringLiteral("DIA"), QDate(2024, 3, 1)}}, chave,
                             {{QStringLiteral("NOME"), QVariant(), ds::FieldType::String}}),
              1)
        << "a null old value finds a null column";

    // Names that are not the program's own never reach the database.
    for (const auto &[tabela, coluna] : {std::pair{"X; delete from X", "ID"}, std::pair{"X", "ID) values (1); --"}, std::pair{"X", "nome"}}) {
        SCOPED_TRACE(coluna);
        // The first pair spoils the table name and the second the column name. The third is a
        // plain lower-case name, refused as well although SQL itself would accept it.
        EXPECT_THROW(InserirLinha(db, QString::fromLatin1(tabela), {{QString::fromLatin1(coluna), 2}}), std::invalid_argument);
    }
    // With neither key nor old values the statement would have no condition and would change the
    // whole table, so it is refused.
    EXPECT_THROW(AtualizarLinha(db, QStringLiteral("X"), {{QStringLiteral("NOME"), 1}}, {}), std::invalid_argument) << "no key";
    // Still the one row from the start: the refused calls neither inserted nor deleted anything.
    EXPECT_EQ(Ler(db, QStringLiteral("select count(*) from X")).toInt(), 1);
}

// The data provider finds a row by its old values alone, key columns among
// them: a row another workstation changed meanwhile is neither updated nor
// deleted.
TEST(EscritaLinha, FindsTheRowByItsOldValuesToUpdateOrDelete)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table X (ID integer, NOME varchar(30), VALOR numeric(15,2))");
    SqlQuery::executarDireto(db, "insert into X values (1, 'A', 10.10)");
    SqlQuery::executarDireto(db, "insert into X values (2, null, 10.10)");
    EscritaLinha escrita(db);
    // Builds the old values of a whole row as a client would have read it. VALOR is the double
    // 10.1 and has to match the stored numeric 10.10.
    const auto comoLido = [](int id, const QVariant &nome) {
        return QList<ValorAnterior>{{QStringLiteral("ID"), id, ds::FieldType::Integer},
                                    {QStringLiteral("NOME"), nome, ds::FieldType::String},
                                    {QStringLiteral("VALOR"), 10.1, ds::FieldType::Currency}};
    };
    // The old name Z is not the stored A, so no row is touched; the next call gives A and changes
    // row 1 to B.
    EXPECT_EQ(escrita.Atualizar(QStringLiteral("X"), {{QStringLiteral("NOME"), QStringLiteral("B")}}, {}, comoLido(1, QStringLiteral("Z"))), 0);
    EXPECT_EQ(escrita.Atualizar(QStringLiteral("X"), {{QStringLiteral("NOME"), QStringLiteral("B")}}, {}, comoLido(1, QStringLiteral("A"))), 1);
    // A key column that holds null, and a key beside old values.
    EXPECT_EQ(escrita.Atualizar(QStringLiteral("X"), {{QStringLiteral("NOME"), QVariant()}},
                                {{QStringLiteral("ID"), 2}, {QStringLiteral("NOME"), QVariant()}}),
              1);
    // The key finds row 2, but 10.2 is not its VALOR of 10.10. Old values narrow the key and do
    // not replace it.
    EXPECT_EQ(escrita.Atualizar(QStringLiteral("X"), {{QStringLiteral("NOME"), QVariant()}}, {{QStringLiteral("ID"), 2}},
                                {{QStringLiteral("VALOR"), 10.2, ds::FieldType::Currency}}),
              0);
    // Row 1 has held B since the update above, so the image with A no longer finds it. Row 2 still
    // has its null name and is deleted by the next call.
    EXPECT_EQ(escrita.Excluir(QStringLiteral("X"), {}, comoLido(1, QStringLiteral("A"))), 0) << "changed since it was read";
    EXPECT_EQ(escrita.Excluir(QStringLiteral("X"), {}, comoLido(2, QVariant())), 1);
    EXPECT_THROW(escrita.Excluir(QStringLiteral("X"), {}, {}), std::invalid_argument) << "no key";
    // Row 1 is left with the B from the accepted update. A row with a null NOME would add nothing
    // to this list, so the deletion of row 2 is shown by the count of 1 above.
    EXPECT_EQ(Ler(db, QStringLiteral("select list(ID || NOME) from X")).toString(), "1B");
}

TEST(EscritaLinha, RepeatedStatementsRunInTheTransactionTheyWerePreparedIn)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table X (ID integer, NOME varchar(30))");
    {
        // The transaction is opened before the writer exists, so the statements are prepared
        // inside it. On leaving the block the writer is destroyed before the transaction.
        Transacao t(db);
        EscritaLinha escrita(db);
        for (int i = 1; i <= 50; ++i)
            escrita.Inserir(QStringLiteral("X"), {{QStringLiteral("ID"), i}, {QStringLiteral("NOME"), QStringLiteral("N%1").arg(i)}});
        // Of the IDs 1 to 50, those from 41 up are deleted, ten rows. The same text then runs with
        // 45 and finds nothing, as the highest ID left is 40.
        EXPECT_EQ(escrita.Executar(QStringLiteral("delete from X where ID > :ID"), {{QStringLiteral("ID"), 40}}), 10);
        EXPECT_EQ(escrita.Executar(QStringLiteral("delete from X where ID > :ID"), {{QStringLiteral("ID"), 45}}), 0);
        t.rollback();
    }
    EXPECT_EQ(Ler(db, QStringLiteral("select count(*) from X")).toInt(), 0) << "all of it went with the rollback";
}

// A statement's text is built once per shape of row: two tables with the
// same columns, a table written with fewer columns, a key column null in one
// row and not in the next, each in turn, must each keep their own text.
TEST(EscritaLinha, RowsOfDifferentShapesInTurnKeepTheirOwnText)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, "create table X (ID integer, NOME varchar(10))");
    SqlQuery::executarDireto(db, "create table Y (ID integer, NOME varchar(10))");
    const QString id = QStringLiteral("ID"), nome = QStringLiteral("NOME");
    {
        Transacao t(db);
        EscritaLinha escrita(db);
        // Odd numbers go to X and even ones to Y, and X also gets a row without NOME on each turn.
        // X ends up with 1, 3 and 11 to 14, Y with 2 and 4, and rows 11 to 14 have a null name.
        for (int i = 1; i <= 4; ++i) {
            escrita.Inserir(i % 2 ? QStringLiteral("X") : QStringLiteral("Y"), {{id, i}, {nome, QStringLiteral("N%1").arg(i)}});
            escrita.Inserir(QStringLiteral("X"), {{id, 10 + i}});
        }
        // The order alternates the shapes on purpose: null name in the key, name given, null
        // again, the other table, then a key of ID alone. Reusing the previous text would miss the
        // row or hit the wrong table. The last entry sets ID to 33 where ID is 3, so the new and
        // the old value of one column must be bound separately.
        const struct
        {
            const char *tabela;
            QVariantMap colunas;
            QVariantMap chave;
        } trocas[] = {
            {"X", {{nome, "K"}}, {{id, 11}, {nome, QVariant()}}},
            {"X", {{nome, "L"}}, {{id, 1}, {nome, "N1"}}},
            {"X", {{nome, "M"}}, {{id, 12}, {nome, QVariant()}}},
            {"Y", {{nome, "P"}}, {{id, 2}, {nome, "N2"}}},
            {"X", {{id, 33}, {nome, "Q"}}, {{id, 3}}},
        };
        for (const auto &c : trocas) {
            SCOPED_TRACE(c.chave.value(id).toInt());
            EXPECT_EQ(escrita.Atualizar(QString::fromLatin1(c.tabela), c.colunas, c.chave), 1);
        }
        EXPECT_EQ(escrita.Excluir(QStringLiteral("X"), {{id, 14}, {nome, QVariant()}}), 1);
        EXPECT_EQ(escrita.Excluir(QStringLiteral("Y"), {{id, 4}, {nome, "N4"}}), 1);
        t.commit();
    }
    // Lists a table as "ID:NOME" items in ID order. coalesce is needed because joining a null
    // would make the whole item null. The table name is put into the text since an identifier
    // cannot be bound.
    const auto linhas = [&db](const char *tabela) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select ID || ':' || coalesce(NOME, '-') from %1 order by ID").arg(QString::fromLatin1(tabela)));
        QStringList r;
        for (q.open(); !q.eof(); q.next())
            r << q.value(0).toString();
        return r.join(u' ');
    };
    // Row 13 was never touched and keeps its null, 14 was deleted, and 3 became 33.
    EXPECT_EQ(linhas("X"), "1:L 11:K 12:M 13:- 33:Q");
    EXPECT_EQ(linhas("Y"), "2:P");
}
