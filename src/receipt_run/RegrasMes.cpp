/*
 * Works out, for one contract and one reference month, whether rent is charged, when it falls due
 * and how much each side's receipt carries, along with scheduled instalments, owner entries and
 * co-owners' shares. Nothing is kept between calls: results depend on the arguments, and some come
 * back through reference or pointer parameters. Both rent calculations take the rent by the
 * adjustments first, then the due date's discount, and prorate last; the owner's also adds the
 * passed-on fine and deducts the fee before prorating. The owner's calculation receives the fee
 * sources, the fine and the extra-fee flag ready-made, so FontesDoContrato, MultaDoLocatario and
 * MesTaxa13 belong before it.
 */
#include "receipt_run/RegrasMes.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Dinheiro.h"
#include "receipt_run/ExecucaoComum.h"

namespace {

const QString S = QStringLiteral("S");

// Day `dia` of the month `n` months after `m`; a day that month lacks ends
// the run naming it as ProximaReferencia writes it.
QDate DiaAposMeses(int dia, const QString &m, int n, int contrato)
{
    const QDate d = DiaDoMesApos(dia, m, n);
    if (d.isValid())
        return d;
    // Walks forward month by month only to give the error the month that lacks the day; the normal
    // path has already returned.
    QString mes = m;
    for (int i = 0; i < n; ++i)
        mes = ProximaReferencia(mes);
    return DiaDoMes(dia, mes, contrato, m);
}

// Day `dia` of the month `n` months after `m`, or that month's last day
// when it is shorter: a pay day of 31 falls due on 30/04 and 28/02.
QDate DiaOuUltimoAposMeses(int dia, const QString &m, int n)
{
    // Day 1 exists in every month, so this finds the year and month before the day is cut to fit.
    // An invalid result is passed on as a null date.
    const QDate primeiro = DiaDoMesApos(1, m, n);
    return primeiro.isValid() ? QDate(primeiro.year(), primeiro.month(), std::min(dia, primeiro.daysInMonth())) : QDate();
}

// The tenant's pay day: the rental's own, else the agency's, else 05.
int DiaPgtoLocatario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg)
{
    // Zero or less counts as not set, at both levels.
    return c.diaPgtoLoc > 0 ? c.diaPgtoLoc : (cfg.diaPgtoLoc > 0 ? cfg.diaPgtoLoc : 5);
}

} // namespace

// A null base day becomes 0, which no month has and which the tests for 1 below treat as another
// base day.
int DiaBase(const ContratoRecibo &c) { return c.diaBase.isNull() ? 0 : c.diaBase.toInt(); }

std::pair<QDate, QDate> PeriodoBase(const ContratoRecibo &c, const QString &m)
{
    // Both ends are inclusive: base day 10 in March gives 10/03 to 09/04. The end is the next
    // month's base day less one, so that month must have the day too: base day 30 fails for
    // January because February lacks it.
    return {DiaDoMes(DiaBase(c), m, c.codigo), DiaAposMeses(DiaBase(c), m, 1, c.codigo).addDays(-1)};
}

QDate VencimentoLocatario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const QString &m)
{
    // For example, pay day 31 for January falls on 31/01 when charged in advance, else on the last
    // day of February.
    return DiaOuUltimoAposMeses(DiaPgtoLocatario(c, cfg), m, c.antecipado ? 0 : 1);
}

QDate VencimentoProprietario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const QString &m)
{
    const int dia = c.diaPgtoProp > 0 ? c.diaPgtoProp : (cfg.diaPgtoLoc > 0 ? cfg.diaPgtoLoc : 10);
    // The extra month counts only when the owner has a pay day of his own. Charged in arrears with
    // "P", March then falls due in May; without his own day, "P" is ignored and it falls in April.
    const int depois = (c.antecipado ? 0 : 1) + (c.diaPgtoProp > 0 && c.mesVencProp == u"P" ? 1 : 0);
    return DiaOuUltimoAposMeses(dia, m, depois);
}

