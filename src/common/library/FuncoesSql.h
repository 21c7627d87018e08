#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

#include <optional>

class QSqlDatabase;
class SqlQuery;

// Whether an SQL text holds a keyword, to choose between " WHERE " and
// " AND " before a further condition. Words are the runs of non-blank
// characters, upper-cased. In single-word mode a word that begins with
// `palavra` counts ("WHERE(" holds "WHERE"); in pair mode two consecutive
// words count, whatever blanks lie between them ("ORDER BY"). `palavra` is
// compared as passed: pass it in upper case.
bool ContemPalavraSQL(const QString &palavra, const QString &sql, bool modoPar = false);

// Replaces the query's text (its parameters go with it) and opens it; errors
// reach the caller.
void AbreQuery(SqlQuery &query, const QString &sql);

// Runs one statement of the program's own on the main connection, in a
// transaction of its own, with `parametros` bound by name. A failure is
// rolled back and shown to the user; it never reaches the caller, who learns
// of it by the false result. Values never go into `sql`: they are bound.
bool ExecutaSQL(const QString &sql, const QList<std::pair<QString, QVariant>> &parametros = {});
// Whether the query `sql`, with `parametros` bound by name, finds a row on
// `db`; errors reach the caller.
bool ExisteLinha(const QSqlDatabase &db, const QString &sql, const QList<std::pair<QString, QVariant>> &parametros);
// The message of a statement of the program's own that failed.
void MostrarFalhaSql(const QString &sql, const QString &erro);

// One value read on the main connection:
//   SELECT <colunas> FROM <tabela>
//   <complemento>            (only when given, for example a join)
//    WHERE <condicao>
// gives column `campo` of the first row as text (empty when no row comes back
// or the value is null; dates as dd/MM/yyyy), or "-1" when `colunas`,
// `tabela` or `campo` is empty or anything fails. The condition and the
// complement are written into the SQL text as they are: callers pass only
// SQL the program builds itself (fixed names, codes read as integers), never
// text a user typed.
QString ConsultaCampo(const QString &colunas, const QString &campo, const QString &condicao, const QString &tabela,
                      const QString &complemento = {});

