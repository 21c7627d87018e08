/*
 * Builds the filtered ledger queries of one sale and computes its totals. The query builders touch
 * no database: they return the SQL text with the map of values for its placeholders, while the
 * totals functions take a connection and run one sum per ledger figure. Apart from the plain
 * broker query, the WHERE clauses are joined from a list of fragments, where an empty fragment
 * means no restriction and must be left out. Realizado, Previsto and condicaoTipo serve both
 * sides, so changing one of them moves lists and totals together.
 */
#include "sales/ConsultaLancamentosVenda.h"

#include "platform/data/SqlQuery.h"

#include <QStringList>

namespace {

// A comparison with NULL is not true in SQL, so the IS NULL arm is what keeps entries without
// VL_LANCAMENTOTIPO here. With Previsto it splits the ledger in two: a 'P' row is a forecast, any
// other row is realised, and none is both.
const QString Realizado = QStringLiteral("((VL_LANCAMENTOTIPO <> 'P') OR (VL_LANCAMENTOTIPO IS NULL))");
const QString Previsto = QStringLiteral("(VL_LANCAMENTOTIPO = 'P')");

QString condicaoTipo(TipoLancamentos tipo, bool semTipoEmAmbos)
{
    switch (tipo) {
    case TipoLancamentos::Comissoes:
        return semTipoEmAmbos ? QStringLiteral("((VL_TIPO = 'C') OR (VL_TIPO IS NULL))") : QStringLiteral("(VL_TIPO = 'C')");
    case TipoLancamentos::Outras:
        return semTipoEmAmbos ? QStringLiteral("((VL_TIPO <> 'C') OR (VL_TIPO IS NULL))") : QStringLiteral("(VL_TIPO <> 'C')");
    case TipoLancamentos::Todos:
        break;
    }
    return {};
}

// The sum of one direction's values of the sale under the conditions.
Currency somar(const QSqlDatabase &db, int venda, const char *debCred, QStringList condicoes, std::optional<int> corretor = {})
{
    // An empty fragment left in the list would put two "and" side by side and break the statement.
    condicoes.removeAll(QString());
    SqlQuery q(db);
    q.setSql(QStringLiteral("select sum(VL_VALOR) from VENDALANCAMENTOS where VL_DEBCRED = :PDEBCRED and VL_VENDA = :PVENDA")
             + (condicoes.isEmpty() ? QString() : QStringLiteral(" and ") + condicoes.join(QStringLiteral(" and "))));
    q.setParam(QStringLiteral("PDEBCRED"), QString::fromLatin1(debCred));
    q.setParam(QStringLiteral("PVENDA"), venda);
    // The value is bound exactly when a broker is given, so the caller must place :PCORRETOR in a
    // condition in that same case.
    if (corretor)
        q.setParam(QStringLiteral("PCORRETOR"), *corretor);
    q.open();
    return Currency::fromVariant(q.value(0));
}

Currency lerValor(const QSqlDatabase &db, const QString &sql, const QVariantMap &parametros)
{
    SqlQuery q(db);
    q.setSql(sql);
    for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
        q.setParam(p.key(), p.value());
    q.open();
    return Currency::fromVariant(q.value(0)).rounded2();
}

} // namespace

ConsultaSql ConsultaLancamentos(int venda, const FiltroLancamentos &f)
{
    QStringList condicoes{QStringLiteral("VL.VL_VENDA = :PVL_VENDA")};
    QVariantMap parametros{{QStringLiteral("PVL_VENDA"), venda}};
    const QString tipo = condicaoTipo(f.tipo, f.semTipoEmAmbos);
    if (!tipo.isEmpty())
        condicoes << tipo;
    // Equal flags add no condition, so both ticked and both unticked list the same rows. With
    // previsoes true and realizados false, only 'P' rows remain.
    if (f.previsoes != f.realizados)
        condicoes << (f.previsoes ? Previsto : Realizado);
    if (f.corretor) {
        condicoes << QStringLiteral("VL.VL_CORRETOR = :PVL_CORRETOR");
        parametros.insert(QStringLiteral("PVL_CORRETOR"), *f.corretor);
    }
    return {SqlLancamentosVenda + QStringLiteral(" where ") + condicoes.join(QStringLiteral(" AND "))
                + QStringLiteral(" ORDER BY VL_PREVISAO DESC, VL_DATA DESC"),
            parametros};
}

