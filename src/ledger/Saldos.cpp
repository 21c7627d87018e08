#include "ledger/Saldos.h"

#include "platform/data/SqlQuery.h"

#include <algorithm>

namespace Razao {

Saldos LerSaldos(const QSqlDatabase &db, Livro livro, const QDate &inicio, const QDate &fim, const FiltroSaldos &filtro)
{
    const bool caixa = livro == Livro::Caixa;
    const QString p = caixa ? QStringLiteral("L.CX_") : QStringLiteral("L.CC_");
    QString sql = QStringLiteral("select sum(case when %1TIPO = 'E' and %1DATA < :PINICIO then %1VALOR end), "
                                 "sum(case when %1TIPO = 'S' and %1DATA < :PINICIO then %1VALOR end), "
                                 "sum(case when %1TIPO = 'E' and %1DATA >= :PINICIO then %1VALOR end), "
                                 "sum(case when %1TIPO = 'S' and %1DATA >= :PINICIO then %1VALOR end) from ")
                      .arg(p);
    sql += caixa ? QStringLiteral("CAIXA L") : QStringLiteral("CONTACORRENTE L left outer join CONFIGURACOES_COBRANCA CF on CF.CC_CODIGO = L.CC_COBRANCA");
    // One pass over the lines up to the later of the day before the start and the end.
    sql += QStringLiteral(" where %1DATA <= :PLIMITE").arg(p);
    if (!caixa && filtro.conta)
        sql += QStringLiteral(" and L.CC_COBRANCA = :PCONTA");
    const QString agencia = caixa ? QStringLiteral("L.CX_AGENCIA") : QStringLiteral("CF.CC_AGENCIA");
    if (filtro.agencia == FiltroSaldos::Agencia::Sem)
        sql += QStringLiteral(" and %1 is null").arg(agencia);
    else if (filtro.agencia == FiltroSaldos::Agencia::Uma)
        sql += QStringLiteral(" and %1 = :PAGENCIA").arg(agencia);
    if (caixa && filtro.centroDeCustos)
        sql += QStringLiteral(" and L.CX_CENTRODECUSTOS = :PCENTRO");

    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PINICIO"), inicio);
    q.setParam(QStringLiteral("PLIMITE"), std::max(inicio.addDays(-1), fim));
    if (!caixa && filtro.conta)
        q.setParam(QStringLiteral("PCONTA"), *filtro.conta);
    if (filtro.agencia == FiltroSaldos::Agencia::Uma)
        q.setParam(QStringLiteral("PAGENCIA"), filtro.codigoAgencia);
    if (caixa && filtro.centroDeCustos)
        q.setParam(QStringLiteral("PCENTRO"), *filtro.centroDeCustos);
    q.open();
    return {Currency::fromVariant(q.value(0)), Currency::fromVariant(q.value(1)), Currency::fromVariant(q.value(2)),
            Currency::fromVariant(q.value(3))};
}

} // namespace Razao