bool MesCobravelLocatario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const QString &m, bool mesAMes)
{
    const QDate m1 = InicioDoMes(m);
    if (m1 < InicioCobranca(c))
        return false;
    if (!c.fimLocacao.isValid())
        return true;
    // Here a month counts if its first day is not past the end: with an end of 10/05, May is
    // charged and June is not.
    if (!mesAMes || DiaBase(c) == 1)
        return !(m1 > c.fimLocacao);
    // The pay day is taken in `m` itself, even for rent charged in arrears, and must come strictly
    // before the end: pay day 5 with an end of 05/05 leaves May out, while an end of 06/05 charges
    // it.
    return DiaOuUltimoAposMeses(DiaPgtoLocatario(c, cfg), m, 0) < c.fimLocacao;
}

bool MesCobravelProprietario(const ContratoRecibo &c, const QString &m)
{
    const QDate m1 = InicioDoMes(m);
    // The base day and month-by-month mode play no part here, so the owner's last month can differ
    // from the tenant's.
    return !(m1 < InicioCobranca(c)) && !(c.fimLocacao.isValid() && m1 > c.fimLocacao);
}

bool BonusNoMes(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const QString &m, const QDate &vencimento,
                const QDate &pagamento, bool locatario)
{
    // The tenant's discount holds up to his due date, whichever day gave it.
    RegraBonus bonus = c.bonus;
    // Only the local copy of the rule changes. The day comes from the due date, already shortened
    // to the month, so a pay day of 31 counts as 30 in April.
    bonus.diaPagamento = vencimento.day();
    bonus.antecipado = c.antecipado;
    return BonificacaoValida(bonus, m, vencimento, pagamento, cfg.tirarBonus, cfg.vencFeriado, locatario);
}

Currency AluguelReajustadoLocatario(const ContratoRecibo &c, const QList<ReajusteContrato> &reajustes, const QString &m,
                                    bool mesAMes, bool &reajustado)
{
    // The early returns leave `reajustado` untouched, so the caller must pass it in as false.
    if (!c.ultimoReajuste.isValid())
        return c.valor;
    const QDate m1 = InicioDoMes(m);
    // Months that begin after the last adjustment take the contract's current rent; the history
    // serves only those that begin on or before it.
    if (DiaBase(c) == 1)
        return m1 <= c.ultimoReajuste ? ValorPeloHistorico(reajustes, c.valor, m1, UltimoDiaMes(m1), true, reajustado) : c.valor;
    const auto [x, y] = PeriodoBase(c, m);
    // Month by month, the history counts only when the last adjustment falls inside this period.
    // Otherwise it is consulted for whatever period is asked.
    if (mesAMes && !(c.ultimoReajuste >= x && c.ultimoReajuste <= y))
        return c.valor;
    return ValorPeloHistorico(reajustes, c.valor, x, y, true, reajustado);
}

Currency AluguelReajustadoProprietario(const ContratoRecibo &c, const QList<ReajusteContrato> &reajustes,
                                       const QString &m, bool &reajustado)
{
    if (!c.ultimoReajuste.isValid())
        return c.valor;
    const QDate m1 = InicioDoMes(m);
    if (DiaBase(c) == 1)
        return m1 > c.ultimoReajuste ? c.valor : ValorPeloHistorico(reajustes, c.valor, m1, UltimoDiaMes(m1), true, reajustado);
    const auto [x, y] = PeriodoBase(c, m);
    // With another base day the owner's rent reads the history only for the period holding the
    // last adjustment, in either mode, unlike the tenant's.
    if (c.ultimoReajuste >= x && c.ultimoReajuste <= y)
        return ValorPeloHistorico(reajustes, c.valor, x, y, false, reajustado);
    return c.valor;
}

