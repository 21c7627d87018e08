/*
 * Reads the statuses, rental dates and monthly offer counts from the database and turns them into
 * the points of the situation chart. The readers each run one query into plain lists or maps; the
 * monthly series are then computed from those in memory, so several periods can be drawn from one
 * reading of the rentals. Months are handled as their first day and become reference text only
 * when a point is made.
 */
#include "properties/reports/SeriesSituacaoImoveis.h"

#include "common/library/FuncoesData.h"
#include "platform/data/SqlQuery.h"

#include <functional>

namespace situacao_grafico {
namespace {

QDate PrimeiroDia(const QDate &data)
{
    return QDate(data.year(), data.month(), 1);
}

// Each month of the period, in order.
template<class F>
void ParaCadaMes(const Periodo &periodo, F &&f)
{
    // Starts from the first day so that any day in `inicio` covers its whole month: 15 March to 1
    // May gives March, April and May. Needs a valid `inicio`; an end before the first month gives
    // no calls.
    for (QDate mes = PrimeiroDia(periodo.inicio); mes <= periodo.fim; mes = mes.addMonths(1))
        f(mes);
}

// The rentals whose `data` falls in each month of the period, from the first
// month that has one to the last.
QList<Ponto> PorMes(const QList<Vigencia> &vigencias, const Periodo &periodo, const std::function<QDate(const Vigencia &)> &data)
{
    // The limits are widened to whole months, so a date late in the last month still counts when
    // `fim` is its first day.
    const QDate de = PrimeiroDia(periodo.inicio);
    const QDate ate = UltimoDiaMes(periodo.fim);
    QMap<QDate, int> contagem;
    for (const Vigencia &v : vigencias) {
        const QDate d = data(v);
        if (d.isValid() && d >= de && d <= ate)
            ++contagem[PrimeiroDia(d)];
    }
    QList<Ponto> pontos;
    if (contagem.isEmpty())
        return pontos;
    // Walks the calendar rather than the map, so gaps become points of 0: two rentals in February
    // and one in April give 2, 0, 1. The empty test above is needed because firstKey() requires an
    // entry.
    for (QDate mes = contagem.firstKey(); mes <= contagem.lastKey(); mes = mes.addMonths(1))
        pontos.append({DataParaReferencia(mes), contagem.value(mes)});
    return pontos;
}

} // namespace

QString TextoStatus(const QString &status)
{
    static const QMap<QString, QString> textos{{QStringLiteral("D"), QStringLiteral("DISPONÍVEL")},
                                               {QStringLiteral("L"), QStringLiteral("LOCADO")},
                                               {QStringLiteral("R"), QStringLiteral("RESERVADO")},
                                               {QStringLiteral("I"), QStringLiteral("NÃO OFERTA")},
                                               {QStringLiteral("V"), QStringLiteral("VENDIDO")}};
    return textos.value(status.trimmed());
}

QList<Fatia> LerSituacao(const QSqlDatabase &db, Oferta oferta)
{
    // COUNT(IM_STATUS) skips nulls, so properties without a status form a group whose count is 0.
    QString sql = QStringLiteral("SELECT IM_STATUS, COUNT(IM_STATUS) FROM IMOVEIS");
    if (oferta == Oferta::Locacao)
        sql += QStringLiteral(" where IM_OFERTA_LOCACAO = 'S'");
    else if (oferta == Oferta::Venda)
        sql += QStringLiteral(" where IM_OFERTA_VENDA = 'S'");
    sql += QStringLiteral(" GROUP BY IM_STATUS");
    SqlQuery q(db);
    q.setSql(sql);
    QList<Fatia> fatias;
    for (q.open(); !q.eof(); q.next()) {
        const QString status = q.value(0).toString().trimmed();
        fatias.append({status, TextoStatus(status), q.value(1).toInt()});
    }
    return fatias;
}

QList<Vigencia> LerVigencias(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select LO_DATAINICIOCONTR, LO_DATAFIMLOCACAO, LO_EXCLUIDA from LOCACOES"));
    QList<Vigencia> vigencias;
    // A null date becomes an invalid QDate, which the counts below test with isValid().
    for (q.open(); !q.eof(); q.next())
        vigencias.append({q.value(0).toDate(), q.value(1).toDate(), q.value(2).toString().trimmed() == QLatin1String("S")});
    return vigencias;
}

std::optional<QDate> PrimeiroMesLocacao(const QList<Vigencia> &vigencias)
{
    std::optional<QDate> primeiro;
    for (const Vigencia &v : vigencias)
        if (v.inicio.isValid() && (!primeiro || v.inicio < *primeiro))
            primeiro = v.inicio;
    // Moved back to the first day only after the earliest date is found. Archived rentals take
    // part too, and those without a valid start are ignored.
    if (primeiro)
        primeiro = PrimeiroDia(*primeiro);
    return primeiro;
}

QList<Ponto> NovasPorMes(const QList<Vigencia> &vigencias, const Periodo &periodo)
{
    return PorMes(vigencias, periodo, [](const Vigencia &v) { return v.inicio; });
}

QList<Ponto> EncerradasPorMes(const QList<Vigencia> &vigencias, const Periodo &periodo)
{
    return PorMes(vigencias, periodo, [](const Vigencia &v) { return v.fim; });
}

QList<Ponto> AtivasPorMes(const QList<Vigencia> &vigencias, const Periodo &periodo, bool arquivoMorto)
{
    QList<Ponto> pontos;
    ParaCadaMes(periodo, [&](const QDate &mes) {
        const QDate ultimo = UltimoDiaMes(mes);
        int n = 0;
        for (const Vigencia &v : vigencias)
            if ((arquivoMorto || !v.arquivada) && v.inicio.isValid() && v.inicio <= mes && (!v.fim.isValid() || v.fim >= ultimo))
                ++n;
        pontos.append({DataParaReferencia(mes), n});
    });
    return pontos;
}

Ofertas LerOfertas(const QSqlDatabase &db, const Periodo &periodo)
{
    QStringList meses;
    ParaCadaMes(periodo, [&](const QDate &mes) { meses << DataParaReferencia(mes); });
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT OI_CODIGO, OI_MESREF, OI_QTDE FROM OFERTAIMOVEIS WHERE OI_CODIGO between 1 and 3"));
    Ofertas ofertas;
    for (q.open(); !q.eof(); q.next()) {
        const QString mes = q.value(1).toString().trimmed();
        // Rows outside the period are dropped by comparing reference texts. If a code has two rows
        // for a month, the one read last stays.
        if (meses.contains(mes))
            ofertas[q.value(0).toInt()][mes] = q.value(2).toInt();
    }
    return ofertas;
}

QList<Ponto> OfertasPorMes(const Ofertas &ofertas, int codigo, const Periodo &periodo)
{
    // value() leaves the map unchanged and gives an empty one for an unknown code, so the line is
    // then all zeros.
    const QMap<QString, int> doCodigo = ofertas.value(codigo);
    QList<Ponto> pontos;
    ParaCadaMes(periodo, [&](const QDate &mes) {
        const QString referencia = DataParaReferencia(mes);
        pontos.append({referencia, doCodigo.value(referencia)});
    });
    return pontos;
}

} // namespace situacao_grafico
