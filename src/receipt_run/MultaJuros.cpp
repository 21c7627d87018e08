/*
 * Works out the late fine and interest on one amount. LerRegrasMulta turns raw column values into
 * rules where an empty rate or zero days means "not set", and CalcularMultaJuros relies on that
 * when it skips a step. It finds the effective due date, then the fine, then the interest, and the
 * order in which they reach the total depends on the form of fine.
 */
#include "receipt_run/MultaJuros.h"

#include "common/library/FuncoesData.h"

namespace {

// A rate above 0 as its decimal text, else empty (no rate).
QString Taxa(const QVariant &v)
{
    const Currency c = Currency::fromVariant(v);
    return c > Currency() ? c.toSql(4) : QString();
}

int Dias(const QVariant &v)
{
    const int n = v.toInt();
    return n >= 1 ? n : 0;
}

// The threshold under which accumulated interest counts as none.
const Currency LimiteJuros = Currency::fromUnits(10);  // 0,001

} // namespace

RegrasMulta LerRegrasMulta(const std::function<QVariant(const char *)> &valor)
{
    RegrasMulta r;
    const QString forma = valor("MULTAFORMA").toString().trimmed();
    // An empty column keeps the struct's default, form "1".
    if (!forma.isEmpty())
        r.forma = forma;
    r.percentual = Taxa(valor("MULTAPERC"));
    r.diasMulta = Dias(valor("MULTADIAS"));
    r.percentualDia = Taxa(valor("MULTAPERCDIA"));
    const QString aoDia = valor("MULTAAODIA").toString().trimmed();
    if (!aoDia.isEmpty())
        r.limiteAoDia = aoDia;
    r.limiteDias = Dias(valor("MULTALIMITE"));
    r.jurosMora = Taxa(valor("JUROSMORA"));
    r.diasPeriodo = Dias(valor("JUROSATEDIA"));
    r.carencia = valor("CARENCIAJUROS").toString().trimmed() == QStringLiteral("S");
    r.diasCarencia = Dias(valor("CARENCIAJUROS_DIAS"));
    return r;
}

ResultadoMulta CalcularMultaJuros(const QString &tipo, const QDate &vencimento, Currency valorPago,
                                  const RegrasMulta &regras, const QDate &pagamento,
                                  const QString &multaLancamentos, const QString &vencFeriado)
{
    ResultadoMulta r{valorPago, {}, {}};
    if (valorPago <= Currency())
        return r;
    if (tipo != QStringLiteral("A") && tipo != QStringLiteral("P") && multaLancamentos == QStringLiteral("N"))
        return r;
    QDate vence = vencimento;
    // A due date moved forward from Saturday to Monday makes a Monday payment punctual, and later
    // delays count from Monday.
    if (vencFeriado != QStringLiteral("I") && !EhDiaUtil(vence, false)) {
        if (vencFeriado == QStringLiteral("A"))
            vence = DiaUtilAnterior(vence);
        else if (vencFeriado == QStringLiteral("P"))
            vence = ProximoDiaUtil(vence);
    }
    if (!vence.isValid() || !pagamento.isValid() || pagamento <= vence)
        return r;
    const qint64 atraso = vence.daysTo(pagamento);
    if (regras.forma == QStringLiteral("1")) {
        if (atraso >= regras.diasMulta && !regras.percentual.isEmpty())
            r.multa = valorPago.percent(regras.percentual);
    } else if (regras.forma == QStringLiteral("2") && !regras.percentualDia.isEmpty()) {
        qint64 dias = atraso;
        // The cap limits only the fine: 45 days late with a limit of 30 is fined for 30, while
        // interest still uses 45.
        if (regras.limiteAoDia == QStringLiteral("S") && regras.limiteDias > 0 && dias > regras.limiteDias)
            dias = regras.limiteDias;
        r.multa = valorPago.percent(regras.percentualDia) * dias;
        // Added before the interest, which therefore also runs on this fine; the form "1" fine is
        // added last and bears none. On 1000,00 with 1% for 2 periods, a daily fine of 33,00 gives
        // 20,66 interest, a single fine of 100,00 gives 20,00.
        r.valorPago += r.multa;
    }
    if (!regras.jurosMora.isEmpty() && regras.diasPeriodo > 0) {
        // Only whole periods count: 65 days in periods of 30 make 2, and the grace is taken off
        // that number.
        qint64 periodos = atraso / regras.diasPeriodo;
        if (regras.carencia)
            periodos -= regras.diasCarencia;
        if (periodos > 0) {
            const Currency porPeriodo = r.valorPago.percent(regras.jurosMora);
            for (qint64 k = 0; k < periodos; ++k) {
                r.juros += porPeriodo;
                // Tested at every step, so 0,0009 per period is reset each time and never builds
                // up.
                if (r.juros < LimiteJuros)
                    r.juros = Currency();
            }
            r.valorPago += r.juros;
        }
    }
    if (regras.forma == QStringLiteral("1"))
        r.valorPago += r.multa;
    return r;
}
