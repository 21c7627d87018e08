/*
 * Turns a book, a period and a filter into one aggregate query and returns balances as entries
 * minus exits. CondicaoDoFiltro supplies condition texts and the parameters they name; LerSaldos
 * appends the texts to its own select and binds the parameters before opening it.
 * SaldosIniciaisDasContas skips that path: it groups the bank book's lines before the start date
 * by account and type, then picks out the wanted accounts.
 */
#include "ledger/Saldos.h"

#include "platform/data/SqlQuery.h"

#include <QHash>

#include <algorithm>

namespace Razao {

CondicaoFiltro CondicaoDoFiltro(Livro livro, const FiltroSaldos &filtro, const QString &livroAlias)
{
    const bool caixa = livro == Livro::Caixa;
    CondicaoFiltro c;
    // The account narrows the bank book alone, as the cost centre below narrows the cash book
    // alone; a value set for the other book is ignored. Presence is tested, not the value, so
    // account 0 filters too.
    if (!caixa && filtro.conta) {
        c.condicoes << livroAlias + QStringLiteral("CC_COBRANCA = :PCONTA");
        c.parametros.append({QStringLiteral("PCONTA"), *filtro.conta});
    }
    // The bank agency is read through CF whatever livroAlias is, so the caller's query must join
    // it. Under the left join of LerSaldos, a line without account has a null CF row and matches
    // Agencia::Sem.
    const QString agencia = caixa ? livroAlias + QStringLiteral("CX_AGENCIA") : QStringLiteral("CF.CC_AGENCIA");
    if (filtro.agencia == FiltroSaldos::Agencia::Sem) {
        c.condicoes << agencia + QStringLiteral(" is null");
    } else if (filtro.agencia == FiltroSaldos::Agencia::Uma) {
        c.condicoes << agencia + QStringLiteral(" = :PAGENCIA");
        c.parametros.append({QStringLiteral("PAGENCIA"), filtro.codigoAgencia});
    }
    if (caixa && filtro.centroDeCustos) {
        c.condicoes << livroAlias + QStringLiteral("CX_CENTRODECUSTOS = :PCENTRO");
        c.parametros.append({QStringLiteral("PCENTRO"), *filtro.centroDeCustos});
    }
    return c;
}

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
    const CondicaoFiltro condicao = CondicaoDoFiltro(livro, filtro, QStringLiteral("L."));
    if (!condicao.condicoes.isEmpty())
        sql += QStringLiteral(" and ") + condicao.sql();

    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("PINICIO"), inicio);
    // With start 10 March and end 1 March the limit is 9 March: the earlier sums stay complete and
    // no line reaches the period sums.
    q.setParam(QStringLiteral("PLIMITE"), std::max(inicio.addDays(-1), fim));
    for (const auto &[nome, valor] : condicao.parametros)
        q.setParam(nome, valor);
    q.open();
    return {Currency::fromVariant(q.value(0)), Currency::fromVariant(q.value(1)), Currency::fromVariant(q.value(2)),
            Currency::fromVariant(q.value(3))};
}

QList<Currency> SaldosIniciaisDasContas(const QSqlDatabase &db, const QList<int> &contas, const QDate &inicio)
{
    QHash<int, Currency> porConta;
    if (!contas.isEmpty()) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select L.CC_COBRANCA, L.CC_TIPO, sum(L.CC_VALOR) from CONTACORRENTE L "
                                "where L.CC_DATA < :PINICIO and L.CC_COBRANCA is not null group by L.CC_COBRANCA, L.CC_TIPO"));
        q.setParam(QStringLiteral("PINICIO"), inicio);
        for (q.open(); !q.eof(); q.next()) {
            // E adds and S subtracts, so the groups of an account fold into one signed balance;
            // lines of another type are left out.
            const QString tipo = q.value(1).toString();
            if (tipo == u"E")
                porConta[q.value(0).toInt()] += Currency::fromVariant(q.value(2));
            else if (tipo == u"S")
                porConta[q.value(0).toInt()] -= Currency::fromVariant(q.value(2));
        }
    }
    // An account without lines gets a default Currency, and one listed twice gets its balance
    // twice, so the result matches contas position by position.
    QList<Currency> saldos;
    for (const int c : contas)
        saldos << porConta.value(c);
    return saldos;
}

} // namespace Razao
