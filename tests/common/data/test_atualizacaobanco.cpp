/*
 * Runs the database updater on small SQL scripts written into a test installation's folder, then
 * checks the tables, the files left behind, the dialogs and the log. The tests share one cycle:
 * write scripts, call Atualizar, then read versoes for what was recorded and t for what ran. Later
 * tests throw from the updater's hooks to cut a run short, then start it again on the same
 * database and folder to see that it resumes without repeating or losing a statement.
 */
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "LinhasLog.h"
#include "RelogioTeste.h"
#include "common/data/AtualizacaoBanco.h"
#include "platform/data/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace atualizacaobanco_teste {

// Gives each test its own installation and a fixed clock. Scripts are written before atualizar(),
// which may be called again in the same test to act as a later start.
class AtualizacaoBancoTeste : public ::testing::Test
{
protected:
    // Opening with WriteOnly truncates, so writing the same name again replaces the script. The
    // file is flushed and closed when f goes out of scope, before the updater reads it. A failed
    // ASSERT_TRUE leaves this helper but not the calling test.
    void escrever(const QString &nome, const QByteArray &texto)
    {
        QFile f(QDir(inst.pastaSql()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    bool existe(const QString &nome) const { return QFileInfo::exists(QDir(inst.pastaSql()).filePath(nome)); }
    // Sorted by name, so the list says which scripts were recorded but not in what order they ran.
    QStringList versoes()
    {
        SqlQuery q(inst.banco());
        q.setSql("select arquivosql from versoes order by arquivosql");
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.asString("ARQUIVOSQL");
        return r;
    }
    QStringList tabelaT()
    {
        SqlQuery q(inst.banco());
        q.setSql("select texto from t order by id");
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.asString("TEXTO");
        return r;
    }
    void atualizar() { AtualizacaoBanco::Atualizar(inst.banco(), inst.pastaSql()); }

    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    // Fixes the date and time the updater records: 14:07:33 is expected in versoes as "14:07",
    // without the seconds.
    RelogioTeste relogio{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 33))};
};

} // namespace atualizacaobanco_teste
using namespace atualizacaobanco_teste;

// The table versoes is itself created by an update run, so its absence from the system tables
// shows that nothing was sent. Firebird stores unquoted names in upper case, hence 'VERSOES'.
TEST_F(AtualizacaoBancoTeste, EmptyFolderSendsNothing)
{
    atualizar();
    SqlQuery q(inst.banco());
    q.setSql("select count(*) from rdb$relations where rdb$relation_name = 'VERSOES'");
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 0) << "no statement reaches the database";
}

// sc002.sql is written first but inserts into the table that SC001.sql creates, so it succeeds
// only if the scripts run in name order. sc_versoes.sql is recorded too, though no test writes it.
TEST_F(AtualizacaoBancoTeste, AppliesInNameOrderIgnoringCaseRecordsLowerCaseAndDeletes)
{
    escrever("sc002.sql", "insert into t (id, texto) values (2,\n'segundo');\n");
    // The insert has no semicolon of its own; a blank line and "commit work;" follow it. The row
    // expected in t shows that it runs all the same.
    escrever("SC001.sql",
             "create table t (id integer not null,\n"
             "texto varchar(40));\n"
             "COMMIT WORK;\n"
             "insert into t (id, texto) values (1, 'um    dois')\n"
             "\n"
             "commit work;\n");
    atualizar();
    EXPECT_EQ(versoes(), QStringList({"sc001.sql", "sc002.sql", "sc_versoes.sql"}));
    EXPECT_EQ(tabelaT(), QStringList({"um dois", "segundo"})) << "runs of blanks collapse, even in literals";
    EXPECT_FALSE(existe("SC001.sql"));
    EXPECT_FALSE(existe("sc002.sql"));

    SqlQuery q(inst.banco());
    q.setSql("select data, hora from versoes where arquivosql = 'sc001.sql'");
    q.open();
    EXPECT_EQ(q.asDate("DATA"), QDate(2024, 3, 5));
    EXPECT_EQ(q.asString("HORA"), "14:07");
}