AluguelLocatarioDoMes CalcularAluguelLocatario(const ContratoRecibo &c, const QList<ReajusteContrato> &reajustes,
                                         const ConfiguracaoRecibos &cfg, const QString &m, const QDate &pagamento,
                                         bool mesAMes)
{
    AluguelLocatarioDoMes a;
    const QDate m1 = InicioDoMes(m);
    Currency r = AluguelReajustadoLocatario(c, reajustes, m, mesAMes, a.reajustado);
    // `valor` keeps the rent before the discount, while `r` goes on to become the amount charged.
    a.valor = c.ultimoReajuste.isValid() ? r : c.valor;
    a.vencimento = VencimentoLocatario(c, cfg, m);
    if (BonusNoMes(c, cfg, m, a.vencimento, pagamento, true)) {
        const Currency valorBonus = Currency::fromVariant(c.descontoValor);
        // A fixed discount gives way to the percentage in an adjusted month.
        if ((valorBonus <= Currency() || a.reajustado) && c.desconto > Currency()) {
            // The rent and the discount are each brought to cents before subtracting, so the
            // charge agrees with the discount shown: 1000.00 at 10% gives 100.00 and 900.00.
            a.bonus = Percentual(r, c.desconto).rounded2();
            r = mesAMes ? (r.rounded2() - a.bonus).rounded2() : r.rounded2() - a.bonus;
        } else {
            a.bonus = valorBonus;
            r -= a.bonus;
        }
    }
    a.valorPago = r;
    // Until the proration is done this flag means only "adjusted", and the day count below reads
    // it in that sense. The wider test at the end must therefore stay after it.
    a.proporcional = a.reajustado;
    if (DiaBase(c) == 1) {
        const qint64 k = DiasCobradosDiaBaseUm(c.inicioLocacao, c.fimLocacao, m1, cfg.mesComercial, mesAMes || !a.proporcional);
        // A count of zero leaves the full amounts standing.
        if (k > 0) {
            a.valor = Proporcional(a.valor, k);
            a.valorPago = Proporcional(r, k);
        }
    } else {
        const auto [x, y] = PeriodoBase(c, m);
        const qint64 k = DiasCobradosOutroDiaBase(c.inicioLocacao, c.fimLocacao, x, y);
        // A negative count clears the item, so nothing is charged for the period.
        if (k < 0) {
            a.valor = a.valorPago = Currency();
        } else if (k > 0) {
            a.valor = Proporcional(a.valor, k);
            a.valorPago = Proporcional(r, k);
        }
    }
    // Compared in cents, so a difference below a cent does not mark the item as prorated.
    if (!a.proporcional && a.valor.rounded2() != c.valor.rounded2())
        a.proporcional = true;
    return a;
}

Currency MultaDoLocatario(const AluguelDoLocatario &pago)
{
    // A recorded fine wins. The excess paid stands in only when the fine is exactly zero: rent of
    // 1000 paid as 1050 gives 50. A negative fine gives nothing.
    if (pago.multa > Currency())
        return pago.multa;
    if (pago.multa.isZero() && pago.valorPago > pago.valor)
        return pago.valorPago - pago.valor;
    return {};
}

FontesTaxa FontesDoContrato(const ContratoRecibo &c, const DadosProprietario &d, const ConfiguracaoRecibos &cfg)
{
    FontesTaxa f;
    f.taxasImovel = c.taxasImovel;
    f.taxaAdm = c.taxaAdm;
    f.taxaAdmValor = c.taxaAdmValor;
    f.valor = c.valor;
    f.desconto = c.desconto;
    f.descontoValor = Currency::fromVariant(c.descontoValor);
    f.proprietarioContrato = c.proprietarioContrato;
    // A property or client absent from the maps yields a default record rather than an error, so
    // its fee fields hold their defaults.
    const ImovelDaExecucao im = d.imoveis.value(c.imovel);
    f.imTaxasProprietario = im.taxasProprietario;
    f.imComissao = im.comissao;
    f.imTaxa13 = im.taxa13;
    const ClienteDaExecucao dono = d.clientes.value(im.proprietario);
    f.clTaxasConfiguracoes = dono.taxasConfiguracoes;
    f.clComissao = dono.comissao;
    f.clTaxa13 = dono.taxa13;
    // The contract's owner may differ from the property's, so the two clients' fee settings go
    // into separate fields.
    const ClienteDaExecucao doContrato = d.clientes.value(c.proprietarioContrato);
    f.donoTaxasConfiguracoes = doContrato.taxasConfiguracoes;
    f.donoComissao = doContrato.comissao;
    f.cfTaxaAdm = cfg.taxaAdm;
    f.cfTaxa13 = cfg.taxa13;
    f.cfAplica13 = cfg.aplica13;
    return f;
}

