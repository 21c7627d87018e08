/*
 * Walks the rentals over their reference months and lists what tenants still owe and what owners
 * are still to be paid. Both generators share one shape: report progress, take the rental's
 * months, then handle the month's rent, its entries and its schedules, with Linha starting a row
 * and Postar rounding and appending it. They read nothing but the context, which must be fully
 * loaded beforehand. Money to come in is positive and money to go out negative. In the owners'
 * generator the rent must come before the entries, because it sets the fee percentage they use.
 */
#include "finance/movements/GeradoresLocacao.h"

#include "common/library/FuncoesData.h"
#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/RegrasMes.h"

#include <QStringBuilder>

#include <optional>

namespace {

const QString S = QStringLiteral("S");

// A due date may fall in another month than the reference month being walked, so callers test the
// date itself. Both ends of the period count.
bool NoPeriodo(const ContextoCentral &ctx, const QDate &d) { return d.isValid() && d >= ctx.de && d <= ctx.ate; }

Movimento Linha(const ContratoRecibo &c, bool pagar)
{
    Movimento m;
    (pagar ? m.dadosDePro : m.dadosDeLoc) = pagar ? QStringLiteral("PAGAR") : QStringLiteral("RECEBER");
    m.informacoesSobre = QStringLiteral("LOCACAO");
    m.codigo = c.codigo;
    return m;
}

// Posts a row whose open amount is not 0.
void Postar(QList<Movimento> &lista, Movimento m, Currency esperado, Currency aberto)
{
    // Rounding comes before the test, so a remainder of 0.004 counts as zero and gives no row.
    if (aberto.rounded2().isZero())
        return;
    m.valorEsperado = esperado.rounded2();
    m.valorReceberPagar = aberto.rounded2();
    // Copied from the row, so callers must set dataVencimento before they post.
    m.venctoPgto = m.dataVencimento;
    lista.append(std::move(m));
}

QString Codigo(int c) { return QString::number(c); }

// The generators' caption of rental `c`, the `i`-th of them; `deTotal` is
// "/" and their count.
QString Legenda(const QString &texto, const ContratoRecibo &c, int i, const QString &deTotal)
{
    // The % of QStringBuilder joins the pieces in one allocation, which matters for a text built
    // once per rental.
    return texto % Codigo(c.codigo) % QLatin1StringView(" | Qtde: ") % Codigo(i) % deTotal;
}

} // namespace

namespace {

// The reference months a rental walks: from the period's first (the one
// before it for rent in arrears), as many as the period has.
QStringList MesesDoPeriodo(const ContextoCentral &ctx, bool antecipado)
{
    QString m = DataParaReferencia(ctx.de);
    if (!antecipado)
        m = ReferenciaAnterior(m);
    QStringList meses;
    // With a period starting in March and meses = 2, rent in advance walks March and April, rent
    // in arrears February and March. The length is the same either way, and meses = 0 gives an
    // empty list.
    for (int i = 0; i < ctx.meses; ++i, m = ProximaReferencia(m))
        meses.append(m);
    return meses;
}

// Both walks, made once for every rental of the period.
struct MesesDasLocacoes
{
    explicit MesesDasLocacoes(const ContextoCentral &ctx) : antecipado(MesesDoPeriodo(ctx, true)), vencido(MesesDoPeriodo(ctx, false)) {}
    // Returns a reference to a member, so the object must outlive the loop over the list, as the
    // local mesesDa does in both generators.
    const QStringList &operator()(const ContratoRecibo &c) const { return c.antecipado ? antecipado : vencido; }
    const QStringList antecipado, vencido;
};

} // namespace

