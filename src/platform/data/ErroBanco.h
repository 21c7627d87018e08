#pragma once

#include <QString>
#include <chrono>
#include <stdexcept>

class QSqlDatabase;
class QSqlError;

// A statement the database refused: the engine's own text, its SQL code
// (-803 duplicate, -530 foreign key, -625 missing value, -902 network/login, …)
// and the statement that was sent.
class ErroBanco : public std::runtime_error
{
public:
    ErroBanco(const QString &mensagem, int codigo, const QString &sql);
    static ErroBanco de(const QSqlError &erro, const QString &sql);
    // The refusal of a statement sent on `db` at `inicio`: how long it ran
    // tells a wait that reached its transaction's limit (see esperaEsgotada).
    static ErroBanco doComando(const QSqlError &erro, const QString &sql, const QSqlDatabase &db,
                               std::chrono::steady_clock::time_point inicio);

    QString mensagem() const { return m_mensagem; }
    int codigo() const { return m_codigo; }
    QString sql() const { return m_sql; }
    // The engine gave up waiting for a row another transaction holds, at
    // the limit of the statement's transaction (see Transacao).
    bool esperaEsgotada() const { return m_esperaEsgotada; }
    // The row the statement meets was changed by a transaction that was
    // still open when this one began (-913: update conflict, deadlock), and
    // the wait did not run out: the holder committed meanwhile. The
    // statement's transaction is then spent; a new one sees that change.
    bool conflito() const;

private:
    QString m_mensagem;
    int m_codigo;
    QString m_sql;
    bool m_esperaEsgotada = false;
};
