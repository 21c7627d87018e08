#pragma once

#include "user_reports/RelatorioUsuario.h"

#include <QSqlDatabase>
#include <QStringList>

// A template's own queries on the main database: one SELECT, bound
// parameters, a read-only transaction on an attachment of their own, and
// never a protected column.
namespace relusr {

// The templates' own attachment to the database of `principal` (its login
// and place): nothing a query does there (a context variable, a
// transaction) reaches the main connection. Opened at the first use,
// closed with the object.
class AnexoRelatorios
{
public:
    explicit AnexoRelatorios(const QSqlDatabase &principal);
    ~AnexoRelatorios();
    AnexoRelatorios(const AnexoRelatorios &) = delete;
    AnexoRelatorios &operator=(const AnexoRelatorios &) = delete;

    // Throws std::runtime_error when the attachment cannot be made.
    QSqlDatabase banco();

private:
    QSqlDatabase m_principal;
    QString m_nome;
};

// Why the query may not run, naming it; empty when it may. Checked when the
// template is saved and again before it runs.
QString RecusaConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta);

// The rows of the query, its parameters bound in the template's order;
// throws std::runtime_error with the refusal or the engine's reason.
std::unique_ptr<rel::FonteDados> ExecutarConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta,
                                                  const QVariantList &valores);

// ExecutarConsulta on the attachment, for RelatorioUsuario; `anexo` outlives
// the executor.
ExecutorConsulta ExecutorDoBanco(AnexoRelatorios &anexo);

} // namespace relusr
