/*
 * Creates the empty databases of an installation through the Firebird client library.
 * CriarBancosInstalacao derives the sibling paths from the main one, skips files that exist and
 * has CriarBanco make the others under a temporary name before renaming them. The first failure
 * ends the run; databases finished before it stay and are skipped on the next call.
 */
#include "platform/firebird/CriacaoBanco.h"

#include "platform/firebird/StatusMotor.h"

#include "platform/data/LiteralSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

namespace CriacaoBanco {
namespace {

// The procedure keeps its text in the session, where the audit triggers read it.
constexpr const char *ProcedimentoContexto =
    "CREATE PROCEDURE SET_CONTEXTO (TEXTO VARCHAR(100), NIVEL INTEGER) AS "
    "BEGIN RDB$SET_CONTEXT('USER_SESSION', 'CONTEXTO', :TEXTO); END";

} // namespace

bool CriarBanco(const QString &caminho, QString *erro)
{
    auto falha = [erro](const QString &texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    if (QFileInfo::exists(caminho))
        return falha(QStringLiteral("O banco de dados %1 já existe.").arg(caminho));
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath()))
        return falha(QStringLiteral("Não foi possível criar a pasta de %1.").arg(caminho));

    const QByteArray criar = QStringLiteral("CREATE DATABASE %1 USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252")
                                 .arg(ds::LiteralSql(QFileInfo(caminho).absoluteFilePath()))
                                 .toLocal8Bit();

    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0;
    // The engine fills `banco` here, with the new database left attached; a refusal returns at
    // once, with nothing to detach.
    if (isc_dsql_execute_immediate(status, &banco, &transacao, 0, criar.constData(), 3, nullptr))
        return falha(TextoStatusMotor(status));

    // The chain stops at the first refusal, so `status` still describes that step when its text is
    // taken, before the cleanup calls, which use arrays of their own.
    bool ok = isc_start_transaction(status, &transacao, 1, &banco, 0, nullptr) == 0
              && isc_dsql_execute_immediate(status, &banco, &transacao, 0, ProcedimentoContexto, 3, nullptr) == 0
              && isc_commit_transaction(status, &transacao) == 0;
    QString texto = ok ? QString() : TextoStatusMotor(status);
    // A successful commit zeroes the handle and a refused start leaves it 0, so a rollback runs
    // only for a transaction still open.
    if (!ok && transacao) {
        ISC_STATUS_ARRAY s2{};
        isc_rollback_transaction(s2, &transacao);
    }
    ISC_STATUS_ARRAY s3{};
    // Detached before the file is removed or the caller renames it, since the attachment keeps it
    // open.
    isc_detach_database(s3, &banco);
    if (!ok) {
        QFile::remove(caminho);
        return falha(texto);
    }
    return true;
}

QStringList SufixosIrmaos()
{
    return {QStringLiteral("_FOTOS"), QStringLiteral("_ARQUIVOS"), QStringLiteral("_DOCUMENTOS"), QStringLiteral("_SGQ")};
}

QString CaminhoIrmao(const QString &principal, const QString &sufixo)
{
    const QFileInfo info(principal);
    // Only the last suffix is split off: DADOS.2.FDB with _SGQ gives DADOS.2_SGQ.FDB, and a name
    // without a suffix gets no dot.
    const QString nome = info.completeBaseName() + sufixo + (info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
    // The folder is kept as written, so a relative path stays relative and a bare file name gives
    // a bare name.
    const QString pasta = principal.left(principal.size() - info.fileName().size());
    return pasta + nome;
}

QString CaminhoEmCriacao(const QString &caminho)
{
    return caminho + QStringLiteral(".criando");
}

bool CriarBancosInstalacao(const QString &principal, QString *erro)
{
    QStringList caminhos{principal};
    for (const QString &sufixo : SufixosIrmaos())
        caminhos << CaminhoIrmao(principal, sufixo);
    for (const QString &caminho : caminhos) {
        if (QFileInfo::exists(caminho))
            continue;
        // Made under another name and renamed once whole: a creation cut
        // short leaves only that name, which the next start makes again.
        const QString temporario = CaminhoEmCriacao(caminho);
        // CriarBanco refuses a path that exists, so a leftover temporary file has to go first.
        QFile::remove(temporario);
        if (!CriarBanco(temporario, erro))
            return false;
        if (!QFile::rename(temporario, caminho)) {
            if (erro)
                *erro = QStringLiteral("Não foi possível renomear %1 para %2.").arg(temporario, caminho);
            return false;
        }
    }
    return true;
}

} // namespace CriacaoBanco
