#pragma once

#include <QString>

#include <optional>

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
// transaction of its own. A failure is rolled back and shown to the user; it
// never reaches the caller. Values a user typed never go into `sql`: they
// are bound through SqlQuery.
void ExecutaSQL(const QString &sql);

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

// "%text%" with the LIKE wildcards and the escape character escaped.
QString PadraoContem(const QString &texto);
// " ((cast(coluna as varchar(100) CHARACTER SET ISO8859_1) COLLATE PT_BR like
// :parametro ESCAPE '\'))": a PadraoContem text matched whatever the case and
// accents stored.
QString CondicaoContemPtBr(const QString &coluna, const QString &parametro);
// The text as a whole number (spaces, sign and leading zeros allowed).
std::optional<qint64> NumeroInteiro(const QString &texto);
