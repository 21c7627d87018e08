#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

// A statement the database refused: the engine's own text, its SQL code
// (-803 duplicate, -530 foreign key, -625 missing value, -902 network/login, …)
// and the statement that was sent.
class ErroBanco : public std::runtime_error
{
public:
    ErroBanco(const QString &mensagem, int codigo, const QString &sql);
    static ErroBanco de(const QSqlError &erro, const QString &sql);

    QString mensagem() const { return m_mensagem; }
    int codigo() const { return m_codigo; }
    QString sql() const { return m_sql; }
    // The engine gave up waiting for a row another transaction holds, at
    // the limit of the statement's transaction (see Transacao).
    bool esperaEsgotada() const;

private:
    QString m_mensagem;
    int m_codigo;
    QString m_sql;
};