bool MesTaxa13(const FontesTaxa &f, const ConfiguracaoRecibos &cfg, const QString &m)
{
    return MesDecimaTerceiraTaxa(f, cfg.mes13.isEmpty() ? QStringLiteral("0") : cfg.mes13, m);
}

AluguelProprietarioDoMes CalcularAluguelProprietario(const ContratoRecibo &c, const FontesTaxa &f,
                                               const QList<ReajusteContrato> &reajustes, const ConfiguracaoRecibos &cfg,
                                               const QString &m, const QDate &pagamento, Currency multa,
                                               Currency percentualContrato, bool mesTaxa13)
{
    AluguelProprietarioDoMes r;
    const QDate m1 = InicioDoMes(m);
    r.vencimento = VencimentoProprietario(c, cfg, m);
    r.valida = BonusNoMes(c, cfg, m, r.vencimento, pagamento, false);
    r.bonus = r.valida ? Currency::fromVariant(c.descontoValor) : Currency();
    const Currency aluguel = AluguelReajustadoProprietario(c, reajustes, m, r.reajustado);
    // The fine joins the rent before the fee is worked out, so it is part of the amount handed to
    // TaxaSobreAluguel.
    const bool repassa = c.garantia != S && c.repassarMulta;
    Currency a = repassa ? aluguel + multa : aluguel;
    // In an adjusted month the percentage replaces the fixed discount, and it is taken over the
    // rent with any fine included.
    if (r.reajustado)
        r.bonus = r.valida ? Percentual(a, c.desconto).rounded2() : Currency();
    r.valor = a;
    const AluguelLiquido liquido = TaxaSobreAluguel(f, a, r.reajustado, r.valida, r.bonus, percentualContrato, mesTaxa13);
    r.percTaxaAdm = liquido.percTaxaAdm;
    r.taxaAdmValor = liquido.taxaAdmValor;
    a = liquido.liquido;
    // The discount leaves the shown rent only after the fee call, which receives the undiscounted
    // amount and the discount separately. Rent 1000, fine 50 and discount 100 show 950.
    if (r.valida && r.bonus > Currency())
        r.valor -= r.bonus;
    r.valorPago = a;

    qint64 dias = 0;
    if (DiaBase(c) == 1) {
        dias = DiasCobradosDiaBaseUm(c.inicioLocacao, c.fimLocacao, m1, cfg.mesComercial, true);
    } else {
        const auto [x, y] = PeriodoBase(c, m);
        dias = DiasCobradosOutroDiaBase(c.inicioLocacao, c.fimLocacao, x, y);
    }
    if (dias < 0) {
        r.valor = r.valorPago = Currency();
    } else if (dias > 0) {
        r.valor = Proporcional(r.valor, dias);
        r.valorPago = Proporcional(a, dias);
    }
    // Redone after proration so that the fee always closes the gap between the two amounts: 950
    // shown and 855 paid give 95. When they are equal, the fee from TaxaSobreAluguel stands.
    if (r.valor != r.valorPago) {
        r.taxaAdmValor = r.valor - r.valorPago;
        r.taxaMostrada = r.valida ? r.valor - r.valorPago : Percentual(c.valor, percentualContrato);
    }
    return r;
}

bool ProgramadosEncerrados(const ContratoRecibo &c, const QString &m)
{
    // Compares first days of months, so a lease ended on 15/05 still takes May's instalments and
    // stops in June.
    return c.fimLocacao.isValid() && !c.rescindido &&
           InicioDoMes(m) > QDate(c.fimLocacao.year(), c.fimLocacao.month(), 1);
}

