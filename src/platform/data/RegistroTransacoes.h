#pragma once

#include "platform/data/ErroBanco.h"

#include <QSqlDatabase>

#include <chrono>
#include <functional>
#include <optional>

// What the open transactions (Transacao) of this thread's connections tell
// the rest of the data layer.
//
// A transaction belongs to the attachment it began on, found again by the
// engine's handle it started, never by the connection's name. When that
// attachment goes (the connection was closed or reopened under it, or found
// dead by the connection monitor), the transaction is lost: its commit, every
// statement on its connection and every transaction begun on that connection
// before it ends throw ConexaoPerdida, and nothing of it is written.
//
// A Transacao that names no limit takes LimitePadrao(); one that asks for
// SemLimite waits without end for a row another transaction holds.

// The connection under a transaction was lost: nothing of it was written.
class ConexaoPerdida : public ErroBanco
{
public:
    ConexaoPerdida();
};

namespace RegistroTransacoes {

constexpr std::chrono::seconds SemLimite{0};

// The engine's handle of the transaction open on `db`, for running a
// statement in it; none when no transaction is open. Throws ConexaoPerdida
// when the open one is lost.
std::optional<quintptr> Motor(const QSqlDatabase &db);
// The connection was found dead under the transaction open on `db`.
void MarcarPerdida(const QSqlDatabase &db);
// Whether any transaction is open on this thread's connections.
bool AlgumaAberta();

// The limit of a transaction that names none: the program sets the
// workstation's (EsperaTrava) at start-up; 5 s until then.
void DefinirLimitePadrao(std::function<std::chrono::seconds()> limite);
std::chrono::seconds LimitePadrao();

} // namespace RegistroTransacoes
