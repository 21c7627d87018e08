/*
 * Checks the LOG table that the database fills when audited tables change. Each test opens a fresh
 * database, changes rows with plain SQL and then reads LOG back through registros or its condensed
 * form, eventos. The tests that check the user text call contexto first, on the same connection as
 * the insert, so that the row written carries that text. The last test repeats the check through a
 * server connection, where the terminal recorded differs from the embedded one.
 */
#include "InstalacaoTeste.h"
#include "ServidorFirebirdTeste.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

#include <QDateTime>
#include <QHostInfo>

#include <gtest/gtest.h>

namespace auditoria_teste {

// Hands the user text to SET_CONTEXTO as a bound parameter, so an apostrophe as in D'ÁVILA needs
// no escaping. The fixed 1 is the number that later shows up in the EMPRESA column of the log
// rows.
void contexto(const QSqlDatabase &db, const QString &texto)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO (:TEXTO, 1)"));
    q.setParam(QStringLiteral("TEXTO"), texto);
    q.execSql();
}

void executar(const QSqlDatabase &db, const QString &sql)
{
    SqlQuery::executarDireto(db, sql);
}

struct RegistroLog
{
    QString evento;
    int id = 0;
    QString terminal;
    QString usuario;
    int empresa = 0;
    QDateTime data;
};

// Reads a table's log rows in the order the query gives them, as it asks for no ordering. A table
// with nothing logged gives an empty list.
QList<RegistroLog> registros(const QSqlDatabase &db, const QString &tabela)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select * from LOG where TABELA = :TABELA"));
    q.setParam(QStringLiteral("TABELA"), tabela);
    q.open();
    QList<RegistroLog> r;
    for (; !q.eof(); q.next())
        r.append({q.asString(QStringLiteral("EVENTO")), q.asInteger(QStringLiteral("ID")), q.asString(QStringLiteral("TERMINAL")),
                  q.asString(QStringLiteral("USUARIO")), q.asInteger(QStringLiteral("EMPRESA")),
                  q.value(QStringLiteral("DATA_ALTERACAO")).toDateTime()});
    return r;
}

// Events and keys of a table's log rows, in a fixed order.
QStringList eventos(const QSqlDatabase &db, const QString &tabela)
{
    QStringList r;
    // Event letter and key are joined, so an insert of record 7 becomes "I7". Sorting afterwards
    // keeps the comparison independent of the order the rows came back in.
    for (const RegistroLog &l : registros(db, tabela))
        r << l.evento + QString::number(l.id);
    r.sort();
    return r;
}

} // namespace auditoria_teste
using namespace auditoria_teste;

// Every audited table: an insert, an update and a delete leave one row each,
// with the record's key.
TEST(Auditoria, EachAuditedTableLogsInsertUpdateAndDelete)
{
    const struct
    {
        const char *tabela;
        const char *colunas;
        const char *valores;
        // Condition that finds the inserted row again, for both the update and the delete.
        const char *onde;
        // Key expected in the log. For VISTORIAMODITEM, whose condition uses two columns, it is
        // the first one: model 11, not item 2.
        int id;
    } casos[] = {
        {"CONFIGURACOES", "CF_NOMEIMOB", "'Imob'", "1 = 1", 1},
        {"USUARIO", "US_CODIGO, US_USUARIO", "7, 'ANA'", "US_CODIGO = 7", 7},
        {"PROTOCOLOS", "PR_CODIGO", "12", "PR_CODIGO = 12", 12},
        {"SGQ_ATAREUNIAO", "SA_CODIGO", "3", "SA_CODIGO = 3", 3},
        {"SGQ_NAOCONFORMIDADE", "SN_CODIGO", "4", "SN_CODIGO = 4", 4},
        {"SGQ_NAOCONFORMIDADE_ACAO", "SNA_CODIGO, SNA_CODIGONC", "5, 4", "SNA_CODIGO = 5", 5},
        {"TIPOIMOVEL", "TI_CODIGO", "6", "TI_CODIGO = 6", 6},
        {"SUBTIPO", "ST_CODIGO", "8", "ST_CODIGO = 8", 8},
        {"TIPOCONTATO", "TC_CODIGO", "9", "TC_CODIGO = 9", 9},
        {"VEICULO", "VI_CODIGO", "10", "VI_CODIGO = 10", 10},
        {"VISTORIAMOD", "VM_CODIGO", "11", "VM_CODIGO = 11", 11},
        {"VISTORIAMODITEM", "VT_MODELO, VT_ITEM", "11, 2", "VT_MODELO = 11 and VT_ITEM = 2", 11},
    };
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    for (const auto &c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela);
        // Only the first column is updated, to the value it was inserted with: "US_CODIGO,
        // US_USUARIO" gives "US_CODIGO = 7". The key therefore stays the same for the delete, and
        // an update that changes no value must still be logged.
        const QString primeira = QString::fromLatin1(c.colunas).section(u',', 0, 0);
        const QString valor = QString::fromLatin1(c.valores).section(u',', 0, 0);
        executar(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(tabela, QString::fromLatin1(c.colunas), QString::fromLatin1(c.valores)));
        executar(db, QStringLiteral("update %1 set %2 = %3 where %4").arg(tabela, primeira, valor, QString::fromLatin1(c.onde)));
        executar(db, QStringLiteral("delete from %1 where %2").arg(tabela, QString::fromLatin1(c.onde)));
        const QString id = QString::number(c.id);
        // The list is in sorted order, not in the order of the statements: A, E, I, each followed
        // by the key. An extra or missing row fails the comparison too.
        EXPECT_EQ(eventos(db, tabela), QStringList({u'A' + id, u'E' + id, u'I' + id})) << c.tabela;
    }
}

