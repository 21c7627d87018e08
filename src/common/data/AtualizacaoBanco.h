#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Brings the schema up to date from the scripts that an update leaves in the
// `sql` folder beside the executable: numbered scripts (sc*.sql) are applied
// once each in name order, recorded in VERSOES and deleted; the free script
// sql.sql is run unrecorded and deleted. A statement is what lies up to a line
// ending with ";" or an empty line, its lines trimmed and joined with nothing
// between them; each statement is committed on its own, together with the
// count of the script's statements done (Firebird's DDL is transactional), so
// a run cut short (a crash, a power cut, a kill) resumes on the next start
// after the last statement done.
namespace AtualizacaoBanco {

using Status = std::function<void(const QString &)>;

// Called with the script's file name before each of its statements is sent
// (numbered from 1 in the script) and with PassoRegistro before a numbered
// script is recorded; what it throws leaves the run where it stands, as a
// crash would.
using Passo = std::function<void(const QString &script, int comando)>;
constexpr int PassoRegistro = 0;

// Errors of the scripts are reported to the user and stop the numbered
// scripts; the audit-context call and the VERSOES look-ups throw ErroBanco.
// `antesDoAndamento` is called after a statement ran and before its progress
// row is written, in the statement's transaction.
//
// A statement the engine could not undo with its transaction (a killed
// process in the middle of a commit of metadata) is found done at the next
// start: the first statement a start runs of a script, refused, whose object
// exists already (a table, column, index, constraint, generator, exception,
// domain, view, procedure or trigger of that name), is passed as done.
void Atualizar(QSqlDatabase db, const QString &pastaSql, const Status &status = {}, const Passo &antesDe = {},
               const Passo &antesDoAndamento = {});

} // namespace AtualizacaoBanco
