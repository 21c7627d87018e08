#include "common/data/Contador.h"

#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/EscritaLinha.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/SqlQuery.h"

#include <chrono>

namespace {

// Firebird's SQL code for an update that met another transaction's change.
constexpr int ConflitoAtualizacao = -913;

} // namespace

std::optional<qint64> MoverContador(const QSqlDatabase &db, const QString &tabela, const QString &coluna,
                                    const QString &colunaChave, const QVariant &chave, const PassoContador &passo)
{
    const QString c = IdentificadorSql(coluna);
    const QString atual = QStringLiteral("MAXVALUE(COALESCE(") + c + QStringLiteral(", 0), CAST(:PMINIMO AS BIGINT))");
    QString novo = atual + QStringLiteral(" + CAST(:PPASSO AS BIGINT)");
    if (passo.modulo > 0)
        novo = QStringLiteral("MOD(") + novo + QStringLiteral(", CAST(:PMODULO AS BIGINT))");
    QString sql = QStringLiteral("UPDATE ") + IdentificadorSql(tabela) + QStringLiteral(" SET ") + c + QStringLiteral(" = ") + novo;
    QStringList condicoes;
    if (!colunaChave.isEmpty())
        condicoes << IdentificadorSql(colunaChave) + QStringLiteral(" = :PCHAVE");
    if (passo.esperado)
        condicoes << QStringLiteral("COALESCE(") + c + QStringLiteral(", 0) = CAST(:PESPERADO AS BIGINT)");
    if (!condicoes.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    // A searched update that matched no row still answers, with nulls: the
    // new value, never null on a matched row, tells them apart.
    sql += QStringLiteral(" RETURNING OLD.") + c + QStringLiteral(", NEW.") + c;

    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PMINIMO"), passo.minimo);
    q.setParam(QStringLiteral("PPASSO"), passo.passo);
    if (passo.modulo > 0)
        q.setParam(QStringLiteral("PMODULO"), passo.modulo);
    if (!colunaChave.isEmpty())
        q.setParam(QStringLiteral("PCHAVE"), chave);
    if (passo.esperado)
        q.setParam(QStringLiteral("PESPERADO"), *passo.esperado);
    // Another workstation numbering one save after another frees the row
    // only for an instant at a time, so no count of tries is enough: the
    // advance keeps trying for as long as a locked row is waited for.
    const auto limite = std::chrono::steady_clock::now() + RegistroTransacoes::LimitePadrao();
    for (;;) {
        try {
            q.open();
            break;
        } catch (const ErroBanco &erro) {
            if (erro.codigo() != ConflitoAtualizacao || Transacao::Aberta(db) || std::chrono::steady_clock::now() >= limite)
                throw;
        }
    }
    if (q.eof() || q.value(1).isNull()) {
        if (passo.esperado)
            return std::nullopt;
        throw ErroBanco(QStringLiteral("Contador %1.%2 sem registro").arg(tabela, coluna), 0, sql);
    }
    return std::max(q.value(0).isNull() ? qint64(0) : q.value(0).toLongLong(), passo.minimo);
}

qint64 AvancarContador(const QSqlDatabase &db, const QString &tabela, const QString &coluna, const QString &colunaChave,
                       const QVariant &chave)
{
    return *MoverContador(db, tabela, coluna, colunaChave, chave, PassoContador{}) + 1;
}
