#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

#include <ibase.h>

// Statements the engine prepares once per attachment and runs in any of its
// transactions.
//
// Qt's driver ties a prepared statement to the transaction it was prepared
// in, so a run of many short transactions prepares every statement again in
// each. The engine does not: a statement belongs to the attachment and runs
// in whatever transaction handle it is given. ComandoPreparado keeps, per
// attachment, the statements last used (by their text, the oldest dropped
// past a bound) and lends each to one caller at a time.
//
// Values are bound and read as the driver binds and reads them, type for
// type, so a caller cannot tell the two apart. A statement whose shape is
// left to the driver (blobs, arrays, booleans, statements other than
// select/insert/update/delete/savepoints/procedure calls without output, a text with
// placeholders the driver would not bind) is marked as such and never lent.
class ComandoPreparado
{
public:
    struct Dados;

    ~ComandoPreparado();
    ComandoPreparado(const ComandoPreparado &) = delete;
    ComandoPreparado &operator=(const ComandoPreparado &) = delete;

    // How the values of a text are bound: none (the text goes as it
    // stands), by name (":NOME" put as "?" as the driver does) or by
    // position (the text's own "?").
    enum class Marcadores { Nenhum, Nomeados, Posicionais };

    // The statement for `sql` on `db`, prepared in transaction `transacao`
    // if it is not kept yet. Nothing when the driver is to run it or the
    // attachment cannot be reached; a text the engine refuses is left to the
    // driver too, which reports it.
    static std::unique_ptr<ComandoPreparado> Tomar(const QSqlDatabase &db, const QString &sql, Marcadores marcadores,
                                                   quintptr transacao);

    // The placeholders by position: names with their colon, as the driver
    // finds them in the text, or empty ones for a text's own "?".
    const QStringList &marcadores() const;

    // Runs the statement in transaction `transacao` with the values of the
    // placeholders by position (a missing one is null). False when the
    // engine refused it: its reason is in `erro`.
    bool executar(quintptr transacao, const QVector<QVariant> &valores, QSqlError &erro);
    // Moves to the next row; false at the end or on a refusal (`erro` set).
    bool proxima(QSqlError &erro);
    // A column of the current row as the driver gives it.
    QVariant valor(int indice) const;
    // Rows the statement touched, as the driver counts them.
    int linhasAfetadas();
    bool select() const;
    // Why `valores` cannot be bound to `comando`, a statement the driver
    // prepared: a number one of its INTEGER or SMALLINT parameters cannot
    // hold (the driver would write it cut), named in the refusal. Empty
    // when they all fit or the statement cannot be described.
    static QString RecusaDosValores(isc_stmt_handle comando, const QVector<QVariant> &valores);
    // The parameters of `comando`, a statement the driver prepared.
    static int Parametros(isc_stmt_handle comando);
    // The engine's handle, for describing the result.
    isc_stmt_handle handle() const;
    // What a caller made of the result's description, kept with the
    // statement: a statement run again is not described again. Dropped with
    // the statement (a schema change discards every one).
    std::shared_ptr<const void> descricao() const;
    void guardarDescricao(std::shared_ptr<const void> descricao);

    // Drops every statement kept for the attachment of `db` (before DDL:
    // a prepared statement keeps its tables in use).
    static void Descartar(const QSqlDatabase &db);
    // The same by the attachment's handle (before it detaches).
    static void DescartarAnexo(isc_db_handle banco);
    // The statements kept for `db`, lent ones included, and the attachments
    // that have some (for tests).
    static int Guardados(const QSqlDatabase &db);
    static int Anexos();

    // The type the driver gives a column's values; none for a type the
    // program leaves to the driver.
    static std::optional<int> TipoQt(const XSQLVAR &v);

private:
    explicit ComandoPreparado(std::shared_ptr<Dados> dados);
    static void DescartarOciosos(isc_db_handle banco, bool anexoSai);
    std::shared_ptr<Dados> m_dados;
};
