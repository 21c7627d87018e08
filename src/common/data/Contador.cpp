#include "common/data/Contador.h"

#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/SqlQuery.h"

namespace {

// Firebird's SQL code for an update that met another transaction's change.
constexpr int ConflitoAtualizacao = -913;
constexpr int Tentativas = 100;

} // namespace

qint64 AvancarContador(const QSqlDatabase &db, const QString &tabela, const QString &coluna, const QString &colunaChave,
                       const QVariant &chave)
{
    const QString c = IdentificadorSql(coluna);
    QString sql = QStringLiteral("UPDATE ") + IdentificadorSql(tabela) + QStringLiteral(" SET ") + c + QStringLiteral(" = COALESCE(")
                  + c + QStringLiteral(", 0) + 1");
    if (!colunaChave.isEmpty())
        sql += QStringLiteral(" WHERE ") + IdentificadorSql(colunaChave) + QStringLiteral(" = :PCHAVE");
    sql += QStringLiteral(" RETURNING ") + c;

    SqlQuery q(db);
    q.setSql(sql);
    if (!colunaChave.isEmpty())
        q.setParam(QStringLiteral("PCHAVE"), chave);
    for (int tentativa = 1;; ++tentativa) {
        try {
            q.open();
            break;
        } catch (const ErroBanco &erro) {
            if (erro.codigo() != ConflitoAtualizacao || Transacao::Aberta(db) || tentativa == Tentativas)
                throw;
        }
    }
    if (q.eof() || q.value(0).isNull())
        throw ErroBanco(QStringLiteral("Contador %1.%2 sem registro").arg(tabela, coluna), 0, sql);
    return q.value(0).toLongLong();
}