void ParcelaDoLocatario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const ProgramadoDoContrato &l,
                        const ParcelaDeProgramado &parcela, const QString &m, bool mesAMes, ItemRecibo &it)
{
    const bool comercial = cfg.mesComercial;
    const QDate m1 = InicioDoMes(m);
    // An owner's schedule passed on reaches the tenant in the opposite direction.
    const bool credito = l.locProp == u"P" ? l.debCred == u"D" : l.debCred == u"C";
    // On the tenant's receipt a charge is positive and a credit negative; the prorations below
    // only scale this signed amount.
    it.valor = it.valorPago = credito ? -parcela.valor : parcela.valor;
    it.vencimento = parcela.vencimento;
    it.descricao = parcela.descricao;
    if (DiaBase(c) == 1) {
        if (MesmoMes(c.fimLocacao, m1)) {
            const int de = DiaProporcional(c.fimLocacao, comercial);
            it.descricao += QStringLiteral(" (proporcional: fim loc)");
            it.valor = Proporcional(it.valor, de);
            it.valorPago = Proporcional(it.valorPago, de);
        } else if (m == c.inicioCobranca && c.inicioLocacao.isValid()) {
            const QDate &ini = c.inicioLocacao;
            if (ini.day() != DiaBase(c))
                it.descricao += QStringLiteral(" (proporcional - início loc)");
            const int dm = DiasDoMes(ini, comercial);
            // The start day itself is charged: in a 30-day month, a start counted as day 16 gives
            // 30 - 16 + 1 = 15 days.
            const int d = dm - DiaProporcional(ini, comercial) + 1;
            if (mesAMes) {
                it.valor = Proporcional(it.valorPago, d);
                it.valorPago = Proporcional(it.valorPago, d);
            } else {
                // Outside month-by-month mode the divisor is the length of the starting month, and
                // the result is rounded to cents at once.
                it.valor = it.valorPago = Proporcional(it.valorPago, d, dm).rounded2();
            }
        }
    } else {
        const auto [x, y] = PeriodoBase(c, m);
        const QDate &fim = c.fimLocacao;
        if (fim.isValid() && fim >= x && fim <= y) {
            // Both ends count: in the period 10/03 to 09/04, an end of 20/03 gives 11 days.
            const qint64 k = x.daysTo(fim) + 1;
            it.descricao += QStringLiteral(" (proporcional: fim loc)");
            it.valor = Proporcional(it.valor, k);
            it.valorPago = Proporcional(it.valorPago, k);
        } else if (m == c.inicioCobranca && c.inicioLocacao.isValid()) {
            // Counts from the start to the period's last day, inclusive: 25/03 to 09/04 is 16
            // days.
            const qint64 k = c.inicioLocacao.daysTo(y) + 1;
            if (c.inicioLocacao.day() != DiaBase(c))
                it.descricao += QStringLiteral(" (proporcional - início loc)");
            it.valor = Proporcional(it.valor, k);
            it.valorPago = Proporcional(it.valorPago, k);
        }
    }
}

ValorLancamentoProprietario ValorDoLancamento(const LancamentoProprietario &l, const FontesTaxa *f,
                                              Currency *percTaxaAdm, bool mesTaxa13)
{
    ValorLancamentoProprietario v;
    v.valor = v.valorPago = l.debCred == u"D" ? -l.valor : l.valor;
    if (l.taxaAdm == S) {
        // A fee of 20 on an entry of 200 leaves 180 to pay, or -20 when only the fee is borne. `f`
        // may be null here and is handed on as it is.
        const Currency taxa = TaxaSobreLancamento({l.taxaAdmPorcentagem, l.taxaAdmOpcao}, v.valorPago, f, percTaxaAdm, mesTaxa13);
        // All of it when the owner bears only the fee.
        v.valorPago = l.taxaAdmSo == S ? -taxa : v.valorPago - taxa;
        v.taxa = QVariant::fromValue(taxa);
    }
    return v;
}