TotaisLancamentos CalcularTotais(const QSqlDatabase &db, int venda, std::optional<int> corretor)
{
    // Without a broker the fragment has no placeholder, which matches somar binding none.
    const QString doCorretor = corretor ? QStringLiteral("VL_CORRETOR = :PCORRETOR") : QStringLiteral("(VL_CORRETOR IS NULL)");
    // With false here, a row without VL_TIPO enters neither the commission sums nor the other
    // sums.
    const QString comissao = condicaoTipo(TipoLancamentos::Comissoes, false);
    const QString outras = condicaoTipo(TipoLancamentos::Outras, false);
    TotaisLancamentos t;
    t.outrasRecebido = somar(db, venda, "C", {doCorretor, outras, Realizado}, corretor);
    t.outrasPago = somar(db, venda, "D", {doCorretor, outras, Realizado}, corretor);
    t.previstoOutrasReceber = somar(db, venda, "C", {doCorretor, outras, Previsto}, corretor);
    t.previstoOutrasPagar = somar(db, venda, "D", {doCorretor, outras, Previsto}, corretor);
    t.previstoComissoesReceber = somar(db, venda, "C", {doCorretor, comissao, Previsto}, corretor);
    t.previstoComissoesPagar = somar(db, venda, "D", {doCorretor, comissao, Previsto}, corretor);
    t.comissoesRecebido = somar(db, venda, "C", {doCorretor, comissao, Realizado}, corretor);
    // Every payment of commission counts unless one broker is chosen.
    t.comissoesPago = somar(db, venda, "D", {corretor ? doCorretor : QString(), comissao, Realizado}, corretor);
    // Counts over the whole sale, whatever the broker or type, so it can be true while the four
    // forecast sums above find no row.
    t.temPrevisoes = !lerValor(db, QStringLiteral("SELECT COUNT(*) FROM VENDALANCAMENTOS WHERE VL_LANCAMENTOTIPO = 'P' AND VL_VENDA = :PVENDA"),
                               {{QStringLiteral("PVENDA"), venda}})
                          .isZero();
    if (corretor) {
        // If the broker has several participant rows in the sale, the one with the lowest
        // VP_SEQUENCIA gives the value.
        t.totalComissao = lerValor(db, QStringLiteral("SELECT FIRST 1 VP_VALOR FROM VENDAPARTICIPANTES WHERE VP_VENDA = :PVENDA AND "
                                                      "VP_CORRETOR = :PCORRETOR ORDER BY VP_SEQUENCIA"),
                                   {{QStringLiteral("PVENDA"), venda}, {QStringLiteral("PCORRETOR"), *corretor}});
        // With a broker the balance is what he is still owed: a share of 500,00 with 200,00 paid
        // leaves 300,00. Without one, below, it is commission received less commission paid.
        t.saldo = t.totalComissao - t.comissoesPago;
    } else {
        t.totalComissao = lerValor(db, QStringLiteral("SELECT SUM(VP_VALOR) FROM VENDAPARTICIPANTES WHERE VP_VENDA = :PVENDA"),
                                   {{QStringLiteral("PVENDA"), venda}});
        t.saldo = t.comissoesRecebido - t.comissoesPago;
    }
    return t;
}

TotaisMovimentacoes CalcularTotaisMovimentacoes(const QSqlDatabase &db, int venda, const FiltroLancamentos &f)
{
    // Here a row without type counts only under "Todos".
    const QString tipo = condicaoTipo(f.tipo, false);
    // Applied to the credits alone; the debits are summed over the entries of brokers too.
    const QString semCorretor = QStringLiteral("VL_CORRETOR is null");
    TotaisMovimentacoes t;
    if (f.realizados) {
        t.recebido = somar(db, venda, "C", {semCorretor, tipo, Realizado});
        t.pago = somar(db, venda, "D", {tipo, Realizado});
    }
    // Taken before the forecasts are read, so they never enter the balance.
    t.saldo = t.recebido - t.pago;
    if (f.previsoes) {
        t.previstoReceber = somar(db, venda, "C", {semCorretor, tipo, Previsto});
        t.previstoPagar = somar(db, venda, "D", {tipo, Previsto});
    }
    return t;
}

ConsultaSql ConsultaMovimentacao(int venda, const FiltroMovimentacao &f)
{
    // Slot 0 is the empty fragment and the other slots follow the order of the screen's items, so
    // reordering the items means reordering these arrays. qBound keeps the index inside them: 5 is
    // read as 2, -1 as 0.
    static const QString pagadores[] = {{}, QStringLiteral("VL_PAGADOR = 'C'"), QStringLiteral("VL_PAGADOR = 'V'")};
    static const QString movimentacoes[] = {{}, QStringLiteral("(VL_TIPO = 'C')"), QStringLiteral("(VL_TIPO = 'O')")};
    static const QString tipos[] = {{}, QStringLiteral("VL_DEBCRED = 'D'"), QStringLiteral("VL_DEBCRED = 'C'")};
    QStringList condicoes{QStringLiteral("VL_VENDA = :PVL_VENDA"), f.previsoes ? Previsto : Realizado,
                          pagadores[qBound(0, f.pagador, 2)], movimentacoes[qBound(0, f.movimentacoes, 2)], tipos[qBound(0, f.tipo, 2)]};
    QVariantMap parametros{{QStringLiteral("PVL_VENDA"), venda}};
    // Zero asks for entries without a broker, a positive number for that broker, and a negative
    // one adds no condition.
    if (f.corretor == 0) {
        condicoes << QStringLiteral("(VL_CORRETOR is null)");
    } else if (f.corretor > 0) {
        condicoes << QStringLiteral("(VL_CORRETOR = :PVL_CORRETOR)");
        parametros.insert(QStringLiteral("PVL_CORRETOR"), f.corretor);
    }
    // Both ends are included, and an entry with NULL VL_DATA drops out once a period is set.
    if (f.periodo) {
        condicoes << QStringLiteral("((VL_DATA >= :PDATAINI) and (VL_DATA <= :PDATAFIM))");
        parametros.insert(QStringLiteral("PDATAINI"), f.periodo->first);
        parametros.insert(QStringLiteral("PDATAFIM"), f.periodo->second);
    }
    // Must run after the last fragment is added and before the join, because unrestricted choices
    // left empty strings in the list.
    condicoes.removeAll(QString());
    return {SqlLancamentosVenda + QStringLiteral(" where ") + condicoes.join(QStringLiteral(" AND ")), parametros};
}

ConsultaSql ConsultaMovimentacaoCorretor(int venda, int corretor)
{
    return {SqlLancamentosVenda + QStringLiteral(" where VL_VENDA = :PVL_VENDA AND VL_CORRETOR = :PVL_CORRETOR"),
            {{QStringLiteral("PVL_VENDA"), venda}, {QStringLiteral("PVL_CORRETOR"), corretor}}};
}
