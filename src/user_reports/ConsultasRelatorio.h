#pragma once

#include "platform/firebird/CancelamentoMotor.h"
#include "user_reports/ArquivosRelatorio.h"
#include "user_reports/RelatorioUsuario.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>

// A template's own queries on the main database: one SELECT, bound
// parameters, a read-only transaction on an attachment of their own, and
// never a protected column.
namespace relusr {

// The database user templates read as: SELECT on every table but the
// users' and the key check's, no sequence, no routine.
inline const QString UsuarioRelatorios = QStringLiteral("VELQ_RELATORIOS");

// The templates' own attachment to the database of `principal` (its place),
// as UsuarioRelatorios: nothing a query does there (a context variable, a
// transaction) reaches the main connection. Opened at the first use,
// closed with the object. On a server the user is made (or given a new
// password) under the main login when the stored password does not open.
class AnexoRelatorios
{
public:
    explicit AnexoRelatorios(const QSqlDatabase &principal);
    ~AnexoRelatorios();
    AnexoRelatorios(const AnexoRelatorios &) = delete;
    AnexoRelatorios &operator=(const AnexoRelatorios &) = delete;

    // Throws std::runtime_error when the attachment cannot be made.
    QSqlDatabase banco();
    // The connection's name once banco() opened it: another thread clones
    // its own attachment from it.
    QString nome() const { return m_nome; }

private:
    QSqlDatabase m_principal;
    QString m_nome;
};

// The statement the engine gets for a template's text: the text as the
// check reads it (no comments, one blank between pieces, plain literals)
// inside a derived table the program writes around it.
QString ComandoDaConsulta(const QString &sql);

// Why the query may not run, naming it; empty when it may. Checked when the
// template is saved and again before it runs.
QString RecusaConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta);

// The most rows a template query may bring.
constexpr qsizetype MaximoLinhasConsulta = 100000;
// The most a run may load, every value's bytes as held, BLOBs included.
constexpr qint64 MaximoBytesConsulta = qint64(256) * 1024 * 1024;

// The rows of the query, its parameters bound in the template's order;
// throws std::runtime_error with the refusal, the engine's reason, past
// MaximoLinhasConsulta rows or MaximoBytesConsulta, on a value over 16 MB
// (named by its column, never read), or once `cancelamento` (bound to the
// attachment before the check prepares the query) was cancelled.
std::unique_ptr<rel::FonteDados> ExecutarConsulta(const QSqlDatabase &db, const ConsultaModelo &consulta,
                                                  const QVariantList &valores, CancelamentoMotor *cancelamento = nullptr);

// The stack of every thread on which the engine reads a template's query:
// the engine recurses along what it reads (the deepest text the bounds let
// through takes well under 1 MB; a SIMILAR TO pattern as deep as 16 KB
// allows, refused anyway, about 16 MB). Reserved, not committed.
constexpr uint PilhaConsulta = 64 * 1024 * 1024;

// ExecutarConsulta, or only RecusaConsulta, on a thread of its own (a
// PilhaConsulta stack) over an attachment that thread opens, cloned from
// the templates' attachment: the window's thread keeps its events. Gone,
// it cancels the query and waits for the thread.
class ConsultaEmFio
{
public:
    enum class Trabalho { Executar, Verificar };

    // Opens `anexo` on this thread when needed; throws its refusal.
    ConsultaEmFio(AnexoRelatorios &anexo, ConsultaModelo consulta, QVariantList valores,
                  Trabalho trabalho = Trabalho::Executar);
    ~ConsultaEmFio();
    ConsultaEmFio(const ConsultaEmFio &) = delete;
    ConsultaEmFio &operator=(const ConsultaEmFio &) = delete;

    const ConsultaModelo &consulta() const { return m_consulta; }
    // Its finished() tells the end of the run, across threads.
    QThread *fio() const { return m_fio.get(); }
    bool terminada() const;
    // From the window's thread: the engine stops the statement.
    void cancelar() { m_cancelamento.cancelar(); }
    void aguardar();
    // After the end: the rows, or the refusal thrown.
    std::unique_ptr<rel::FonteDados> resultado();
    // After the end of a check: its refusal, empty when the query may run.
    QString recusa();

private:
    void executar();

    ConsultaModelo m_consulta;
    QVariantList m_valores;
    Trabalho m_trabalho;
    QString m_recusa;
    QString m_modelo;
    CancelamentoMotor m_cancelamento;
    std::unique_ptr<rel::FonteDados> m_fonte;
    std::exception_ptr m_erro;
    std::unique_ptr<QThread> m_fio;
};

// How a window waits for a query running on its own thread; back once the
// run ended, cancelled or not.
using EsperaConsulta = std::function<void(ConsultaEmFio &)>;

// Each query through a ConsultaEmFio on the attachment, for
// RelatorioUsuario, waited for by `espera` (none: the caller's thread
// blocks until the end); `anexo` outlives the executor.
ExecutorConsulta ExecutorDoBanco(AnexoRelatorios &anexo, EsperaConsulta espera = {});

// RecusaConsulta through a ConsultaEmFio, for GravarRelatorio, waited for
// the same way.
VerificadorConsulta VerificadorDoBanco(AnexoRelatorios &anexo, EsperaConsulta espera = {});

} // namespace relusr
