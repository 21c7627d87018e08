#pragma once

#include "user_reports/RelatorioUsuario.h"

#include <QSqlDatabase>
#include <QStringList>

// A template's own queries on the main database: one SELECT, bound
// parameters, a read-only transaction, and never a secret column.
namespace relusr {

// Why the query may not run, naming it; empty when it may. Checked when the
// template is saved and again before it runs.
QString RecusaConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta);

// The rows of the query, its parameters bound in the template's order;
// throws std::runtime_error with the refusal or the engine's reason.
std::unique_ptr<rel::FonteDados> ExecutarConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta,
                                                  const QVariantList &valores);

// ExecutarConsulta on `db`, for RelatorioUsuario.
ExecutorConsulta ExecutorDoBanco(const QSqlDatabase &db);

} // namespace relusr