TEST(Auditoria, RowCarriesTheUserTextTerminalAndTime)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    // The first text must come back whole, accents and apostrophe included; the second has 60
    // characters and must be cut to 40 rather than make the insert fail.
    const struct
    {
        QString texto;
        QString gravado;
    } casos[] = {
        {QStringLiteral("3 - JOÃO D'ÁVILA"), QStringLiteral("3 - JOÃO D'ÁVILA")},
        {QString(60, u'x'), QString(40, u'x')},
    };
    int codigo = 0;
    for (const auto &c : casos) {
        contexto(db, c.texto);
        // A second of slack on each side absorbs the difference in precision between the stored
        // time and Qt's clock.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        ++codigo;
        executar(db, QStringLiteral("insert into VEICULO (VI_CODIGO, VI_NOME) values (%1, 'Jornal')").arg(codigo));
        const QList<RegistroLog> log = registros(db, QStringLiteral("VEICULO"));
        // Both cases share one database, so the log holds 1 row and then 2. The assertion also
        // guards the call to last(), which must not be made on an empty list.
        ASSERT_EQ(log.size(), codigo);
        const RegistroLog &l = log.last();
        EXPECT_EQ(l.usuario, c.gravado);
        EXPECT_EQ(l.evento, QStringLiteral("I"));
        EXPECT_EQ(l.id, codigo);
        EXPECT_EQ(l.terminal, QStringLiteral("LOCAL")) << "the embedded engine has no client address";
        EXPECT_EQ(l.empresa, 1);
        EXPECT_GE(l.data, antes);
        EXPECT_LE(l.data, QDateTime::currentDateTime().addSecs(1));
    }
}

// Through a server the terminal is the workstation's name.
TEST(Auditoria, ServerConnectionLogsTheWorkstation)
{
    ServidorFirebirdTeste servidor;
    {
        QSqlDatabase db = Conexao::Abrir(QStringLiteral("AUDITORIA"), servidor.novoBanco(QStringLiteral("AUDITORIA.FDB"), true));
        contexto(db, QStringLiteral("1 - ANA"));
        executar(db, QStringLiteral("insert into TIPOCONTATO (TC_CODIGO) values (1)"));
        const QList<RegistroLog> log = registros(db, QStringLiteral("TIPOCONTATO"));
        ASSERT_EQ(log.size(), 1);
        // The name is cut to 40 characters, the same length the user text is cut to.
        EXPECT_EQ(log.first().terminal, QHostInfo::localHostName().left(40));
        EXPECT_EQ(log.first().usuario, QStringLiteral("1 - ANA"));
    }
    // Closed only after the inner block has destroyed db, since Qt expects no QSqlDatabase copy to
    // be alive when its connection is removed.
    Conexao::Fechar(QStringLiteral("AUDITORIA"));
}