// The name alone decides: the second sc001.sql has different contents, yet its insert must not run
// because that name is already in versoes.
TEST_F(AtualizacaoBancoTeste, RecordedScriptIsSkippedAndDeleted)
{
    escrever("sc001.sql", "create table t (id integer, texto varchar(40));\n");
    atualizar();
    escrever("sc001.sql", "insert into t values (1, 'não deve rodar');\n");
    atualizar();
    EXPECT_TRUE(tabelaT().isEmpty());
    EXPECT_FALSE(existe("sc001.sql"));
}

TEST_F(AtualizacaoBancoTeste, FailingSecondScriptStopsTheThirdAndNamesItself)
{
    escrever("sc001.sql", "create table t (id integer, texto varchar(40));\n");
    // The first statement succeeds and the second names a missing table, so the script stops
    // halfway with one row already committed.
    escrever("sc002.sql", "insert into t values (1, 'fica');\ninsert into tabela_que_falta values (1);\n");
    escrever("sc003.sql", "insert into t values (3, 'espera');\n");
    GravadorDialogos dialogos;
    // The answer has to be set before atualizar(), which shows the dialog while it runs.
    dialogos.responder(Dialogos::Ok);
    LinhasLog log("velq.esquema");
    atualizar();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto,
              QString::fromUtf8("ATENÇÃO, não foi possível aplicar todas as alterações do banco de dados.\n\n"
                                "Mensagem nativa: \n\"insert into tabela_que_falta values (1);\"\n\n"
                                "atualização: \"sc002.sql\""));
    // One line with the script and the engine's text.
    ASSERT_EQ(log.linhas().size(), 1) << log.linhas().join(u'\n').toStdString();
    EXPECT_TRUE(log.linhas().first().startsWith(QStringLiteral("script sc002.sql não aplicado: "))) << log.linhas().first().toStdString();
    EXPECT_TRUE(log.linhas().first().contains(QStringLiteral("TABELA_QUE_FALTA"))) << log.linhas().first().toStdString();
    // sc002.sql is not recorded and its file stays, as does sc003.sql, so both are still there for
    // a later start.
    EXPECT_EQ(versoes(), QStringList({"sc001.sql", "sc_versoes.sql"}));
    EXPECT_EQ(tabelaT(), QStringList({"fica"})) << "statements before the failing one stay committed";
    EXPECT_FALSE(existe("sc001.sql"));
    EXPECT_TRUE(existe("sc002.sql"));
    EXPECT_TRUE(existe("sc003.sql"));
}

// Firebird does the work of creating an index at commit, so the duplicate id 1 comes to light
// there and not when the statement is executed. The message must still name that statement.
TEST_F(AtualizacaoBancoTeste, StatementRefusedAtCommitIsNamed)
{
    escrever("sc001.sql", "create table t (id integer, texto varchar(40));\n"
                          "insert into t values (1, 'a');\ninsert into t values (1, 'b');\n"
                          "create unique index ix_t on t (id);\n");
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    atualizar();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.contains("\"create unique index ix_t on t (id);\"")) << dialogos.ultimo().texto.toStdString();
    EXPECT_TRUE(existe("sc001.sql"));
}

TEST_F(AtualizacaoBancoTeste, UnterminatedLastStatementIsAnError)
{
    escrever("sc001.sql", "create table t (id integer,\ntexto varchar(40))");
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    atualizar();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    // In the message the two lines are joined with nothing in between: "integer,\ntexto" becomes
    // "integer,texto".
    EXPECT_TRUE(dialogos.ultimo().texto.contains("\"create table t (id integer,texto varchar(40))\""));
    EXPECT_TRUE(existe("sc001.sql"));
}

// sql.sql inserts into t, so it has to run after sc001.sql has created the table. It gets no row
// in versoes, which lets the same name run again in the second half of the test.
TEST_F(AtualizacaoBancoTeste, FreeScriptRunsUnrecordedAndIsAlwaysDeleted)
{
    escrever("sc001.sql", "create table t (id integer, texto varchar(40));\n");
    escrever("sql.sql", "insert into t values (1, 'livre');\n");
    atualizar();
    EXPECT_EQ(tabelaT(), QStringList({"livre"}));
    EXPECT_EQ(versoes(), QStringList({"sc001.sql", "sc_versoes.sql"}));
    EXPECT_FALSE(existe("sql.sql"));

    // The first statement fails, so the second is not reached and 'pulado' stays out of t. Unlike
    // a numbered script, this one is deleted even after the failure.
    escrever("sql.sql", "insert into nada values (1);\ninsert into t values (2, 'pulado');\n");
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    atualizar();
    EXPECT_TRUE(dialogos.ultimo().texto.endsWith(QString::fromUtf8("atualização: \"SQL.SQL\"")));
    EXPECT_EQ(tabelaT(), QStringList({"livre"}));
    EXPECT_FALSE(existe("sql.sql"));
}