void GerarPendenciasLocacao(const ContextoCentral &ctx, QList<Movimento> &lista,
                            const std::function<bool(int, int, const QString &)> &progresso)
{
    const DadosExecucao &d = ctx.locatario;
    const MesesDasLocacoes mesesDa(ctx);
    const int total = int(ctx.locacoes.size());
    const QString deTotal = u'/' + Codigo(total);
    for (int i = 0; i < total; ++i) {
        const ContratoRecibo &c = ctx.locacoes.at(i);
        if (!progresso(i + 1, total, Legenda(QStringLiteral("Gerando pendências a receber - locação "), c, i + 1, deTotal)))
            return;
        for (const QString &m : mesesDa(c)) {
            // The rental and month key, shared by the lookups of settled rents and of entries.
            const QString chave = Chave(c.codigo, m);
            // Every line of the month goes to one account.
            std::optional<int> contaDoMes;
            // Looked up at the first row that needs it and then remembered, so a month without
            // rows costs no lookup. The lambda holds references to this turn's variables and must
            // not outlive it.
            const auto conta = [&] { return contaDoMes ? *contaDoMes : *(contaDoMes = ContaDaLocacao(ctx, c, m, false)); };
            // The rent, while no tenant receipt holds it, paid on its due date.
            if (!d.alugueisQuitados.contains(chave) && MesCobravelLocatario(c, ctx.cfg, m, false) && !c.rescindido) {
                const QDate vencimento = VencimentoLocatario(c, ctx.cfg, m);
                if (NoPeriodo(ctx, vencimento)) {
                    const AluguelLocatarioDoMes a = CalcularAluguelLocatario(c, d.reajustes.value(c.codigo), ctx.cfg, m, vencimento, false);
                    Movimento l = Linha(c, false);
                    l.definirDescricao(QStringLiteral("Receber Aluguel ref ao mes ") + m +
                                       (a.reajustado ? QStringLiteral(" (reajustado)") : QString()));
                    l.mesRef = m;
                    l.dataVencimento = vencimento;
                    l.previsaoEntrada = conta();
                    // The rent is either settled or wholly open, hence the same amount as expected
                    // and as open.
                    Postar(lista, std::move(l), a.valorPago, a.valorPago);
                }
            }
            for (const LancamentoLocatario &e : d.lancamentos.value(chave)) {
                if (!NoPeriodo(ctx, e.vencimento))
                    continue;
                Movimento l = Linha(c, false);
                l.definirDescricao(e.descricao);
                l.mesRef = e.mesRef;
                l.lancamento = QStringLiteral("LOC");
                l.lancamentoCodigo = e.codigo;
                l.dataVencimento = e.vencimento;
                l.previsaoEntrada = conta();
                // A \"C\" entry of 50.00 becomes -50.00 and lowers what the tenant owes; one with
                // another mark stays as it is.
                const Currency v = e.debCred == u"C" ? -e.valor : e.valor;
                Postar(lista, std::move(l), v, v);
            }
            for (const ProgramadoDoContrato &s : d.programados.value(c.codigo)) {
                const auto parcela = ParcelaProgramada(s.parcelas, m);
                if (!parcela)
                    continue;
                // Keyed by the schedule's code, not the rental's. An instalment is skipped only if
                // its value here is true; a missing key or a false value leaves it open.
                const auto cobrado = d.parcelasQuitadas.constFind(Chave(s.codigo, m));
                if (cobrado != d.parcelasQuitadas.cend() && *cobrado)
                    continue;
                // The answer depends on the rental and month alone, so it holds for the remaining
                // schedules too and the loop can end.
                if (ProgramadosEncerrados(c, m))
                    break;
                ItemRecibo it;
                // Fills the item, due date and amounts included, so the period can be tested only
                // afterwards.
                ParcelaDoLocatario(c, ctx.cfg, s, *parcela, m, false, it);
                if (!NoPeriodo(ctx, it.vencimento))
                    continue;
                Movimento l = Linha(c, false);
                l.definirDescricao(it.descricao);
                // Taken from the due date, not from the month walked: an instalment of March due
                // on 5 April is listed under April.
                l.mesRef = DataParaReferencia(it.vencimento);
                l.lancamento = QStringLiteral("PRG");
                l.lancamentoCodigo = s.codigo;
                l.dataVencimento = it.vencimento;
                l.previsaoEntrada = conta();
                // The expected and open amounts may differ here; the open one decides whether
                // there is a row.
                Postar(lista, std::move(l), it.valor, it.valorPago);
            }
        }
    }
}

