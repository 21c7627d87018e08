/*
 * Supplies the forecast with its opening balances, its row filter and its running daily balance.
 * Movements and balances are matched by the same book code, -1 for the cash book and otherwise a
 * bank account's code, so one filter can be applied to both. PrevisaoDiaria expects the rows
 * already filtered and the opening balance already chosen by its caller.
 */
#include "finance/movements/PrevisaoSaldo.h"

#include "ledger/ContasBancarias.h"
#include "ledger/Saldos.h"

#include <QHash>

QList<SaldoInicial> LerSaldosIniciais(const QSqlDatabase &db, const QDate &de)
{
    const QString dia = de.toString(QStringLiteral("dd/MM/yyyy"));
    const auto saldo = [&](Razao::Livro livro, const Razao::FiltroSaldos &filtro) {
        return Razao::LerSaldos(db, livro, de, de, filtro).saldoInicial();
    };
    QList<SaldoInicial> saldos;
    saldos.append({QStringLiteral("Saldo inicial do caixa: Dia ") + dia, saldo(Razao::Livro::Caixa, {}), -1});
    const QList<Razao::ContaBancaria> contas = Razao::ContasBancarias(db);
    // With no account registered, the whole current account ledger stands as a single balance
    // under code 1.
    if (contas.isEmpty())
        saldos.append({QStringLiteral("Saldo inicial da conta bancária: Dia ") + dia, saldo(Razao::Livro::ContaCorrente, {}), 1});
    QList<int> codigos;
    for (const Razao::ContaBancaria &c : contas)
        codigos << c.codigo;
    // Paired with the accounts by index below, so `codigos` must keep the order of `contas`.
    const QList<Currency> dasContas = Razao::SaldosIniciaisDasContas(db, codigos, de);
    for (qsizetype i = 0; i < contas.size(); ++i) {
        const Razao::ContaBancaria &c = contas.at(i);
        // The label without its holder: bank, branch and account.
        const QString conta = c.rotulo.left(c.rotulo.indexOf(QStringLiteral("  ")));
        // A label without the double space is kept whole, because indexOf then gives -1 and
        // left(-1) returns the full text.
        saldos.append({(QStringLiteral("Saldo inicial da conta ") + conta + QStringLiteral("  (") + dia + u')').left(50),
                       dasContas.at(i), c.codigo});
    }
    return saldos;
}

namespace {

bool NaoZero(const std::optional<Currency> &v) { return v && !v->isZero(); }

} // namespace

bool FiltroMovimentos::aceita(const Movimento &m) const
{
    if (!informacoesSobre.isEmpty() && m.informacoesSobre != informacoesSobre)
        return false;
    switch (saldo) {
    case Saldo::Todos:
        break;
    case Saldo::Caixa:
        if (m.previsaoEntrada != -1)
            return false;
        break;
    case Saldo::ContaBancaria:
        // With no account chosen, any code except -1 passes, -99 included.
        if (!m.previsaoEntrada || (conta ? *m.previsaoEntrada != *conta : *m.previsaoEntrada == -1))
            return false;
        break;
    }
    if (dia.isValid() && m.venctoPgto != dia)
        return false;
    if (valores == Valores::ReceberPagar && !NaoZero(m.valorReceberPagar))
        return false;
    if (valores == Valores::RecebidoPago && !NaoZero(m.valorRecebidoPago))
        return false;
    return true;
}

bool FiltroMovimentos::aceita(const SaldoInicial &s) const
{
    switch (saldo) {
    case Saldo::Todos:
        return true;
    case Saldo::Caixa:
        return s.contaBancaria == -1;
    case Saldo::ContaBancaria:
        return conta ? s.contaBancaria == *conta : s.contaBancaria != -1;
    }
    return true;
}

// Gives one entry for each day of the period, even without rows. Outgoing amounts are already
// negative, so everything is simply added: from 100, a day with 50 to receive and -30 to pay
// closes at 120, and an empty next day stays at 120.
QList<DiaPrevisao> PrevisaoDiaria(const QDate &de, const QDate &ate, const QList<const Movimento *> &visiveis, Currency saldoInicial)
{
    struct Somas
    {
        Currency quitado, receber, pagar;
    };
    QHash<QDate, Somas> porDia;
    for (const Movimento *m : visiveis) {
        // Rows outside the period are dropped, not carried into the opening balance.
        if (!m->venctoPgto.isValid() || m->venctoPgto < de || m->venctoPgto > ate)
            continue;
        Somas &s = porDia[m->venctoPgto];
        if (m->valorRecebidoPago)
            s.quitado += *m->valorRecebidoPago;
        if (m->valorReceberPagar && *m->valorReceberPagar > Currency())
            s.receber += *m->valorReceberPagar;
        if (m->valorReceberPagar && *m->valorReceberPagar < Currency())
            s.pagar += *m->valorReceberPagar;
    }
    QList<DiaPrevisao> dias;
    Currency saldo = saldoInicial;
    for (QDate d = de; d.isValid() && d <= ate; d = d.addDays(1)) {
        const Somas s = porDia.value(d);
        saldo += s.quitado + s.receber + s.pagar;
        DiaPrevisao dia{d, saldo, std::nullopt, std::nullopt};
        // Left unset instead of zero on days with nothing to receive; the same goes for payments.
        if (!s.receber.isZero())
            dia.receber = s.receber;
        if (!s.pagar.isZero())
            dia.pagar = s.pagar;
        dias.append(dia);
    }
    return dias;
}