// A semicolon ends a statement at the end of a line. Those inside the body are followed by a blank
// on the same line, so the body stays whole up to "END;". Called with 7, it inserts ids 7 and 8,
// which fixes the order of the two texts.
TEST_F(AtualizacaoBancoTeste, ProcedureBodyWrittenForTheSplittingRuleIsCreated)
{
    escrever("sc001.sql",
             "CREATE TABLE T (ID INTEGER, TEXTO VARCHAR(40));\n"
             "CREATE PROCEDURE P_INSERE (N INTEGER) AS BEGIN INSERT INTO T (ID, TEXTO) VALUES (:N, 'proc'); "
             "INSERT INTO T (ID, TEXTO) VALUES (:N + 1, 'proc2'); END;\n"
             "EXECUTE PROCEDURE P_INSERE (7);\n");
    atualizar();
    EXPECT_EQ(tabelaT(), QStringList({"proc", "proc2"}));
}

TEST(EsquemaDoProjeto, AppliesCleanlyOnAFreshDatabase)
{
    InstalacaoTeste inst;  // throws when any script fails
    SqlQuery q(inst.banco());
    q.setSql("select count(*) from versoes");
    q.open();
    // One row is the versions script's own, so at least one script of the project must have been
    // recorded beside it.
    EXPECT_GE(q.value(0).toInt(), 2);
    EXPECT_TRUE(QDir(inst.pastaSql()).entryList(QDir::Files).isEmpty());
}

namespace atualizacaobanco_teste {

// Thrown by the hooks to stand for a crash. Having its own type lets EXPECT_THROW tell the planned
// cut from a database error.
struct Queda
{
};

struct PontoDeQueda
{
    const char *script;
    // Counted from 1 within the script, or PassoRegistro for the step that records the script once
    // its statements are done.
    int comando;
    bool antesDoAndamento = false; // after the statement ran, before its progress row
};

class AtualizacaoInterrompida : public AtualizacaoBancoTeste, public ::testing::WithParamInterface<PontoDeQueda>
{
};

} // namespace atualizacaobanco_teste
using namespace atualizacaobanco_teste;

// A run cut at any point, then a normal start: every statement ran once and
// every script is recorded, with no progress left behind.
TEST_P(AtualizacaoInterrompida, NextStartResumesAfterTheLastStatementDone)
{
    // Repeated work would show: a second create table or index raises a dialog, and a second
    // insert adds a text to the list read from t.
    escrever("sc001.sql", "create table t (id integer not null, texto varchar(40));\n"
                          "insert into t values (1, 'um');\n"
                          "insert into t values (2, 'dois');\n");
    escrever("sc002.sql", "alter table t add extra integer;\n"
                          "update t set extra = id * 10;\n"
                          "create unique index ix_t_extra on t (extra);\n"
                          "insert into t values (3, 'três', 30);\n");
    const PontoDeQueda ponto = GetParam();
    const auto cair = [&](const QString &script, int comando) {
        if (script == QLatin1String(ponto.script) && comando == ponto.comando)
            throw Queda{};
    };
    // The fourth argument of Atualizar is called before a statement runs, the fifth after it ran
    // but before its progress row is written. The same lambda serves both places.
    if (ponto.antesDoAndamento)
        EXPECT_THROW(AtualizacaoBanco::Atualizar(inst.banco(), inst.pastaSql(), {}, {}, cair), Queda);
    else
        EXPECT_THROW(AtualizacaoBanco::Atualizar(inst.banco(), inst.pastaSql(), {}, cair), Queda);

    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    atualizar();
    // The streamed text is evaluated only when the check fails, that is, when there is a dialog to
    // read.
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(versoes(), QStringList({"sc001.sql", "sc002.sql", "sc_versoes.sql"}));
    EXPECT_EQ(tabelaT(), QStringList({"um", "dois", "três"}));
    SqlQuery q(inst.banco());
    // One row answers three questions: extra sums to 10 + 20 + 30 = 60, no progress row remains,
    // and the index exists once.
    q.setSql("select sum(extra), (select count(*) from versoes_andamento), "
             "(select count(*) from rdb$indices where rdb$index_name = 'IX_T_EXTRA') from t");
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 60);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_FALSE(existe("sc001.sql"));
    EXPECT_FALSE(existe("sc002.sql"));
}

