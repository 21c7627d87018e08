/*
 * Computes the amounts of an early termination and turns them into parcel rows, working from its
 * arguments alone. AluguelProporcional and MultaRescisoria give the two amounts, CalcularValores
 * joins them into the tenant's and the owner's totals, and each total then goes to its own parcel
 * builder. A reason for a zero or replaced amount is appended to the caller's critiques, not
 * thrown. Totals and builders share DividirEmParcelas, so the parcel value shown and the rows
 * generated agree.
 */
#include "contracts/ciclo/CalculoRescisao.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Dinheiro.h"

namespace CalculoRescisao {

namespace {

const QString DescricaoPadrao = QStringLiteral("Multa rescisória");
const QString MultaZerada =
    QStringLiteral("Locação não esta selecionada para cobrar multa rescisória ou o valor da multa encontra-se em branco!");

// The day of `dia` in the month of `mes`, or that month's last day.
QDate DiaNoMes(int dia, const QDate &mes)
{
    return QDate(mes.year(), mes.month(), qMin(dia, mes.daysInMonth()));
}

Currency MultaComputada(const Contrato &c, QStringList &criticas)
{
    if (!c.cobraMulta || !c.valorMulta)
        return {};
    const Currency multa = *c.valorMulta;
    const int i = MesesDecorridos(c.inicioContrato, c.fimLocacao);
    const int prazo = c.mesesContrato.value_or(0);
    const auto restante = [&]() -> Currency {
        // A fine of 3000.00 on a 30-month term ended after 12 months leaves 3000 × 18 / 30 =
        // 1800.00. A term missing or run out leaves nothing, which keeps the divisor above zero
        // and the amount from going negative.
        if (prazo <= 0 || i >= prazo)
            return {};
        return ValorProporcional(multa, prazo - i, prazo);
    };
    if (c.fimLocacao.isValid() && c.mesesMinimo && *c.mesesMinimo > 0) {
        const QDate inicioMes(c.inicioContrato.year(), c.inicioContrato.month(), 1);
        // Six months from 31/08/2023 end on 29/02/2024. A termination on that very day counts as
        // the minimum served.
        const QDate fimMinimo = DiaNoMes(c.inicioContrato.day(), inicioMes.addMonths(*c.mesesMinimo));
        if (fimMinimo > c.fimLocacao)
            return restante();
        criticas << QStringLiteral("Período mínimo da locação para efetivo da multa ") + QString::number(*c.mesesMinimo)
                        + QStringLiteral(" mêses. Cobrado somente valor da locação!");
        return c.valor;
    }
    if (prazo <= 0)
        return ValorProporcional(multa, i, 30);
    return restante();
}

} // namespace

Currency AluguelProporcional(const Contrato &c, QStringList &criticas)
{
    if (!c.fimLocacao.isValid()) {
        criticas << QStringLiteral("Locação ") + QString::number(c.codigo) + QStringLiteral(" não foi encerrada");
        return {};
    }
    const int d = c.fimLocacao.day();
    const int b = c.diaBase;
    // Base 10 and an end on the 25th give 15 days; base 20 and an end on the 5th cross the month's
    // turn: 30 − 20 + 5 = 15. With base 1 the day number itself is the count.
    const int dias = b == 1 ? d : (b > d ? 30 - b + d : d - b);
    return ValorProporcional(c.valor, dias, 30);
}

int MesesDecorridos(const QDate &inicio, const QDate &fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return 0;
    const QDate mesFim(fim.year(), fim.month(), 1);
    QDate mes(inicio.year(), inicio.month(), 1);
    int i = 0;
    while (DiaNoMes(inicio.day(), mes) < fim) {
        mes = mes.addMonths(1);
        ++i;
        // Reaching the termination's month ends the count whatever the day: 15/01 to 20/04 gives
        // 3, as does 15/01 to 10/04. When both dates share a month this test is never met and the
        // loop condition stops it: 10/01 to 20/01 gives 1.
        if (mes == mesFim)
            break;
    }
    return i;
}

Currency MultaRescisoria(const Contrato &c, QStringList &criticas)
{
    const Currency multa = MultaComputada(c, criticas);
    if (multa.isZero())
        criticas << MultaZerada;
    return multa;
}

Valores CalcularValores(Currency proporcional, Currency multa, int parcelasLocatario, Currency taxa, int parcelasProprietario)
{
    Valores v;
    v.totalLocatario = proporcional + multa;
    // The list has at least one entry, so constFirst is valid; the last parcel may differ from
    // this one by cents.
    v.parcelaLocatario = DividirEmParcelas(v.totalLocatario, parcelasLocatario).constFirst();
    v.totalProprietario = v.totalLocatario - ValorDoPercentual(v.totalLocatario, taxa);
    v.parcelaProprietario = DividirEmParcelas(v.totalProprietario, parcelasProprietario).constFirst();
    return v;
}

QList<Currency> DividirEmParcelas(Currency total, int parcelas)
{
    const int n = qMax(parcelas, 1);
    const Currency parcela = ValorProporcional(total, 1, n);
    QList<Currency> r(n, parcela);
    // 100.00 in 3 gives 33.33, 33.33 and 33.34; 200.00 in 3 gives 66.67, 66.67 and 66.66. Taking
    // the last by subtraction makes the parcels add up to the total.
    r.last() = total - parcela * (n - 1);
    return r;
}

QString DescricaoParcela(const QString &descricao, int n, int parcelas)
{
    const QString base = descricao.trimmed().isEmpty() ? DescricaoPadrao : descricao;
    if (parcelas <= 1)
        return base;
    return base + QStringLiteral(", P.") + QString::number(n) + u'/' + QString::number(parcelas);
}

// The sample is one letter because an empty description would become the default text; the + 1
// gives that letter back. A column of 50 leaves 41.
int TamanhoDescricao(int tamanhoColuna)
{
    // Parcel counts have at most two digits: ", P.99/99".
    return tamanhoColuna - DescricaoParcela(QStringLiteral("x"), 99, 99).size() + 1;
}

namespace {

QDate Vencimento(int dia, const QString &referencia)
{
    const QDate mes = PrimeiroDiaReferencia(referencia);
    return mes.isValid() ? DiaNoMes(dia, mes) : QDate();
}

} // namespace

QList<Parcela> ParcelasLocatario(const QString &descricao, int parcelas, Currency total, const QString &primeiraReferencia,
                                 int diaVencimento)
{
    const QList<Currency> valores = DividirEmParcelas(total, parcelas);
    QList<Parcela> r;
    QString ref = primeiraReferencia;
    for (int n = 1; n <= valores.size(); ++n) {
        // This month dates the row and is also the next row's reference. From "03/24" with due day
        // 10: due 10/04/2024, then "04/24" due 10/05/2024.
        const QString vencimento = ProximaReferencia(ref);
        r << Parcela{DescricaoParcela(descricao, n, valores.size()), ref, Vencimento(diaVencimento, vencimento), valores.at(n - 1)};
        ref = vencimento;
    }
    return r;
}

QList<Parcela> ParcelasProprietario(const QString &descricao, int parcelas, Currency total, const QString &primeiraReferencia,
                                    int diaProprietario, int diaLocatario, const QList<Coproprietario> &coproprietarios)
{
    Currency soma;
    for (const Coproprietario &c : coproprietarios)
        soma += c.percentual;
    const bool dividir = soma >= Currency::fromInt(1);

    const QList<Currency> valores = DividirEmParcelas(total, parcelas);
    QList<Parcela> r;
    QString ref = primeiraReferencia;
    for (int n = 1; n <= valores.size(); ++n) {
        QString vencimento = ProximaReferencia(ref);
        // With the tenant due on the 10th, an owner due on the 5th gets the "03/24" parcel on
        // 05/05/2024, since 05/04 comes before the tenant's day; an owner due on the 15th gets it
        // on 15/04/2024.
        if (diaProprietario < diaLocatario)
            vencimento = ProximaReferencia(vencimento);
        const Parcela principal{DescricaoParcela(descricao, n, valores.size()), ref, Vencimento(diaProprietario, vencimento),
                                valores.at(n - 1)};
        r << principal;
        const qsizetype linhaPrincipal = r.size() - 1;
        if (dividir) {
            for (const Coproprietario &c : coproprietarios) {
                Parcela cota = principal;
                cota.valor = ValorDoPercentual(principal.valor, c.percentual);
                cota.coproprietario = c.cliente;
                // Shares are computed on the untouched `principal`, so their order does not
                // matter: 1000.00 with 30 % and 20 % gives 300.00 and 200.00 and leaves 500.00.
                // The main row is reached by index because appending to `r` may move its elements.
                r[linhaPrincipal].valor -= cota.valor;
                r << cota;
            }
        }
        ref = ProximaReferencia(ref);
    }
    return r;
}

} // namespace CalculoRescisao
