#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// Advances a numbering column of one row by one and returns the new value,
// in one statement (UPDATE … SET x = x + 1 … RETURNING x): two workstations
// never receive the same number. It runs in the transaction open on `db`
// (the save that uses the number, so a rollback gives the number back);
// with none open the statement is a transaction of its own, and a conflict
// with another workstation's advance is tried again for as long as the
// workstation waits for a locked row (RegistroTransacoes::LimitePadrao). Inside a caller's
// transaction such a conflict reaches the caller, whose whole save must
// start again. The row is the one whose `colunaChave` equals `chave`; an
// empty `colunaChave` means the table's one row (the settings). An empty
// column counts as 0. Table and column names are the program's own and are
// checked and quoted. Throws ErroBanco when no row matched or the engine refused.
qint64 AvancarContador(const QSqlDatabase &db, const QString &tabela, const QString &coluna,
                       const QString &colunaChave = {}, const QVariant &chave = {});

// The forms of that one statement that some counters need. The stored value
// counts as at least `minimo`; the column becomes that value + `passo`, kept
// below `modulo` when one is given (its last digits); with `esperado` the row
// moves only while it holds that value.
struct PassoContador
{
    qint64 passo = 1;
    qint64 minimo = 0;
    qint64 modulo = 0;
    std::optional<qint64> esperado;
};
// The value the row held (at least `minimo`), or none when `esperado` was
// not met. Same transaction and retry rules as AvancarContador.
std::optional<qint64> MoverContador(const QSqlDatabase &db, const QString &tabela, const QString &coluna,
                                    const QString &colunaChave, const QVariant &chave, const PassoContador &passo);
