#include "common/data/ExclusaoSite.h"

#include "platform/data/SqlQuery.h"

void IncluirExclusaoSite(const QSqlDatabase &db, const QString &NossoNumero, const QString &Recibo, const QString &Descricao)
{
    const QString nossoNumero = NossoNumero.trimmed();
    const QString recibo = Recibo.trimmed();
    if (nossoNumero.isEmpty() && recibo.isEmpty())
        return;
    SqlQuery cf(db);
    cf.setSql(QStringLiteral("select CF_BOLETOSRECIBOSSITE, CF_ENVIARRECIBOBOLETO from CONFIGURACOES"));
    cf.open();
    if (!cf.eof()
        && (cf.asString(QStringLiteral("CF_BOLETOSRECIBOSSITE")) == QLatin1String("D")
            || cf.asInteger(QStringLiteral("CF_ENVIARRECIBOBOLETO")) == 2))
        return;
    cf.close();
    SqlQuery q(db);
    const bool titulo = !nossoNumero.isEmpty();
    q.setSql(titulo ? QStringLiteral("INSERT INTO EXCLUIRDOSITE (NOSSONUMERO, DESCRICAO) VALUES (:PVALOR, :PDESCRICAO)")
                    : QStringLiteral("INSERT INTO EXCLUIRDOSITE (RECIBO, DESCRICAO) VALUES (:PVALOR, :PDESCRICAO)"));
    q.setParam(QStringLiteral("PVALOR"), titulo ? nossoNumero : recibo);
    q.setParam(QStringLiteral("PDESCRICAO"), Descricao);
    q.execSql();
}