void GerarValoresPagarLocacao(const ContextoCentral &ctx, QList<Movimento> &lista,
                              const std::function<bool(int, int, const QString &)> &progresso)
{
    const DadosProprietario &d = ctx.proprietario;
    const MesesDasLocacoes mesesDa(ctx);
    const int total = int(ctx.locacoes.size());
    const QString deTotal = u'/' + Codigo(total);
    for (int i = 0; i < total; ++i) {
        const ContratoRecibo &c = ctx.locacoes.at(i);
        if (!progresso(i + 1, total, Legenda(QStringLiteral("Gerando valores a pagar - locação "), c, i + 1, deTotal)))
            return;
        // A rental with an end date takes its owner and participants from the contract, the others
        // from the property. The choice must be the same in all the lookups below, or shares would
        // be set against the wrong people.
        const bool encerrada = c.fimLocacao.isValid();
        const int proprietario = encerrada ? c.proprietarioContrato : c.proprietarioImovel;
        // The fee sources and the contract's percentage do not depend on the month, so they are
        // worked out once per rental.
        const FontesTaxa fontes = FontesDoContrato(c, d, ctx.cfg);
        const Currency percentualContrato = TaxaAdministracaoContrato(fontes, c.codigo);
        const auto &todos = encerrada ? d.participantesLocacao : d.participantesImovel;
        // The key follows the table chosen: the rental's code for the contract's participants, the
        // property's code for the property's.
        const QList<Participante> participantes = todos.value(encerrada ? c.codigo : c.imovel);
        const QDate inicio = InicioCobranca(c);
        for (const QString &m : mesesDa(c)) {
            // Skips the whole month, entries and schedules as well as rent.
            if (InicioDoMes(m) < inicio)
                continue;
            const QString chave = Chave(c.codigo, m);
            std::optional<int> contaDoMes;
            const auto conta = [&] { return contaDoMes ? *contaDoMes : *(contaDoMes = ContaDaLocacao(ctx, c, m, true)); };
            const bool taxa13 = MesTaxa13(fontes, ctx.cfg, m);
            // The fee in use this month: set by the rent line, else found by the entries' fee.
            Currency percTaxaAdm;
            // The month's single paid mark settles the rent only when there are no participants.
            // With participants, payment is tracked per person and deducted further down.
            const bool pago = participantes.isEmpty() && d.alugueisPagos.contains(chave);
            if (!pago && MesCobravelProprietario(c, m) && !c.rescindido) {
                const QDate vencimento = VencimentoProprietario(c, ctx.cfg, m);
                if (NoPeriodo(ctx, vencimento)) {
                    // Stays 0 when garantia is \"S\" or when the tenant's rent of the month is not
                    // in the data.
                    Currency multa;
                    if (c.garantia != S) {
                        const auto doLocatario = d.alugueisLocatario.constFind(chave);
                        if (doLocatario != d.alugueisLocatario.cend())
                            multa = MultaDoLocatario(*doLocatario);
                    }
                    const AluguelProprietarioDoMes a = CalcularAluguelProprietario(c, fontes, d.reajustes.value(c.codigo), ctx.cfg, m,
                                                                             vencimento, multa, percentualContrato, taxa13);
                    // Handed on to the entries below. The variable is declared inside the month's
                    // loop, so one month's percentage cannot leak into the next.
                    percTaxaAdm = a.percTaxaAdm;
                    // Rounded before the shares are taken, so that they are parts of the amount
                    // actually posted.
                    Currency valor = a.valorPago.rounded2();
                    // Shares already paid to their owners are no longer owed.
                    if (!participantes.isEmpty()) {
                        // With a rent of 1000.00 and a paid participant whose part is 300.00,
                        // 700.00 is left and the row posts -700.00. If the paid parts add up to
                        // the whole rent, Postar drops the row.
                        Currency pagos;
                        for (const Participante &p : participantes)
                            if ((encerrada ? d.alugueisPagosNoRecibo : d.alugueisPagosAo).contains(chave + u'/' + Codigo(p.cliente)))
                                pagos += Parte(valor, participantes, proprietario, p.cliente);
                        // The main owner's share has its own payment mark, looked up with the
                        // owner's code in the same set as the participants'.
                        if ((encerrada ? d.alugueisPagosNoRecibo : d.alugueisPagosAo).contains(chave + u'/' + Codigo(proprietario)))
                            pagos += Parte(valor, participantes, proprietario, proprietario);
                        valor -= pagos;
                    }
                    Movimento l = Linha(c, true);
                    l.codigoProprietario = proprietario;
                    l.definirDescricao(QStringLiteral("Pagar Aluguel ref ao mes ") + m +
                                       (a.reajustado ? QStringLiteral(" (reajustado)") : QString()));
                    l.mesRef = m;
                    l.dataVencimento = vencimento;
                    l.previsaoEntrada = conta();
                    Postar(lista, std::move(l), -valor, -valor);
                }
            }
            for (const LancamentoProprietario &e : d.lancamentos.value(chave)) {
                // Depends on the rental and month only, so the first entry settles it for the
                // whole list.
                if (LancamentosEncerrados(c, m))
                    break;
                // Entries marked to be divided among participants get no row here.
                if (e.dividirPart == S || !NoPeriodo(ctx, e.vencimento))
                    continue;
                // The owner run's item, negated: what it pays the owner is paid out.
                const ValorLancamentoProprietario v = ValorDoLancamento(e, &fontes, &percTaxaAdm, taxa13);
                Movimento l = Linha(c, true);
                l.codigoProprietario = proprietario;
                l.definirDescricao(e.descricao);
                l.mesRef = e.mesRef;
                l.lancamento = QStringLiteral("PRO");
                l.lancamentoCodigo = e.codigo;
                l.dataVencimento = e.vencimento;
                l.previsaoEntrada = conta();
                Postar(lista, std::move(l), -v.valor, -v.valorPago);
            }
            for (const ProgramadoProprietario &s : d.programados.value(c.codigo)) {
                if (s.participante != 0)
                    continue;
                const auto parcela = ParcelaProgramada(s.parcelas, m);
                // The paid mark includes the owner's code: an instalment paid to someone else does
                // not count as paid to this owner.
                if (!parcela || d.parcelasPagas.contains(Chave(s.codigo, m) + u'/' + Codigo(proprietario)))
                    continue;
                if (ProgramadosEncerrados(c, m))
                    break;
                ItemRecibo it;
                // Starts from the full instalment; the call below takes the item by reference and
                // may change it, so amounts and description must be set before it and read after
                // it.
                it.valor = it.valorPago = s.parcelas.valor;
                it.descricao = parcela->descricao;
                ProporcionalParcelaProprietario(c, s, d, ctx.cfg, m, it);
                Movimento l = Linha(c, true);
                l.codigoProprietario = proprietario;
                l.definirDescricao(it.descricao);
                l.mesRef = DataParaReferencia(parcela->vencimento);
                l.lancamento = QStringLiteral("PRG");
                l.lancamentoCodigo = s.codigo;
                l.dataVencimento = parcela->vencimento;
                l.previsaoEntrada = conta();
                const bool contra = ContraOProprietario(s);
                // A schedule against the owner brings money in: 80.00 posts +80.00, while one in
                // the owner's favour posts -80.00.
                Postar(lista, std::move(l), contra ? it.valor : -it.valor, contra ? it.valorPago : -it.valorPago);
            }
        }
    }
}