// The cuts cover the first, a middle and the last statement, and the recording step. sc001.sql has
// three statements and sc002.sql four, so {"sc001.sql", 3, true} stops after the script's last
// statement but before its progress row.
INSTANTIATE_TEST_SUITE_P(PontosDeQueda, AtualizacaoInterrompida,
                         ::testing::Values(PontoDeQueda{"sc001.sql", 1}, PontoDeQueda{"sc001.sql", 2},
                                           PontoDeQueda{"sc001.sql", AtualizacaoBanco::PassoRegistro},
                                           PontoDeQueda{"sc002.sql", 1}, PontoDeQueda{"sc002.sql", 3},
                                           PontoDeQueda{"sc002.sql", 4},
                                           PontoDeQueda{"sc002.sql", AtualizacaoBanco::PassoRegistro},
                                           PontoDeQueda{"sc001.sql", 1, true}, PontoDeQueda{"sc001.sql", 3, true},
                                           PontoDeQueda{"sc002.sql", 1, true}, PontoDeQueda{"sc002.sql", 3, true}));

namespace atualizacaobanco_morte {

// A statement whose work outlived the transaction that was to record it (a
// kill in the middle of a metadata commit): the next start finds its object
// and passes it as done.
TEST(AtualizacaoMorta, AStatementFoundDoneWhereTheRunStoppedIsPassed)
{
    const struct
    {
        const char *feito;  // what the killed start left done, unrecorded
        // One less than the position of feito in the script: "alter table t add extra integer" is
        // the third statement, so 2 are recorded before it.
        int andamento;      // statements of sc001.sql recorded done
    } casos[] = {
        {"create table t (id integer not null, texto varchar(40))", 0},
        {"alter table t add extra integer", 2},
        {"create index ix_t_texto on t (texto)", 3},
        {"create generator g_t", 4},
        {"alter table t add constraint pk_t primary key (id)", 5},
    };
    RelogioTeste relogio{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 33))};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.feito);
        // A new database for each case, since the script creates t from nothing.
        InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
        QFile f(QDir(inst.pastaSql()).filePath(QStringLiteral("sc001.sql")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("create table t (id integer not null, texto varchar(40));\n"
                "insert into t (id, texto) values (1, 'um');\n"
                "alter table t add extra integer;\n"
                "create index ix_t_texto on t (texto);\n"
                "create generator g_t;\n"
                "alter table t add constraint pk_t primary key (id);\n"
                "insert into t (id, texto, extra) values (2, 'dois', 20);\n");
        // f lives until the end of the iteration, so it must be closed here for the text to be on
        // disk when Atualizar reads it.
        f.close();
        // Stops just before the statement in feito, which is then executed directly. Its object
        // exists but no progress row mentions it, as after a kill during the commit.
        const auto cair = [&c](const QString &, int comando) {
            if (comando == c.andamento + 1)
                throw Queda{};
        };
        EXPECT_THROW(AtualizacaoBanco::Atualizar(inst.banco(), inst.pastaSql(), {}, cair), Queda);
        SqlQuery::executarDireto(inst.banco(), QString::fromLatin1(c.feito));

        GravadorDialogos dialogos;
        AtualizacaoBanco::Atualizar(inst.banco(), inst.pastaSql());
        SqlQuery q(inst.banco());
        // Joins the texts in id order and the number of records of the script into one string.
        // "um,dois 1" means that both inserts ran once, the last one after the passed statement,
        // and that sc001.sql was recorded once.
        q.setSql("select (select list(texto, ',') from (select texto from t order by id)) || ' ' || count(*) from versoes where arquivosql = 'sc001.sql'");
        q.open();
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("um,dois 1"));
    }
}

} // namespace atualizacaobanco_morte
