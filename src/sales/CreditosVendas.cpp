/*
 * Builds a credit report for a given list of sales: a block per sale and a summary of twelve
 * months. CalcularCreditos first loads the sales into a map by code, then adds ledger sums and, if
 * asked, detail lines to the entries found there. It next picks the sales to report, and that
 * choice limits the monthly figures, so the steps cannot be swapped. The ledger queries share one
 * condition on type and entry kind, whose two values are bound by parametros.
 */
#include "sales/CreditosVendas.h"

#include "common/library/FuncoesData.h"
#include "platform/data/SqlQuery.h"

#include <set>
#include <algorithm>

namespace {

// The comparison is exact, so the caller trims the stored code first. An unknown or empty code
// shows as "-".
QString lancado(const QString &codigo)
{
    if (codigo == QStringLiteral("N"))
        return QStringLiteral("Não Lançado");
    if (codigo == QStringLiteral("B"))
        return QStringLiteral("Conta Bancária");
    if (codigo == QStringLiteral("C"))
        return QStringLiteral("Caixa");
    return QStringLiteral("-");
}

// Must be called for every query that contains the shared condition, as both placeholders come
// from it.
void parametros(SqlQuery &q, const ConfiguracaoCreditos &c)
{
    q.setParam(QStringLiteral("PTIPO"), c.tipo);
    q.setParam(QStringLiteral("PLANCAMENTO"), c.lancamento);
}

} // namespace

// For type "O" and for forecasts this is the sum of the ledger debits; otherwise it is the
// commission stored on the sale itself.
Currency VendaCredito::primeiroValor(const ConfiguracaoCreditos &c) const
{
    if (c.tipo == QStringLiteral("O") || c.previsao())
        return debitos;
    return comissao;
}

std::vector<QDate> MesesCreditos(const QDate &hoje, bool previsao)
{
    std::vector<QDate> meses;
    // Starting from day 1 keeps addMonths from shortening a date, as it would from the 31st. For
    // 15/03/2024 a forecast runs from March 2024 to February 2025, and otherwise the list goes
    // back from March 2024 to April 2023.
    QDate mes(hoje.year(), hoje.month(), 1);
    for (int i = 0; i < 12; ++i) {
        meses.push_back(mes);
        mes = mes.addMonths(previsao ? 1 : -1);
    }
    return meses;
}

