#pragma once

#include <QSqlDatabase>
#include <QString>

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

// A transaction on a connection that rolls back unless committed.
class Transacao
{
public:
    explicit Transacao(QSqlDatabase db);
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    void commit();
    void rollback();

private:
    QSqlDatabase m_db;
    bool m_ativa = false;
};
