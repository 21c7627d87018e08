/*
 * Gathers the month, proration and rent rules used by a receipt run, as free functions that keep
 * no state. Months travel as "MM/YY" texts and are turned into dates by LerReferencia, with the
 * years read as 2000 to 2099. An unreadable month gives an invalid date, which callers test; only
 * DiaDoMes turns it into an exception. The day-counting functions return special values for a
 * whole period, so their results cannot be multiplied without a check.
 */
#include "receipt_run/ExecucaoComum.h"

#include "common/library/FuncoesData.h"
#include "receipt_run/GeracaoLocatario.h"

QString Chave(int codigo, const QString &mes) { return QString::number(codigo) + u'/' + mes; }
QString Aparado(const QVariant &v) { return v.toString().trimmed(); }

namespace {

// "MM/YY" as its two numbers, whatever their range.
bool LerReferencia(const QString &texto, int &mes, int &ano)
{
    if (texto.size() != 5 || texto.at(2) != u'/')
        return false;
    int digitos[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Skips the slash: digits 0 and 1 come from positions 0 and 1, digits 2 and 3 from
        // positions 3 and 4.
        const char16_t c = texto.at(i < 2 ? i : i + 1).unicode();
        if (c < u'0' || c > u'9')
            return false;
        digitos[i] = c - u'0';
    }
    mes = digitos[0] * 10 + digitos[1];
    ano = digitos[2] * 10 + digitos[3];
    return true;
}

} // namespace

QDate InicioDoMes(const QString &mes)
{
    int m = 0, a = 0;
    // A month outside 1 to 12, as in "13/24", passes LerReferencia but yields an invalid QDate.
    return LerReferencia(mes, m, a) ? QDate(2000 + a, m, 1) : QDate();
}

QDate DiaDoMesApos(int dia, const QString &mes, int n)
{
    int m = 0, a = 0;
    // Texts that the arithmetic below cannot take go step by step through ProximaReferencia, so
    // the result follows its rules.
    if (!LerReferencia(mes, m, a) || m < 1 || m > 12) {
        QString r = mes;
        for (int i = 0; i < n; ++i)
            r = ProximaReferencia(r);
        const QDate primeiro = InicioDoMes(r);
        return primeiro.isValid() ? QDate(primeiro.year(), primeiro.month(), dia) : QDate();
    }
    // The two-digit years turn from 99 to 00.
    const int k = m - 1 + n;
    // For "11/99" and n = 3, k is 13: the year becomes (99 + 1) % 100 = 0 and the month 2, so
    // February 2000. A day that month lacks gives an invalid date.
    return QDate(2000 + (a + k / 12) % 100, k % 12 + 1, dia);
}

QDate DiaDoMes(int dia, const QString &mes, int contrato, const QString &mesDoRecibo)
{
    const QDate d = DiaDoMesApos(dia, mes, 0);
    if (!d.isValid())
        throw ErroDataRecibo(QString::number(dia).rightJustified(2, u'0') + u'/' + mes, contrato,
                             mesDoRecibo.isEmpty() ? mes : mesDoRecibo);
    return d;
}

bool MesmoMes(const QDate &a, const QDate &b)
{
    return a.isValid() && b.isValid() && a.year() == b.year() && a.month() == b.month();
}

int DiasDoMes(const QDate &d, bool comercial) { return comercial ? 30 : d.daysInMonth(); }
int DiaProporcional(const QDate &d, bool comercial) { return comercial ? std::min(d.day(), 30) : d.day(); }
Currency Proporcional(Currency valor, qint64 dias, qint64 base) { return (valor * dias).dividedBy(base); }
Currency Percentual(Currency valor, Currency percentual)
{
    // What valor.percent(percentual.toSql(4)) gives, without the text: the
    // units' product over Scale × 100, a half away from zero.
    __int128 n = __int128(valor.units()) * percentual.units();
    // The sign is set aside so that rounding works on the magnitude: 2.5 times d becomes 3, and
    // -2.5 times d becomes -3.
    const bool negativo = n < 0;
    if (negativo)
        n = -n;
    constexpr __int128 d = __int128(Currency::Scale) * 100;
    __int128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    return Currency::fromUnits(int64_t(negativo ? -q : q));
}

QString TextoBonificacao(int diaPgtoLoc, const QString &mes, const QString &tirarBonus)
{
    QString texto = QStringLiteral("Bonif Ref ao mês ") + mes;
    if (tirarBonus != u"S")
        return texto;
    if (diaPgtoLoc > 9)
        return texto + QStringLiteral(" Válida até ") + QString::number(diaPgtoLoc) + u'/' + mes;
    return texto + QStringLiteral(" Válida até 0") + QString::number(diaPgtoLoc) + u'/' + mes;
}

