#pragma once

#include "platform/data/Conexao.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <initializer_list>

// The file store's own connections to the sibling databases. A reference is
// "server:path" (server "host" or "host/port"; empty = the embedded engine) or
// a bare path (embedded). Each reference gets one connection of its own,
// opened on first use with the user and password the main data module handed
// over, and reopened once when it was lost. The store never creates a database.
namespace armazem {

// User, password and the port for a server named without one; the main data
// module hands them over when it connects. Never written anywhere.
void DefinirAcesso(const QString &usuario, const QString &senha, const QString &portaPadrao = QStringLiteral("3050"));

// Why the last operation of the store failed (empty after a success): the
// caller shows it in its own message.
QString UltimoErro();

// Where a reference points; `banco` empty when the reference is unusable.
DadosConexao LerReferencia(const QString &referencia);

// A table the store keeps in a sibling, created on first use when missing.
struct Tabela
{
    const char *nome;
    const char *criacao;
};

// Runs `trabalho` on the reference's connection inside one transaction,
// after making sure the tables exist, and commits. A lost connection is
// reopened and the work run once more. Any failure rolls back, keeps its
// reason for UltimoErro() and returns false.
bool Executar(const QString &referencia, std::initializer_list<Tabela> tabelas,
              const std::function<void(QSqlDatabase &)> &trabalho);

// Records a failure of the caller's own (a file that cannot be read or
// written) for UltimoErro().
void DefinirErro(const QString &erro);
// Closes every connection of the store (end of the run, tests).
void FecharConexoes();

} // namespace armazem