RelatorioCreditos CalcularCreditos(const QSqlDatabase &db, const std::vector<int> &vendas, const ConfiguracaoCreditos &c, const QDate &hoje)
{
    // A column name cannot be bound as a parameter, so it is joined into the SQL, and it comes
    // from these two literals alone.
    const QString data = c.previsao() ? QStringLiteral("VL_PREVISAO") : QStringLiteral("VL_DATA");
    const QString condicao = QStringLiteral(" WHERE VL_TIPO = :PTIPO AND VL_LANCAMENTOTIPO = :PLANCAMENTO");

    std::map<int, VendaCredito> lidas;
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("SELECT VE.VE_CODIGO, CL.CL_NOME, IM.IM_ENDERECO, VE.VE_COMISSAO FROM VENDAS VE "
                                "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = VE.VE_COMPRADOR "
                                "LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = VE.VE_IMOVEL"));
        q.open();
        const std::set<int> pedidas(vendas.begin(), vendas.end());
        for (; !q.eof(); q.next()) {
            const int codigo = q.value(0).toInt();
            // The query reads the whole sales table and the requested codes are picked out here. A
            // requested code with no sale gets no map entry, and the later steps skip it.
            if (!pedidas.count(codigo))
                continue;
            VendaCredito &v = lidas[codigo];
            v.venda = codigo;
            v.comprador = q.value(1).toString();
            v.endereco = q.value(2).toString();
            v.comissao = Currency::fromVariant(q.value(3));
        }
    }
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("SELECT VL_VENDA, VL_DEBCRED, SUM(VL_VALOR), COUNT(*) FROM VENDALANCAMENTOS") + condicao
                 + QStringLiteral(" GROUP BY VL_VENDA, VL_DEBCRED"));
        parametros(q, c);
        q.open();
        for (; !q.eof(); q.next()) {
            const auto v = lidas.find(q.value(0).toInt());
            if (v == lidas.end())
                continue;
            const QString dc = q.value(1).toString().trimmed();
            if (dc == QStringLiteral("C")) {
                v->second.creditos = Currency::fromVariant(q.value(2));
                // The number of entries is taken from the credit group, so debits are not counted
                // in it.
                v->second.quantidade = q.value(3).toInt();
            } else if (dc == QStringLiteral("D")) {
                v->second.debitos = Currency::fromVariant(q.value(2));
            }
        }
    }
    if (c.detalhado) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("SELECT VL_VENDA, ") + data
                 + QStringLiteral(", VL_PAGADOR, VL_LANCARCAIXACONTACORRENTE, VL_HISTORICO, VL_FORMA, VL_VALOR FROM VENDALANCAMENTOS") + condicao
                 + QStringLiteral(" AND VL_DEBCRED = 'C' ORDER BY VL_VENDA, ") + data + QStringLiteral(", VL_CODDIGO"));
        parametros(q, c);
        q.open();
        for (; !q.eof(); q.next()) {
            const auto v = lidas.find(q.value(0).toInt());
            if (v == lidas.end())
                continue;
            v->second.linhas.push_back({q.value(1).toDate(),
                                        q.value(2).toString().trimmed() == QStringLiteral("C") ? QStringLiteral("Comprador") : QStringLiteral("Vendedor"),
                                        lancado(q.value(3).toString().trimmed()), q.value(4).toString(), q.value(5).toString(),
                                        Currency::fromVariant(q.value(6))});
        }
    }

    RelatorioCreditos r;
    std::set<int> impressas;
    // Follows the order of `vendas`, and a code given twice is reported once. A forecast leaves
    // out sales whose credits are not above zero.
    for (int codigo : vendas) {
        const auto v = lidas.find(codigo);
        if (v == lidas.end() || impressas.count(codigo))
            continue;
        if (c.previsao() && !(v->second.creditos > Currency()))
            continue;
        impressas.insert(codigo);
        r.vendas.push_back(v->second);
    }

    const std::vector<QDate> meses = MesesCreditos(hoje, c.previsao());
    // The months may run forwards or backwards, so the ends are searched for instead of taken from
    // front and back. Without UltimoDiaMes the range would stop on the first day of the latest
    // month.
    const QDate primeiro = *std::min_element(meses.begin(), meses.end());
    const QDate ultimo = UltimoDiaMes(*std::max_element(meses.begin(), meses.end()));
    std::map<std::pair<int, int>, MesCreditos> porMes;
    // Creating the twelve entries first makes months without movement appear in the report.
    for (const QDate &m : meses)
        porMes[{m.year(), m.month()}].inicio = m;
    SqlQuery q(db);
    // The sale stays in the grouping so that rows of unreported sales can be skipped below;
    // several rows therefore add up in one month.
    q.setSql(QStringLiteral("SELECT VL_VENDA, EXTRACT(YEAR FROM ") + data + QStringLiteral("), EXTRACT(MONTH FROM ") + data
             + QStringLiteral("), VL_DEBCRED, SUM(VL_VALOR) FROM VENDALANCAMENTOS") + condicao + QStringLiteral(" AND ") + data
             + QStringLiteral(" >= :PINICIO AND ") + data + QStringLiteral(" <= :PFIM GROUP BY 1, 2, 3, 4"));
    parametros(q, c);
    q.setParam(QStringLiteral("PINICIO"), primeiro);
    q.setParam(QStringLiteral("PFIM"), ultimo);
    q.open();
    for (; !q.eof(); q.next()) {
        if (!impressas.count(q.value(0).toInt()))
            continue;
        const auto m = porMes.find({q.value(1).toInt(), q.value(2).toInt()});
        if (m == porMes.end())
            continue;
        const Currency valor = Currency::fromVariant(q.value(4));
        const QString dc = q.value(3).toString().trimmed();
        if (dc == QStringLiteral("C"))
            m->second.creditos += valor;
        else if (dc == QStringLiteral("D"))
            m->second.debitos += valor;
    }
    // The map is sorted by date, so walking `meses` restores the report's order, newest first when
    // looking back. The totals cover these twelve months, whereas the sums per sale have no date
    // limit.
    for (const QDate &m : meses) {
        const MesCreditos &mc = porMes[{m.year(), m.month()}];
        r.meses.push_back(mc);
        r.totalCreditos += mc.creditos;
        r.totalDebitos += mc.debitos;
    }
    return r;
}
