#pragma once

#include <QString>
#include <QStringList>

// Empty Firebird databases for an installation, made through the client
// library itself (the SQL driver cannot create a database): dialect 3,
// default character set WIN1252, page size 8192, with the procedure
// SET_CONTEXTO that tells the audit triggers who is working.
namespace CriacaoBanco {

// Creates one database at `caminho` (which must not exist). On failure returns
// false and, when given, fills `erro` with the engine's text.
bool CriarBanco(const QString &caminho, QString *erro = nullptr);

// The four sibling databases kept beside the main one: VELQUORA.FDB gives
// VELQUORA_FOTOS.FDB, VELQUORA_ARQUIVOS.FDB, VELQUORA_DOCUMENTOS.FDB and
// VELQUORA_SGQ.FDB in the same folder.
QString CaminhoIrmao(const QString &principal, const QString &sufixo);
QStringList SufixosIrmaos();

// Creates the main database and its siblings, each only when missing, each
// under CaminhoEmCriacao and renamed to its own name once created.
bool CriarBancosInstalacao(const QString &principal, QString *erro = nullptr);
QString CaminhoEmCriacao(const QString &caminho);

} // namespace CriacaoBanco
