#include "properties/reports/SituacaoImoveis.h"

#include "common/data/Selecao.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"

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
    const __int128 total = __int128(m2Disponiveis.units()) + m2Locados.units();
    qint64 centesimos = 0;
    if (total != 0) {
        // Hundredths of a percent, halves away from zero.
        const __int128 n = __int128(m2Disponiveis.units()) * 100 * 100;
        __int128 q = n / total;
        const __int128 r = n % total;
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
    // The codes come from the property rows themselves; a statement takes a
    // batch of them (Firebird limits the statement's length).
    for (qsizetype i = 0; i < codigos.size(); i += LoteCondicao) {
        SqlQuery q(db);
        q.setSql(QStringLiteral(
                     "select IM.IM_CODIGO, case IM.IM_TIPO when 'AP' then DA.DA_AREATOTAL when 'CR' then DC.DC_AREACONSTR "
                     "when 'CC' then DC.DC_AREACONSTR when 'LJ' then DL.DL_AREAPRIVATIVA when 'SL' then DS.DS_AREAPRIVATIVA "
                     "when 'GL' then DG.DG_AREAGALPAO when 'TR' then DT.DT_AREA end as AREA from IMOVEIS IM "
                     "left outer join DADAPTOS DA on DA.DA_IMOVEL = IM.IM_CODIGO and IM.IM_TIPO = 'AP' "
                     "left outer join DADCASAS DC on DC.DC_IMOVEL = IM.IM_CODIGO and IM.IM_TIPO in ('CR', 'CC') "
                     "left outer join DADLOJAS DL on DL.DL_IMOVEL = IM.IM_CODIGO and IM.IM_TIPO = 'LJ' "
                     "left outer join DADSALAS DS on DS.DS_IMOVEL = IM.IM_CODIGO and IM.IM_TIPO = 'SL' "
                     "left outer join DADGALPA DG on DG.DG_IMOVEL = IM.IM_CODIGO and IM.IM_TIPO = 'GL' "
                     "left outer join DADTERRE DT on DT.DT_IMOVEL = IM.IM_CODIGO and IM.IM_TIPO = 'TR' "
                     "where %1")
                     .arg(CondicaoSelecao(QStringLiteral("IM.IM_CODIGO"), codigos.mid(i, LoteCondicao))));
        q.open();
        for (; !q.eof(); q.next()) {
            const Currency area = q.asCurrency(QStringLiteral("AREA"));
            if (area > Currency())
                areas.insert(q.asInteger(QStringLiteral("IM_CODIGO")), area);
        }
    }
    return areas;
}