bool LancamentosEncerrados(const ContratoRecibo &c, const QString &m)
{
    if (!c.fimLocacao.isValid() || c.rescindido)
        return false;
    const QDate m1 = InicioDoMes(m);
    // Carries the end day into month `m`, cut to a day that month has, and compares it with the
    // end. In the end's own month it cannot be later, so entries are still taken: an end of 31/05
    // keeps May and closes June at 30/06.
    int dia = c.fimLocacao.day();
    if (m1.month() == 2 && dia > 28)
        dia = 28;
    else if (dia > m1.daysInMonth())
        dia = 30;
    return QDate(m1.year(), m1.month(), std::min(dia, m1.daysInMonth())) > c.fimLocacao;
}

void ProporcionalParcelaProprietario(const ContratoRecibo &c, const ProgramadoProprietario &s,
                                     const DadosProprietario &d, const ConfiguracaoRecibos &cfg, const QString &m,
                                     ItemRecibo &it)
{
    const bool comercial = cfg.mesComercial;
    const QDate &ini = c.inicioLocacao;
    // The first month replaces the amounts outright, so this must run before the end-of-lease
    // step, which scales what it finds. In other months the caller's amounts stand.
    if (m == c.inicioCobranca && ini.isValid()) {
        if (ini.day() != DiaBase(c))
            it.descricao += QStringLiteral(" (proporcional - início loc)");
        // What the tenant paid of it that month, else the days of its 30-day month.
        const int dias = DiasDoMes(ini, comercial) - DiaProporcional(ini, comercial) + 1;
        const auto pago = d.parcelasLocatario.constFind(Chave(s.codigo, m));
        // More than 30 days, as in a full 31-day month, pays the whole instalment instead of going
        // above it.
        it.valor = it.valorPago = pago != d.parcelasLocatario.cend()
                                      ? *pago
                                      : (dias <= 30 ? Proporcional(s.parcelas.valor, dias) : s.parcelas.valor);
    }
    const QDate &fim = c.fimLocacao;
    if (!fim.isValid())
        return;
    // Stays zero when the lease does not end in this month or period, and the amounts are then
    // left alone.
    qint64 dias = 0;
    if (DiaBase(c) == 1) {
        if (MesmoMes(fim, InicioDoMes(m)))
            dias = DiaProporcional(fim, comercial);
    } else {
        const auto [x, y] = PeriodoBase(c, m);
        if (fim >= x && fim <= y)
            dias = x.daysTo(fim) + 1;
    }
    if (dias > 0) {
        it.descricao += QStringLiteral(" (proporcional: fim loc)");
        it.valor = Proporcional(it.valor, dias);
        it.valorPago = Proporcional(it.valorPago, dias);
    }
}

bool ContraOProprietario(const ProgramadoProprietario &s)
{
    // True for the owner's own debit, or for a tenant's credit that is passed on. A tenant's debit
    // passed on gives false, since it favours the owner.
    return (s.debCred == u"D" && s.locProp == u"P") || (s.debCred == u"C" && s.locProp == u"L" && s.repassar == S);
}

Currency Participacao(const QList<Participante> &participantes, int principal, int cliente)
{
    Currency soma;
    for (const Participante &p : participantes) {
        // A co-owner returns at his first match; for the main owner the loop runs through to
        // complete the sum. Co-owners of 30 and 20 leave him 50, and a client not listed gets
        // zero.
        if (cliente != principal && p.cliente == cliente)
            return p.percentual;
        soma += p.percentual;
    }
    return cliente == principal ? Currency::fromInt(100) - soma : Currency();
}

Currency Parte(Currency valor, const QList<Participante> &participantes, int principal, int cliente)
{
    QList<Currency> percentuais;
    for (const Participante &p : participantes)
        percentuais << p.percentual;
    // The main owner must go in last: the shares are read back by position, his as the last and
    // each co-owner's at his own index. With co-owners of 30 and 20, 1000 splits into 300, 200 and
    // 500.
    percentuais << Participacao(participantes, principal, principal);
    const QList<Currency> partes = DividirPorPercentuais(valor, percentuais);
    if (cliente == principal)
        return partes.last();
    for (qsizetype i = 0; i < participantes.size(); ++i)
        if (participantes.at(i).cliente == cliente)
            return partes.at(i);
    return {};
}
