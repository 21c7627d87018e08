/*
 * Reads bank accounts from CONFIGURACOES_COBRANCA and turns their rows into ContaBancaria values
 * with a ready display label. The look-ups share one statement built by Consulta, which fixes the
 * ordering by code and the column order that DaLinha reads by position. ContasBancarias walks the
 * whole result; the other look-ups add a condition and take the first row through Primeira.
 */
#include "ledger/ContasBancarias.h"

#include "common/data/PortaLivros.h"
#include "platform/data/SqlQuery.h"

namespace Razao {

namespace {

// `condicao` is pasted right after the predicate, so it must be empty or begin with " and". A new
// column goes at the end of the list, or the indexes in DaLinha shift.
QString Consulta(const QString &condicao, const QString &predicado = QLatin1String(CondicaoContaBancaria))
{
    return QStringLiteral("select CC_CODIGO, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, "
                          "CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_RAZAOIMOB, CC_AGENCIA "
                          "from CONFIGURACOES_COBRANCA where %1%2 order by CC_CODIGO")
        .arg(predicado, condicao);
}

ContaBancaria DaLinha(const SqlQuery &q)
{
    const auto texto = [&q](int i) { return q.value(i).toString().trimmed(); };
    return {q.value(0).toInt(), RotuloConta(texto(1), texto(2), texto(3), texto(4), texto(5), texto(6)), q.value(7)};
}

// Rows come ordered by code, so with several matches the lowest code wins; an empty result gives
// nullopt.
std::optional<ContaBancaria> Primeira(SqlQuery &q)
{
    q.open();
    if (q.eof())
        return std::nullopt;
    return DaLinha(q);
}

} // namespace

QString ContaBancaria::entrada() const
{
    return QString::number(codigo) + QStringLiteral("  ") + rotulo;
}

QString RotuloConta(const QString &banco, const QString &agencia, const QString &digitoAgencia, const QString &numero,
                    const QString &digitoConta, const QString &razao)
{
    return banco + u' ' + agencia + u'-' + digitoAgencia + u' ' + numero + u'-' + digitoConta + QStringLiteral("  ") + razao;
}

QList<ContaBancaria> ContasBancarias(const QSqlDatabase &db)
{
    QList<ContaBancaria> contas;
    SqlQuery q(db);
    q.setSql(Consulta({}));
    for (q.open(); !q.eof(); q.next())
        contas.append(DaLinha(q));
    return contas;
}

std::optional<ContaBancaria> ContaBancariaDe(const QSqlDatabase &db, int codigo)
{
    SqlQuery q(db);
    q.setSql(Consulta(QStringLiteral(" and CC_CODIGO = :PCODIGO")));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    return Primeira(q);
}

std::optional<ContaBancaria> ContaDoCodigo(const QSqlDatabase &db, int codigo)
{
    SqlQuery q(db);
    // "1 = 1" takes the place of the book's predicate: the where clause stays valid before " and",
    // and collection accounts pass.
    q.setSql(Consulta(QStringLiteral(" and CC_CODIGO = :PCODIGO"), QStringLiteral("1 = 1")));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    return Primeira(q);
}

std::optional<ContaBancaria> ContaBancariaPadrao(const QSqlDatabase &db, std::optional<int> agencia)
{
    SqlQuery q(db);
    q.setSql(Consulta(agencia ? QStringLiteral(" and CC_CONTAPADRAO = 'S' and CC_AGENCIA = :PAGENCIA")
                              : QStringLiteral(" and CC_CONTAPADRAO = 'S'")));
    if (agencia)
        q.setParam(QStringLiteral("PAGENCIA"), *agencia);
    return Primeira(q);
}

} // namespace Razao
