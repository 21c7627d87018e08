/*
 * Counts properties by status and offer, sums their areas, and reads those areas from the
 * database. Rows go one at a time into the running totals of TotaisSituacao, and the vacancy
 * percentage is worked out from whatever has been summed so far. The area lookup and the status
 * wording stand apart and share no state with the totals.
 */
#include "properties/reports/SituacaoImoveis.h"

#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"

#include <QSet>

void TotaisSituacao::Somar(const LinhaSituacao &l)
{
    const QString s = l.status.trimmed();
    if (s == QLatin1String("L") && l.ofertaLocacao) {
        ++locados;
        m2Locados += l.area;
    }
    if (s == QLatin1String("D") && l.ofertaLocacao) {
        ++disponiveis;
        m2Disponiveis += l.area;
    }
    // Tested apart from the rental case: an available 50 m² property offered both ways adds 50 to
    // m2Disponiveis and to m2EmOferta.
    if (s == QLatin1String("D") && l.ofertaVenda) {
        ++emOferta;
        m2EmOferta += l.area;
    }
    if (s == QLatin1String("V"))
        ++vendidos;
    if (s == QLatin1String("I"))
        ++naoOferta;
}

QString TotaisSituacao::PercentualVagos() const
{
    // Both areas are in the same units, so the scale cancels; 128 bits keep the multiplication by
    // 10000 from overflowing.
    const __int128 total = __int128(m2Disponiveis.units()) + m2Locados.units();
    qint64 centesimos = 0;
    if (total != 0) {
        // Hundredths of a percent, halves away from zero.
        const __int128 n = __int128(m2Disponiveis.units()) * 100 * 100;
        __int128 q = n / total;
        const __int128 r = n % total;
        // With 1 available and 31 rented, the quotient is 312 and twice the remainder equals the
        // total, so it becomes 313, or 3.13%.
        if (2 * (r < 0 ? -r : r) >= (total < 0 ? -total : total))
            q += (n < 0) != (total < 0) ? -1 : 1;
        centesimos = qint64(q);
    }
    return ds::Formato::FormatFloat(QStringLiteral("###,###,##0.00"), Currency::fromCents(centesimos).toSql(2)) + u'%';
}

QString PalavraSituacao(const QString &status)
{
    static const QHash<QString, QString> palavras = {
        {QStringLiteral("D"), QStringLiteral("DISPONÍVEL")}, {QStringLiteral("L"), QStringLiteral("LOCADO")},
        {QStringLiteral("R"), QStringLiteral("RESERVADO")},  {QStringLiteral("I"), QStringLiteral("NÃO OFERTA")},
        {QStringLiteral("V"), QStringLiteral("VENDIDO")},
    };
    return palavras.value(status.trimmed());
}

QHash<int, Currency> LerAreasImoveis(const QSqlDatabase &db, const QList<int> &codigos)
{
    QHash<int, Currency> areas;
    if (codigos.isEmpty())
        return areas;
    const QSet<int> pedidos(codigos.cbegin(), codigos.cend());
    // One statement per characteristics table, the types bound: the area of
    // each property of those types, kept for the codes asked for.
    struct Fonte
    {
        const char *tabela, *imovel, *area, *tipo1, *tipo2;
    };
    static const Fonte fontes[] = {
        {"DADAPTOS", "DA_IMOVEL", "DA_AREATOTAL", "AP", "AP"},
        {"DADCASAS", "DC_IMOVEL", "DC_AREACONSTR", "CR", "CC"},
        {"DADLOJAS", "DL_IMOVEL", "DL_AREAPRIVATIVA", "LJ", "LJ"},
        {"DADSALAS", "DS_IMOVEL", "DS_AREAPRIVATIVA", "SL", "SL"},
        {"DADGALPA", "DG_IMOVEL", "DG_AREAGALPAO", "GL", "GL"},
        {"DADTERRE", "DT_IMOVEL", "DT_AREA", "TR", "TR"},
    };
    for (const Fonte &f : fontes) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select D.%2 as CODIGO, D.%3 as AREA from %1 D join IMOVEIS IM on IM.IM_CODIGO = D.%2 "
                                "where IM.IM_TIPO = :TIPO1 or IM.IM_TIPO = :TIPO2")
                     .arg(QLatin1String(f.tabela), QLatin1String(f.imovel), QLatin1String(f.area)));
        // Both parameters are always bound; a table with a single type repeats it, so one
        // statement text also serves the two house types.
        q.setParam(QStringLiteral("TIPO1"), QLatin1String(f.tipo1));
        q.setParam(QStringLiteral("TIPO2"), QLatin1String(f.tipo2));
        q.open();
        for (; !q.eof(); q.next()) {
            const int codigo = q.asInteger(QStringLiteral("CODIGO"));
            const Currency area = q.asCurrency(QStringLiteral("AREA"));
            // A code without a positive area is absent from the result, not present with zero.
            if (area > Currency() && pedidos.contains(codigo))
                areas.insert(codigo, area);
        }
    }
    return areas;
}
