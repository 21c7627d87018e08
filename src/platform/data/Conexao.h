#pragma once

#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// Where a Firebird database lies. An empty `servidor` means the embedded
// engine: the file is opened by this process, no server is needed. Any other
// value names a server, reached as servidor/porta:banco.
struct DadosConexao
{
    QString servidor;
    QString porta = QStringLiteral("3050");
    QString banco;
    QString usuario = QStringLiteral("SYSDBA");
    QString senha;

    bool embarcado() const { return servidor.trimmed().isEmpty(); }
};

namespace Conexao {

// Opens (or reopens) the named connection. Throws ErroBanco on failure.
QSqlDatabase Abrir(const QString &nome, const DadosConexao &dados);
void Fechar(const QString &nome);

} // namespace Conexao

// A transaction on a connection that rolls back unless committed. Begun
// while another one is open on the same connection it is a savepoint of that
// one: its commit keeps its writes for the outer commit, its rollback undoes
// only them. So a routine that writes atomically works alone or inside a
// caller's transaction. Objects on one connection end in reverse order.
//
// `limite` bounds, for the transaction's whole life, how long any of its
// statements waits for a row another transaction holds (select … with lock,
// update, delete): past it the engine refuses the statement, an error for
// which ErroBanco::esperaEsgotada() holds. A transaction that names no limit
// takes the workstation's (RegistroTransacoes::LimitePadrao); one that asks
// for RegistroTransacoes::SemLimite waits without end. A savepoint runs under
// the limit of the transaction it is part of. A transaction whose attachment
// goes under it is lost (see RegistroTransacoes.h).
class Transacao
{
public:
    explicit Transacao(QSqlDatabase db, std::optional<std::chrono::seconds> limite = std::nullopt);
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    // A refused commit rolls the transaction back, then throws ErroBanco.
    void commit();
    void rollback();

    // Runs `passo` once the writes made so far reached the database: at
    // once when no transaction is open on `db`, else after the outermost
    // commit. A rollback drops the steps registered since its transaction began.
    static void AoConfirmar(const QSqlDatabase &db, std::function<void()> passo);
    // Whether a transaction of this class is open on `db`.
    static bool Aberta(const QSqlDatabase &db);
    // The limit of the transaction open on `db`; none when it waits without end.
    static std::optional<std::chrono::seconds> Limite(const QSqlDatabase &db);

private:
    void encerrar();

    QSqlDatabase m_db;
    bool m_ativa = false;
    QString m_pontoSalvo;  // empty for the outermost transaction
    qsizetype m_marca = 0; // steps registered before this one began
    quintptr m_motor = 0;  // the engine's handle of the outermost transaction
};