// Both ends are included: "11/23" to "01/24" gives three months. The list is empty when either end
// is unreadable or `de` is later than `ate`.
QStringList MesesEntre(const QString &de, const QString &ate)
{
    QStringList meses;
    const QDate fim = InicioDoMes(ate);
    QDate d = InicioDoMes(de);
    if (!d.isValid() || !fim.isValid())
        return meses;
    for (; d <= fim; d = d.addMonths(1))
        meses.append(DataParaReferencia(d));
    return meses;
}

QDate InicioCobranca(const ContratoRecibo &c)
{
    const QDate s = InicioDoMes(c.inicioCobranca);
    return s.isValid() ? s : c.inicioLocacao;
}

QString PrimeiroMes(const ParametrosExecucao &p, const ContratoRecibo &c)
{
    if (!p.acumulado)
        return p.mesInicial;
    const QDate s = InicioCobranca(c);
    // Without any usable start date, the accumulated run covers just its last month.
    return s.isValid() ? DataParaReferencia(s) : p.mesFinal;
}

Currency ValorPeloHistorico(const QList<ReajusteContrato> &reajustes, Currency valor, const QDate &inicio,
                            const QDate &fim, bool arredondarSegundo, bool &reajustado, bool reajustadoNoInicio)
{
    Currency r = valor;
    for (const ReajusteContrato &h : reajustes) {
        if (h.data >= inicio && h.data <= fim) {
            // Days of the period before the adjustment. For a period from the 1st and an
            // adjustment on the 11th, k is 10: going from 900 to 1200 gives 300 + 800 = 1100.
            const qint64 k = inicio.daysTo(h.data);
            if (k != 0) {
                const Currency segundo = Proporcional(h.reajustado, 30 - k);
                r = Proporcional(h.anterior, k).rounded2() + (arredondarSegundo ? segundo.rounded2() : segundo);
                reajustado = true;
            } else {
                r = h.reajustado;
                reajustado = reajustado || reajustadoNoInicio;
            }
            break;
        }
        // This adjustment predates the period, so its rent is already in force, and the older ones
        // behind it no longer matter.
        if (h.data <= fim)
            break;
        // The adjustment comes after the period, so its effect is undone; the loop goes on to
        // older ones, which may undo more.
        r = h.anterior;
        reajustado = true;
    }
    return r;
}

qint64 DiasCobradosDiaBaseUm(const QDate &ini, const QDate &fim, const QDate &m1, bool comercial, bool inicioConta,
                             bool excecaoFevereiro)
{
    const int dm = DiasDoMes(m1, comercial);
    if (MesmoMes(ini, m1) && MesmoMes(fim, m1)) {
        const int ds = DiaProporcional(ini, comercial), de = DiaProporcional(fim, comercial);
        // From the 10th to the 20th is 11 days; from the 1st to the month's last day is the whole
        // month, hence 0.
        return ds != 1 || de != dm ? de - ds + 1 : 0;
    }
    if (MesmoMes(ini, m1) && ini.day() != 1 && inicioConta)
        return DiasDoMes(ini, comercial) - DiaProporcional(ini, comercial) + 1;
    if (MesmoMes(fim, m1)) {
        const int de = DiaProporcional(fim, comercial);
        // In a commercial month February 28 gives 28 against 30 and would be charged as 28 days;
        // this exception makes it a whole month.
        const bool fevereiroInteiro = excecaoFevereiro && fim.month() == 2 && fim.day() == (AnoBissexto(fim.year()) ? 29 : 28);
        if (de != dm && !fevereiroInteiro)
            return de;
    }
    return 0;
}

// The order of the tests matters: the first rules out leases outside the period, and the second
// needs both ends inside before the later ones look at a single end. For March 10 to April 9, a
// running lease that starts on March 20 is charged 21 days.
qint64 DiasCobradosOutroDiaBase(const QDate &ini, const QDate &fim, const QDate &x, const QDate &y)
{
    if ((ini.isValid() && ini >= y) || (fim.isValid() && fim < x))
        return -1;
    if (ini > x && fim.isValid() && fim <= y)
        return ini.daysTo(fim) + 1;
    if (ini > x)
        return ini.daysTo(y) + 1;
    if (fim.isValid() && fim >= x && fim <= y)
        return x.daysTo(fim) + 1;
    return 0;
}
