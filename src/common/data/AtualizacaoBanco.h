#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Brings the schema up to date from the scripts that an update leaves in the
// `sql` folder beside the executable: numbered scripts (sc*.sql) are applied
// once each in name order, recorded in VERSOES and deleted; the free script
// sql.sql is run unrecorded and deleted. A statement is what lies up to a line
// ending with ";" or an empty line, its lines trimmed and joined with nothing
// between them; each statement is committed on its own.
namespace AtualizacaoBanco {

using Status = std::function<void(const QString &)>;

// Errors of the scripts are reported to the user and stop the numbered
// scripts; the audit-context call and the VERSOES look-ups throw ErroBanco.
void Atualizar(QSqlDatabase db, const QString &pastaSql, const Status &status = {});

} // namespace AtualizacaoBanco
