#include "common/data/ExclusaoSite.h"

#include "platform/data/SqlQuery.h"

void IncluirExclusaoSite(const QSqlDatabase &db, const QString &NossoNumero, const QString &Recibo, const QString &Descricao)
{
    const QString nossoNumero = NossoNumero.trimmed();
    const QString recibo = Recibo.trimmed();
    if (nossoNumero.isEmpty() && recibo.isEmpty())
        return;
    // The settings' first row decides in the same statement: a settlement
    // queues one row per title.
    SqlQuery q(db);
    const bool titulo = !nossoNumero.isEmpty();
    q.setSql(QStringLiteral("INSERT INTO EXCLUIRDOSITE (%1, DESCRICAO) SELECT CAST(:PVALOR AS VARCHAR(20)), CAST(:PDESCRICAO AS VARCHAR(200)) "
                            "FROM RDB$DATABASE WHERE COALESCE((SELECT FIRST 1 IIF(CF_BOLETOSRECIBOSSITE = 'D' OR CF_ENVIARRECIBOBOLETO = 2, 1, 0) "
                            "FROM CONFIGURACOES), 0) = 0")
                 .arg(titulo ? QStringLiteral("NOSSONUMERO") : QStringLiteral("RECIBO")));
    q.setParam(QStringLiteral("PVALOR"), titulo ? nossoNumero : recibo);
    q.setParam(QStringLiteral("PDESCRICAO"), Descricao);
    q.execSql();
}
