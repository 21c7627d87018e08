/*
 * Builds the receipts that pay rental owners. ExecutarRecibosProprietario reads what the run needs
 * inside one transaction, closes it, and hands the data to GerarRecibosProprietario, which works
 * in memory and returns receipts and reasons for the caller to use. A generator takes the rows in
 * order: for a contract it gathers rent, entries and instalments month by month into one main
 * receipt and then divides it with the co-owners; for a property it pays the property's own
 * entries. Item numbers, the description order and the main receipt's place in the list are
 * carried from step to step, so the calls must keep their order.
 */
#include "receipt_run/GeracaoProprietario.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/Conexao.h"
#include "receipt_run/ExecucaoComum.h"
#include "receipt_run/RegrasMes.h"

#include <algorithm>

namespace {

// Yes/no columns are kept as text and compared with this value; another text, or none, counts as
// no.
const QString S = QStringLiteral("S");

// Loader and generator both build their keys here, so a change of format reaches the inserts and
// the lookups together. The first number is a contract for paid rents and a schedule for paid
// instalments.
QString Chave3(int codigo, const QString &mes, int cliente) { return Chave(codigo, mes) + u'/' + QString::number(cliente); }

// Only "D" turns the amount negative: 100 becomes -100. Any other mark, an empty one included,
// leaves it as it is.
Currency Sinal(const QString &debCred, Currency v) { return debCred == u"D" ? -v : v; }

// An all-owners schedule's line carries only `cliente`'s share of its amount.
void DividirParcela(ItemRecibo &it, const ProgramadoProprietario &s, const QList<Participante> *participantes, int principal,
                    int cliente)
{
    // The share is taken from `valor` and written to both amounts, so a different `valorPago` set
    // before this call is lost. A null list counts as having no co-owners.
    if (s.todosProprietarios)
        it.valor = it.valorPago = Parte(it.valor, participantes ? *participantes : QList<Participante>(), principal, cliente);
}

// Common part of contract, co-owner and property entries. The reference month, the bonus and the
// fee deduction are left to the callers, which treat them differently.
ItemRecibo ItemDeLancamento(const LancamentoProprietario &l, int item, int locacao, int proprietario)
{
    ItemRecibo it;
    it.item = item;
    it.locacao = locacao;
    it.proprietario = proprietario;
    it.tipo = l.tipo;
    // Null, text that is no number, zero and negative groups all become 0. For co-owners' receipts
    // entregarParticipantes later turns that 0 into null.
    it.grupo = l.grupo.toInt() > 0 ? l.grupo : QVariant(0);
    it.descricao = l.descricao;
    // Percentage and option travel together: without a percentage the option is left unset too,
    // even if the entry has one.
    if (!l.taxaAdmPorcentagem.isNull()) {
        it.taxaAdmPorcentagem = l.taxaAdmPorcentagem;
        it.taxaAdmOpcao = l.taxaAdmOpcao;
    }
    it.contaPagar = l.contaPagar;
    it.fornecedor = l.fornecedor;
    // Both amounts start equal and signed. A fee is taken later from `valorPago` alone, so `valor`
    // keeps the gross amount.
    it.valor = it.valorPago = Sinal(l.debCred, l.valor);
    it.vencimento = l.vencimento;
    it.codLanc = l.codigo;
    it.obs = l.obs;
    it.recLoc = l.recPro;
    it.recPro = l.recPro;
    it.garantia = l.garantia;
    it.lancLoc = l.lancLoc;
    it.taxaAdm = l.taxaAdm;
    it.taxaAdmSo = l.taxaAdmSo;
    it.lancarDImob = l.lancarDImob;
    it.dividirPart = l.dividirPart;
    return it;
}

// An entry's paid value after its fee.
void DescontarTaxa(ItemRecibo &it, const ValorLancamentoProprietario &v)
{
    // `valor` is left untouched, so the receipt can show the gross amount beside the paid one.
    it.valorPago = v.valorPago;
    it.taxaAdmValor = v.taxa;
}

// An instalment line with its whole amount: kind, texts, due date, links;
// an owner's `percentual` of an all-owners schedule goes into the text.
ItemRecibo ItemDeParcela(const ProgramadoProprietario &s, const ParcelaDeProgramado &parcela, int item, int locacao,
                         int proprietario, const QString &m, const Currency *percentual)
{
    ItemRecibo it;
    it.item = item;
    it.locacao = locacao;
    it.proprietario = proprietario;
    it.tipo = QStringLiteral("L");
    it.grupo = s.grupo;
    it.descricao = s.parcelas.descricao;
    // The amount is still whole and unsigned here. Callers first divide it among the owners and
    // then negate it when it counts against the owner.
    it.valor = it.valorPago = s.parcelas.valor;
    // The percentage goes in before the instalment count, giving for example "Seguro (12,5%) -
    // Parcela 3/12". A null pointer means the schedule is not shared, and no percentage is
    // written.
    if (percentual)
        it.descricao += QStringLiteral(" (") + NumeroTexto(*percentual) + QStringLiteral("%)");
    it.vencimento = parcela.vencimento;
    if (s.parcelas.controleParcelas)
        it.descricao += QStringLiteral(" - Parcela ") + QString::number(parcela.numero) + u'/' + QString::number(parcela.total);
    if (!s.taxaAdmOpcao.isEmpty()) {
        it.taxaAdmPorcentagem = s.taxaAdmPorcentagem;
        it.taxaAdmOpcao = s.taxaAdmOpcao;
    }
    it.contaPagar = s.contaPagar;
    it.fornecedor = s.fornecedor;
    it.mesRef = m;
    // `lancPrg` is what ties the line to its schedule; ParcelaImovel clears `codLanc` again and
    // keeps `lancPrg`.
    it.codLanc = it.lancPrg = s.codigo;
    return it;
}

struct Registro
{
    // Both members are references, so an object of this type must not outlive the contract or the
    // list; it is used as a temporary at the call.
    const ContratoRecibo &c;
    QStringList &motivos;
    void operator()(const QString &codigo, const QString &mes, const QString &nome) const
    {
        const QString linha = TextoMotivo(codigo, mes, nome, c.motivo);
        // An empty text from TextoMotivo means there is nothing to report for this code, so no
        // blank line enters the list.
        if (!linha.isEmpty())
            motivos.append(linha);
    }
};

// The run over the list: one contract's owner receipts, or a property's.
class GeradorProprietario
{
public:
    // Keeps references to all four arguments, which must outlive the generator. The co-owners'
    // item counter starts from the value the run was given, so numbering can go on from an earlier
    // run.
    GeradorProprietario(const ParametrosExecucao &p, const DadosProprietario &d, const ConfiguracaoRecibos &cfg,
                        ResultadoExecucao &r)
        : m_p(p), m_d(d), m_cfg(cfg), m_r(r), m_ultimoItemParticipante(p.ultimoItemParticipante)
    {
    }

    // Holds its final value only after the last row; GerarRecibosProprietario copies it into the
    // result at that point.
    int ultimoItemParticipante() const { return m_ultimoItemParticipante; }

    // Chooses what a row produces. A property run skips the contract, and so does a row with no
    // contract or with an archived contract or property. Otherwise the contract comes first, and
    // its property follows only when the lease has ended and the contract was actually processed.
    // LerDadosProprietario repeats this choice to decide which properties to load, so the two must
    // change together.
    void linha(const ContratoRecibo &c)
    {
        if (m_p.recibo == ParametrosExecucao::Recibo::Imovel) {
            imovel(c);
            return;
        }
        if (c.codigo == 0 || c.imovelExcluido || c.excluida) {
            imovel(c);
            return;
        }
        if (contrato(c) && c.fimLocacao.isValid())
            imovel(c);
    }

private:
    // Where a contract is in its run.
    struct Estado
    {
        // Holds a reference to the contract, so the state lives no longer than the call to
        // contrato that creates it.
        explicit Estado(const ContratoRecibo &contrato) : c(contrato) {}
        const ContratoRecibo &c;
        FontesTaxa fontes;
        Currency percentualContrato;
        int proprietario = 0;
        QDate inicioCobranca;
        ReciboEmMemoria recibo;
        // Last item number given out on the main receipt. It is raised before use, so the first
        // item is 1.
        int contador = 0;
        // Percentage from the last rent calculated, kept for the fees of later entries. It stays
        // zero while no month has produced a rent.
        Currency percTaxaAdm;
        Currency bonus;  // of the last rent item
        Currency multaRepasse;
        // Null when there are no co-owners; it never points to an empty list, so first() may be
        // used after a null check. It points into the run's data and is not owned.
        const QList<Participante> *participantes = nullptr;
    };

    void motivo(const ContratoRecibo &c, const QString &codigo, const QString &mes, const QString &nome)
    {
        Registro{c, m_r.motivos}(codigo, mes, nome);
    }

    // False when the run's months end before the contract is charged.
    bool contrato(const ContratoRecibo &c)
    {
        Estado e(c);
        e.fontes = FontesDoContrato(c, m_d, m_cfg);
        e.percentualContrato = TaxaAdministracaoContrato(e.fontes, c.codigo);
        // An ended lease keeps the owner recorded on the contract, while a running one follows the
        // property's present owner. The co-owners are chosen by the same rule below; mixing the
        // two sources would divide the rent among the wrong people.
        e.proprietario = c.fimLocacao.isValid() ? c.proprietarioContrato : c.proprietarioImovel;
        e.inicioCobranca = InicioCobranca(c);
        // Returning false also stops linha from going on to the property's entries for this row.
        if (PrimeiroDiaReferencia(m_p.mesFinal) < e.inicioCobranca)
            return false;
        const auto &participantes = c.fimLocacao.isValid() ? m_d.participantesLocacao : m_d.participantesImovel;
        const auto lista = participantes.constFind(c.fimLocacao.isValid() ? c.codigo : c.imovel);
        if (lista != participantes.cend() && !lista->isEmpty())
            e.participantes = &*lista;
        for (const QString &m : MesesEntre(PrimeiroMes(m_p, c), m_p.mesFinal))
            mes(e, m);
        // Remembered before the division, because parteDoPrincipal may remove every line. The
        // co-owners may still have receipts then, so the list is tested again before the main
        // receipt is stored.
        const bool temRecibo = !e.recibo.itens.isEmpty();
        // Must run before the co-owners' receipts are added, since it notes the position at which
        // the main receipt will be inserted.
        if (temRecibo)
            cabecalho(e);
        if (e.participantes)
            participantesDoContrato(e, temRecibo);
        // Totals wait until the division is done; taken earlier they would still include the
        // co-owners' shares.
        if (temRecibo && !e.recibo.itens.isEmpty()) {
            const TotaisRecibo t = TotalizarItens(e.recibo.itens);
            e.recibo.cabecalho.valor = t.valor;
            e.recibo.cabecalho.valorPago = t.valorPago;
            // Inserted rather than appended, so that the main receipt precedes its co-owners'.
            // With 4 receipts already stored, two co-owners take positions 4 and 5; inserting at 4
            // moves them to 5 and 6.
            m_r.recibos.insert(m_posicaoPrincipal, e.recibo);
        }
        return true;
    }

    // Decides whether the month's rent is paid, logs the reason when one applies, and then adds
    // entries and instalments whatever the answer. They come last because they use the bonus and
    // fee percentage that aluguel leaves in the state.
    void mes(Estado &e, const QString &m)
    {
        const ContratoRecibo &c = e.c;
        const QDate m1 = PrimeiroDiaReferencia(m);
        // With co-owners a month may be settled for one person and open for another, so it is not
        // refused here; aluguelPago tests it per person during the division.
        const bool quitado = !e.participantes && m_d.alugueisPagos.contains(Chave(c.codigo, m));
        bool permitido = true;
        bool naoPago = false;
        Currency multa;
        // Only a guaranteed contract pays the owner a month the tenant has not paid.
        if (c.garantia != S && !m_p.desconsiderarGarantia) {
            const auto pago = m_d.alugueisLocatario.constFind(Chave(c.codigo, m));
            // No rent line from the tenant for this month: the owner waits, and the reason is
            // logged further down.
            if (pago == m_d.alugueisLocatario.cend()) {
                permitido = false;
                naoPago = true;
            } else {
                // The tenant's fine is known only on this path. With a guarantee, or when the run
                // disregards guarantees, it stays zero.
                multa = MultaDoLocatario(*pago);
            }
        } else if (c.garantia == S && !c.garantiaPeriodo.isNull()) {
            // A guarantee with no period skips this test and the month stays allowed. With a
            // period, the check may log a reason of its own besides the one below.
            permitido = VerificarPeriodoGarantia(c, m_d, m, c.nomeProprietario, m_r.motivos);
            if (!permitido)
                motivo(c, QStringLiteral("GARANTIA"), m, c.nomeProprietario);
        }
        // A month before charging starts is refused even if the tenant has paid it. The next test
        // runs only for months still allowed, so it cannot bring back one refused above.
        if (m1 < e.inicioCobranca) {
            permitido = false;
            motivo(c, QStringLiteral("MESREFMENORMESINICIOCOBRANCA"), m, c.nomeProprietario);
        } else if (permitido) {
            permitido = MesCobravelProprietario(c, m);
        }
        // The order of the branches below decides which single reason is logged: an already
        // settled month wins over an unpaid tenant, then a rescinded contract, then an ended
        // lease. A running contract refused by MesCobravelProprietario gets no reason from this
        // chain.
        const bool feito = permitido && !quitado && !c.rescindido;
        if (feito)
            aluguel(e, m, multa);
        else if (quitado)
            motivo(c, QStringLiteral("RECIBO_QUITADO_PRO"), m, c.nomeProprietario);
        else if (naoPago)
            motivo(c, QStringLiteral("RECIBO_QUITADO_PROLOC"), m, c.nomeProprietario);
        else if (c.rescindido)
            motivo(c, QStringLiteral("RECIBO_RESCINDIDO"), m, c.nomeProprietario);
        else if (c.fimLocacao.isValid())
            motivo(c, QStringLiteral("LOCACAO_ENCERREDA_PRO"), m, c.nomeProprietario);
        // Called for refused months too: entries have rules of their own and may be due without a
        // rent.
        lancamentos(e, m);
        programados(e, m, m1, feito);
    }

    // Adds a text line under the rent item `sobre`. The caller supplies the number, so a line that
    // DescricaoEntra rejects leaves the counter as it was. `valorPago` is not set on these lines.
    void descricao(Estado &e, const ItemRecibo &sobre, int numero, const QString &texto, Currency valor)
    {
        if (!DescricaoEntra(valor.toSql(4), m_cfg.discriminar))
            return;
        ItemRecibo d;
        d.item = numero;
        d.locacao = e.c.codigo;
        d.proprietario = e.proprietario;
        d.tipo = QStringLiteral("D");
        d.descricao = texto;
        d.valor = valor;
        d.vencimento = sobre.vencimento;
        d.mesRef = sobre.mesRef;
        // The counter lives in the result, so the order keeps rising over all contracts of the
        // run. It starts at the value given in the parameters, and the first line gets that value
        // plus one.
        d.ordenacao = OrdemDescricao(++m_r.ordemDescricao);
        e.recibo.itens.append(d);
    }

    // Adds the month's rent and, directly after it, its description lines. parteDoPrincipal relies
    // on that adjacency to find the lines belonging to a rent.
    void aluguel(Estado &e, const QString &m, Currency multa)
    {
        const ContratoRecibo &c = e.c;
        ItemRecibo it;
        it.item = ++e.contador;
        it.locacao = c.codigo;
        it.proprietario = e.proprietario;
        it.tipo = QStringLiteral("A");
        it.descricao = QStringLiteral("Aluguel referente ao mes ") + m;
        const AluguelProprietarioDoMes a = CalcularAluguelProprietario(c, e.fontes, m_d.reajustes.value(c.codigo), m_cfg, m, m_p.pagamento,
                                                                        multa, e.percentualContrato, MesTaxa13(e.fontes, m_cfg, m));
        it.vencimento = a.vencimento;
        // When the calculation says the bonus does not hold, a zero is stored rather than a null.
        it.bonificacao = QVariant::fromValue(a.valida ? Currency::fromVariant(c.descontoValor) : Currency());
        it.bonificacaoDesc = TextoBonificacao(c.diaPgtoLoc, m, m_cfg.tirarBonus);
        if (a.reajustado) {
            it.proporcional = true;
            it.descricao += QStringLiteral(" (reajustado)");
        }
        const bool valida = a.valida;
        const Currency bonus = a.bonus;
        // Bonus and fee percentage stay in the state for the entries and instalments that follow,
        // in this month and in later ones until another rent replaces them.
        e.bonus = bonus;
        e.percTaxaAdm = a.percTaxaAdm;
        it.taxaAdmValor = QVariant::fromValue(a.taxaAdmValor);
        it.valor = a.valor;
        it.valorPago = a.valorPago;
        it.mesRef = m;
        const Currency taxaMostrada = a.taxaMostrada;
        const bool repassa = c.garantia != S && c.repassarMulta;
        // When the fine is itemised on a line of its own, it leaves the rent shown: with a `valor`
        // of 1050 and a fine of 50 the line shows 1000. `valorPago` is not touched.
        if (multa > Currency() && m_cfg.discriminar && repassa)
            it.valor -= multa;
        e.recibo.itens.append(it);
        // The description lines take numbers of their own. From a counter of 0 the rent is 1, the
        // original value, bonus and fee lines all get 2, and the fine gets 3. Both steps happen
        // even if a line is left out, so the next item is 4 either way.
        ++e.contador;

        if (m_cfg.exibirValorOriginal && valida && bonus > Currency()) {
            // Original value and bonus are shown only when a bonus was really applied; adding it
            // back to the rent gives the value before the discount.
            descricao(e, it, e.contador, QStringLiteral("* [INFO] Valor original da locação"), it.valor + bonus);
            descricao(e, it, e.contador, QStringLiteral("* [INFO] Valor da bonificação"), bonus);
        }
        descricao(e, it, e.contador, QStringLiteral("* Taxa Adm sobre aluguel mes ") + m, -taxaMostrada);
        ++e.contador;
        if (c.repassarMulta && !multa.isZero())
            descricao(e, it, e.contador, QStringLiteral("* Multa e Juros ref aluguel mes ") + m, multa);
        // Kept for participantesDoContrato, which writes each co-owner's share of the fine.
        if (e.participantes && c.repassarMulta)
            e.multaRepasse = multa;
    }

    // Adds the contract's entries of the month that belong to the main owner. Those marked for
    // division are left to lancamentosDoParticipante.
    void lancamentos(Estado &e, const QString &m)
    {
        const ContratoRecibo &c = e.c;
        for (const LancamentoProprietario &l : m_d.lancamentos.value(Chave(c.codigo, m))) {
            // The test depends on contract and month alone, so its answer is the same for every
            // entry and the loop can stop.
            if (LancamentosEncerrados(c, m))
                break;
            // Skipped before a number is taken, so entries left for co-owners make no gap in the
            // numbering.
            if (l.dividirPart == S)
                continue;
            // An entry tied to a tenant's entry waits while that one is still listed in
            // `repassesPendentes`. An entry with its own guarantee, a run that disregards
            // guarantees, or a zero link code all skip the wait.
            if (l.comGarantia != S && !m_p.desconsiderarGarantia && l.codLancRepasse != 0) {
                const auto pendente = m_d.repassesPendentes.constFind(l.codLancRepasse);
                if (pendente != m_d.repassesPendentes.cend()) {
                    // The warning is only for linked entries filed under two different, non-zero
                    // contracts, and only if the caller supplied a callback. It changes nothing in
                    // the outcome: the entry is held back with or without it.
                    if (pendente->locacao != l.locacao && pendente->locacao != 0 && l.locacao != 0 && m_p.aviso)
                        m_p.aviso(QStringLiteral("Atenção, revise o lançamento locatário com repasse ao proprietário \r\rLanc Loc ") +
                                  QString::number(pendente->locacao) + QStringLiteral(":  ") + pendente->descricao +
                                  QStringLiteral("    (Cód Repasse - ") + QString::number(l.codLancRepasse) +
                                  QStringLiteral(") \rLanc Pro ") + QString::number(l.locacao) + QStringLiteral(":  ") +
                                  l.descricao + QStringLiteral("    (Cód Repasse - ") + QString::number(l.codLancRepasse) +
                                  QStringLiteral(") \restão interligados.\r\rPor favor, refaça os dois lançamentos!"));
                    continue;
                }
            }
            ItemRecibo it = ItemDeLancamento(l, ++e.contador, c.codigo, e.proprietario);
            it.codLancRepasse = l.codLancRepasse;
            it.bonificacao = QVariant::fromValue(e.bonus);
            it.bonificacaoDesc = TextoBonificacao(c.diaPgtoLoc, m, m_cfg.tirarBonus);
            // The calculation gets the contract's fee sources and the last rent's percentage,
            // besides what the entry itself carries. Without the mark, the paid amount stays equal
            // to the gross one.
            if (l.taxaAdm == S)
                DescontarTaxa(it, ValorDoLancamento(l, &e.fontes, &e.percTaxaAdm, MesTaxa13(e.fontes, m_cfg, m)));
            it.mesRef = l.mesRef;
            it.multiplosCod = l.multiplosCod;
            it.taxaContr = l.taxaContr;
            e.recibo.itens.append(it);
        }
    }

    // An all-owners schedule's share of `cliente`, or none.
    std::optional<Currency> parteDe(const ProgramadoProprietario &s, const QList<Participante> *participantes,
                                    int principal, int cliente) const
    {
        // Having no share is different from a share of zero: with none, the instalment's text
        // shows no percentage at all.
        if (!s.todosProprietarios)
            return std::nullopt;
        return Participacao(participantes ? *participantes : QList<Participante>(), principal, cliente);
    }

    // Whether an instalment of month `m` stops for a lease that ended before
    // the 28th of that February.
    static bool CorteFevereiro(const ContratoRecibo &c, const QDate &m1)
    {
        // A lease ended on 31 January 2023 stops February 2023, because 28 February is later than
        // its end. One ended on 30 March 2023 does not. One ended on 29 February 2024 leaves that
        // February alone and stops the February of 2025.
        return c.fimLocacao.isValid() && c.fimLocacao.day() > 28 && m1.month() == 2 &&
               QDate(m1.year(), 2, 28) > c.fimLocacao;
    }

    // An instalment charged to the tenant and passed on to the owner waits until the tenant's
    // receipts contain it for the same month. Only its presence is tested, not the amount paid. A
    // guarantee, or a run that disregards guarantees, lifts the wait.
    bool parcelaDoLocatarioPendente(const ContratoRecibo &c, const ProgramadoProprietario &s, const QString &m) const
    {
        return s.locProp == u"L" && c.garantia != S && !m_p.desconsiderarGarantia &&
               !m_d.parcelasLocatario.contains(Chave(s.codigo, m));
    }

    // Adds the month's instalments for the main owner. Each test that skips one comes before the
    // counter is raised, so item numbers follow without gaps.
    void programados(Estado &e, const QString &m, const QDate &m1, bool aluguelFeito)
    {
        const ContratoRecibo &c = e.c;
        for (const ProgramadoProprietario &s : m_d.programados.value(c.codigo)) {
            // A schedule tied to one co-owner goes to that person's receipt in
            // lancamentosDoParticipante.
            if (s.participante != 0)
                continue;
            const auto parcela = ParcelaProgramada(s.parcelas, m);
            // Payment is recorded per schedule, month and owner, so a shared instalment already
            // paid to a co-owner is still due to the main owner.
            if (!parcela || m_d.parcelasPagas.contains(Chave3(s.codigo, m, e.proprietario)))
                continue;
            // Without a guarantee, the owner's own schedules go only with a rent paid in this same
            // run. A rescinded contract is exempt, since mes never produces a rent for it and its
            // instalments would otherwise never go out.
            if (c.garantia != S && !m_p.desconsiderarGarantia && s.locProp != u"L" && !aluguelFeito && !c.rescindido)
                continue;
            if (parcelaDoLocatarioPendente(c, s, m))
                continue;
            // Contract and month alone decide this, so the remaining schedules of the month would
            // stop as well.
            if (CorteFevereiro(c, m1))
                break;
            const auto parte = parteDe(s, e.participantes, c.proprietarioImovel, e.proprietario);
            ItemRecibo it = ItemDeParcela(s, *parcela, ++e.contador, c.codigo, e.proprietario, m, parte ? &*parte : nullptr);
            it.bonificacao = QVariant::fromValue(e.bonus);
            it.bonificacaoDesc = TextoBonificacao(c.diaPgtoLoc, m, m_cfg.tirarBonus);
            // The order matters: first the call that may prorate the instalment, then the
            // division, which copies the share of `valor` into both amounts, and last the sign. A
            // charge of 300 with a half share becomes 150 and then -150.
            ProporcionalParcelaProprietario(c, s, m_d, m_cfg, m, it);
            DividirParcela(it, s, e.participantes, c.proprietarioImovel, e.proprietario);
            if (ContraOProprietario(s)) {
                it.valor = -it.valor;
                it.valorPago = -it.valorPago;
            }
            e.recibo.itens.append(it);
        }
    }

    // "C" takes the bank from the owner's client record; any other value takes the one recorded on
    // the contract. An unknown code gives the empty default instead of an error.
    QString bancoDoRepasse(const ContratoRecibo &c) const
    {
        if (c.pagamentoCliLoc == u"C")
            return m_d.clientes.value(c.codigoProprietario.toInt()).banco;
        return m_d.bancos.value(c.banco.toInt());
    }

    QVariant contaVinculada(const ContratoRecibo &c) const
    {
        return ContaBancariaVinculada(c.tipoCobranca == QStringLiteral("B"), c.contaPadrao, m_cfg.contaBancaria,
                                      m_d.contasDaCobranca.value(c.contaSecundaria.toInt()), m_p.contaCobrancaPadrao);
    }

    // Fills in everything except the totals, which contrato adds after the division.
    void cabecalho(Estado &e)
    {
        const ContratoRecibo &c = e.c;
        CabecalhoRecibo &h = e.recibo.cabecalho;
        h.observacao = m_p.observacao;
        h.nomeLocatario = c.nomeLocatario;
        h.nomeProprietario = c.nomeProprietario;
        h.codigoProprietario = c.codigoProprietario;
        h.endereco = c.endereco;
        h.locacao = c.codigo;
        // On these receipts this field carries the owner's code, not the tenant's.
        h.locatario = e.proprietario;
        h.mesRef = m_p.mesFinal;
        h.dataPagamento = m_p.pagamento;
        h.contaBancariaVinculada = contaVinculada(c);
        h.bancoRepasseProp = bancoDoRepasse(c);
        h.numeroPasta = c.numeroPasta;
        h.inicioContrato = c.inicioContrato;
        h.fimContrato = c.fimContrato;
        h.bloqueioProp = c.bloqueioProp;
        h.bloqueioPropMes = c.bloqueioPropMes;
        h.bloqueioLoc = c.bloqueioLoc;
        h.bloqueioLocMes = c.bloqueioLocMes;
        // A block is reported and copied to the header, but the receipt is still produced.
        if (!c.bloqueioPropMes.isEmpty())
            motivo(c, QStringLiteral("RECIBO_BLOQUEADO_PRO"), m_p.mesFinal, c.nomeProprietario);
        // Valid only until contrato inserts the main receipt: the co-owners' receipts are appended
        // from here on, and the main one goes in ahead of them.
        m_posicaoPrincipal = m_r.recibos.size();
    }

    // Whether `cliente`'s rent of month `mes` is settled: by the line's
    // owner for a running contract's co-owners, by the receipt's owner for
    // an ended one's.
    bool aluguelPago(const ContratoRecibo &c, bool encerrada, const QString &mes, int cliente) const
    {
        const QString chave = Chave3(c.codigo, mes, cliente);
        return encerrada ? m_d.alugueisPagosNoRecibo.contains(chave) : m_d.alugueisPagosAo.contains(chave);
    }

    // Description line for a co-owner. Unlike descricao it applies no filter and sets no
    // `ordenacao`; its place comes from `numero` when entregarParticipantes sorts the lines.
    ItemRecibo linhaD(const ItemRecibo &l, int numero, int cliente, const QString &texto, Currency valor) const
    {
        ItemRecibo d;
        d.item = numero;
        d.locacao = l.locacao;
        d.mesRef = l.mesRef;
        d.vencimento = l.vencimento;
        d.proprietario = cliente;
        d.tipo = QStringLiteral("D");
        d.descricao = texto;
        d.valor = valor;
        return d;
    }

    // The co-owners' receipts of a contract, and the main owner's share.
    void participantesDoContrato(Estado &e, bool temRecibo)
    {
        const ContratoRecibo &c = e.c;
        // With no main receipt there is nothing to divide, so only the reason is logged.
        if (!temRecibo) {
            motivo(c, QStringLiteral("LOCACAO_ENCERREDA_PARTICIPANTES"), QString(), QString());
            return;
        }
        if (c.imovel == 0)
            return;
        const bool encerrada = c.fimLocacao.isValid();
        // For an ended lease whose last line refers to a month after the one it ended in, nothing
        // is divided: the co-owners get no receipts and the main receipt keeps its full amounts.
        if (!c.rescindido && encerrada) {
            const QString ultimo = e.recibo.itens.last().mesRef;
            if (QDate(c.fimLocacao.year(), c.fimLocacao.month(), 1) < PrimeiroDiaReferencia(ultimo)) {
                motivo(c, QStringLiteral("PARTICIPANTE_ENCERRADO_MESREFMAIOR"), ultimo, e.participantes->first().nome);
                return;
            }
        }
        QList<ReciboEmMemoria> divisao;
        // Every co-owner adds one receipt to `divisao`, even an empty one. entregarParticipantes
        // pairs the two lists by index, so skipping anyone here would put the wrong person on the
        // receipts after it.
        for (const Participante &pt : *e.participantes) {
            const auto daParte = [&pt](Currency valor) { return ValorDoPercentual(valor, pt.percentual); };
            ReciboEmMemoria rp;
            Currency total;
            for (const ItemRecibo &l : e.recibo.itens) {
                // Only rent lines of this contract not yet paid to this person are copied.
                // Description lines are written afresh below, and entries and instalments come
                // from lancamentosDoParticipante.
                if (l.tipo != u"A" || l.locacao != c.codigo || aluguelPago(c, encerrada, l.mesRef, pt.cliente))
                    continue;
                ItemRecibo parte = l;
                parte.proprietario = pt.cliente;
                // These fields describe the main receipt's line; the co-owner's copy starts
                // without bonus and without the proportional mark.
                parte.bonificacao = parte.valorBonificacao = QVariant();
                parte.bonificacaoDesc.clear();
                parte.proporcional = false;
                parte.taxaAdmValor = l.taxaAdmValor.isNull() ? QVariant()
                                                             : QVariant::fromValue(daParte(Currency::fromVariant(l.taxaAdmValor)));
                parte.valor = daParte(l.valor);
                parte.valorPago = daParte(l.valorPago);
                rp.itens.append(parte);
                // Numbers continue from the rent's own number, so sorting keeps the lines beneath
                // it: for a rent numbered 1 with no bonus lines, the fee is 2 and the fine is 3.
                int n = l.item + 1;
                // The informative lines appear for running leases only. They use the contract's
                // present value and discount, not those of the line being divided.
                if (!encerrada) {
                    const Currency original = daParte(c.valor);
                    const Currency bonificacao = daParte(Currency::fromVariant(c.descontoValor));
                    if (m_cfg.exibirValorOriginal && bonificacao > Currency()) {
                        rp.itens.append(linhaD(l, n, pt.cliente, QStringLiteral("* [INFO] Valor original da locação"), original));
                        rp.itens.append(linhaD(l, n + 1, pt.cliente, QStringLiteral("* [INFO] Valor da bonificação"), bonificacao));
                        n += 2;
                    }
                }
                if (!l.taxaAdmValor.isNull()) {
                    rp.itens.append(linhaD(l, n, pt.cliente, QStringLiteral("* Taxa Adm sobre aluguel mes ") + l.mesRef,
                                           -daParte(Currency::fromVariant(l.taxaAdmValor))));
                    ++n;
                }
                if (c.repassarMulta && !e.multaRepasse.isZero())
                    rp.itens.append(linhaD(l, n, pt.cliente, QStringLiteral("* Multa e Juros ref aluguel mes ") + l.mesRef,
                                           daParte(e.multaRepasse)));
                // Later entries and instalments of this co-owner are numbered from the last line
                // written here.
                m_ultimoItemParticipante = rp.itens.last().item;
                // Adds up the paid part of the rents alone. The fee and fine lines explain the
                // amount and are not counted in it.
                total += parte.valorPago;
            }
            CabecalhoRecibo &h = rp.cabecalho;
            h.locacao = c.codigo;
            h.locatario = pt.cliente;
            h.nomeProprietario = pt.nome;
            h.codigoProprietario = pt.codigo;
            h.mesRef = m_p.mesFinal;
            h.dataPagamento = m_p.pagamento;
            h.bloqueioProp = c.bloqueioProp;
            h.bloqueioPropMes = c.bloqueioPropMes;
            h.bloqueioLoc = c.bloqueioLoc;
            h.bloqueioLocMes = c.bloqueioLocMes;
            total += lancamentosDoParticipante(e, pt, encerrada, rp.itens);
            // Comes from the running sum. The gross total is added only for receipts that are
            // actually handed over.
            h.valorPago = total;
            divisao.append(rp);
        }
        // Must come after the loop: the co-owners' shares are taken from the full amounts, which
        // this call reduces in place.
        parteDoPrincipal(e, encerrada);
        entregarParticipantes(e, divisao);
    }

    // The entries and instalments of a co-owner; returns what they add to
    // his receipt.
    Currency lancamentosDoParticipante(Estado &e, const Participante &pt, bool encerrada, QList<ItemRecibo> &itens)
    {
        const ContratoRecibo &c = e.c;
        const QStringList meses = MesesEntre(PrimeiroMes(m_p, c), m_p.mesFinal);
        const QDate ultimo = PrimeiroDiaReferencia(m_p.mesFinal);
        if (ultimo < e.inicioCobranca && !MesmoMes(ultimo, e.inicioCobranca))
            return {};
        Currency total;
        for (const QString &m : meses) {
            for (const LancamentoProprietario &l : m_d.lancamentos.value(Chave(c.codigo, m))) {
                // Both conditions are needed: the entry must be marked for division and must name
                // this co-owner.
                if (l.dividirPart != S || l.participante != pt.cliente)
                    continue;
                // The co-owners' counter is shared by the whole run and does not restart with each
                // person.
                ItemRecibo it = ItemDeLancamento(l, ++m_ultimoItemParticipante, c.codigo, pt.cliente);
                if (encerrada) {
                    it.bonificacao = c.descontoValor;
                    it.bonificacaoDesc = TextoBonificacao(c.diaPgtoLoc, m, m_cfg.tirarBonus);
                    if (l.taxaAdm == S) {
                        // The fee is taken on the absolute value and always lowers the result. At
                        // 10%, an entry of 200 pays 180 and one of -200 pays -220; an entry marked
                        // fee-only pays just -20.
                        const Currency taxa = Percentual(it.valorPago < Currency() ? -it.valorPago : it.valorPago, e.percTaxaAdm);
                        it.valorPago = l.taxaAdmSo == S ? -taxa : it.valorPago - taxa;
                    }
                    it.taxaContr = l.taxaContr;
                } else {
                    // For a running lease the entry keeps its full amount, with no fee taken off,
                    // and carries the link to the tenant's entry.
                    it.codLancRepasse = l.codLancRepasse;
                }
                it.mesRef = m;
                it.dividirPart = S;
                total += it.valorPago;
                itens.append(it);
            }
        }
        for (const ProgramadoProprietario &s : m_d.programados.value(c.codigo)) {
            // Takes this person's own schedules and those shared by all owners; a shared one
            // therefore shows up on every owner's receipt, each time with that owner's part.
            if (s.participante != pt.cliente && !s.todosProprietarios)
                continue;
            // Schedules are the outer loop here, so the February stop below ends the remaining
            // months of one schedule only, and the next schedule starts over from the first month.
            for (const QString &m : meses) {
                const QDate m1 = PrimeiroDiaReferencia(m);
                const auto parcela = ParcelaProgramada(s.parcelas, m);
                if (!parcela || m_d.parcelasPagas.contains(Chave3(s.codigo, m, pt.cliente)) ||
                    parcelaDoLocatarioPendente(c, s, m))
                    continue;
                if (CorteFevereiro(c, m1))
                    break;
                // The text shows the percentage from the co-owner's record; the amount is worked
                // out separately by DividirParcela.
                const std::optional<Currency> parte =
                    s.todosProprietarios ? std::optional<Currency>(pt.percentual) : std::nullopt;
                ItemRecibo it = ItemDeParcela(s, *parcela, ++m_ultimoItemParticipante, c.codigo, pt.cliente, m,
                                              parte ? &*parte : nullptr);
                // Same order as for the main owner: possible proration, division, sign. The sum
                // must be taken after the sign, or charges would raise the total.
                ProporcionalParcelaProprietario(c, s, m_d, m_cfg, m, it);
                DividirParcela(it, s, e.participantes, c.proprietarioImovel, pt.cliente);
                if (ContraOProprietario(s)) {
                    it.valor = -it.valor;
                    it.valorPago = -it.valorPago;
                }
                total += it.valorPago;
                itens.append(it);
            }
        }
        return total;
    }

    // The main owner keeps what the co-owners' shares leave of each rent
    // line and of the description lines under it; months already paid to
    // him go.
    void parteDoPrincipal(Estado &e, bool encerrada)
    {
        const ContratoRecibo &c = e.c;
        // Passing the main owner as both principal and client asks for his own part, with the
        // co-owners' list to work it out from.
        const auto resto = [&e](Currency valor) { return Parte(valor, *e.participantes, e.proprietario, e.proprietario); };
        QList<ItemRecibo> &itens = e.recibo.itens;
        // There is no step in the loop header: after a removal the next line sits at the same
        // index, and stepping on would skip it.
        for (qsizetype i = 0; i < itens.size();) {
            ItemRecibo &l = itens[i];
            // When a running contract is paid to one chosen owner who is not the main one, all
            // main lines go. The list ends up empty and contrato stores no main receipt.
            if (!encerrada && m_p.somenteProprietario != 0 && e.proprietario != m_p.somenteProprietario) {
                itens.removeAt(i);
                continue;
            }
            // Tests the line's month and not its kind, so entries, instalments and descriptions of
            // a settled month leave together with the rent.
            if (aluguelPago(c, encerrada, l.mesRef, e.proprietario)) {
                if (encerrada)
                    motivo(c, QStringLiteral("RECIBO_QUITADO_PRO"), l.mesRef, c.nomeProprietario);
                itens.removeAt(i);
                continue;
            }
            // Only rents and the description lines under them are divided. Other lines already
            // belong to the main owner, or were reduced to his share when they were created.
            if (l.tipo == u"A") {
                if (!l.taxaAdmValor.isNull())
                    l.taxaAdmValor = QVariant::fromValue(resto(Currency::fromVariant(l.taxaAdmValor)));
                l.valor = resto(l.valor);
                l.valorPago = resto(l.valorPago);
                // Stops at the first line that is not a description, so it never reaches another
                // rent's lines. It changes values without resizing the list, which keeps the
                // reference `l` valid.
                for (qsizetype j = i + 1; j < itens.size() && itens[j].tipo == u"D"; ++j)
                    if (!itens[j].valor.isZero())
                        itens[j].valor = resto(itens[j].valor);
            }
            ++i;
        }
    }

    // Decides whether a co-owner's receipt may be paid. The first test that applies wins, so their
    // order is part of the rule, and some refusals log a reason on the way.
    bool participantePermitido(const Estado &e, const QList<ReciboEmMemoria> &divisao, const Participante &pt)
    {
        const ContratoRecibo &c = e.c;
        const QString &mes = m_p.mesFinal;
        if (m_p.desconsiderarGarantia)
            return true;
        // Looks through the receipts of all co-owners, not just this person's: one line of the
        // final month with no linked tenant entry is enough to allow it.
        for (const ReciboEmMemoria &r : divisao)
            for (const ItemRecibo &l : r.itens)
                if (l.locacao == c.codigo && l.mesRef == mes && l.codLancRepasse.toInt() == 0)
                    return true;
        if (m_d.alugueisPagosAo.contains(Chave3(c.codigo, mes, pt.cliente))) {
            motivo(c, QStringLiteral("RECIBO_QUITADO_PRO"), mes, pt.nome);
            return false;
        }
        if (m_d.alugueisLocatario.contains(Chave(c.codigo, mes)))
            return true;
        // A guarantee without a period has no limit, so there is nothing further to check.
        if (c.garantiaPeriodo.isNull() && c.garantia == S)
            return true;
        // Reached for contracts without a guarantee too, which is why LerDadosProprietario also
        // loads the tenant's newest receipt for contracts with co-owners. A failed check logs its
        // reason even if a later test allows the receipt.
        if (VerificarPeriodoGarantia(c, m_d, mes, pt.nome, m_r.motivos))
            return true;
        if (c.rescindido)
            return true;
        // Last chance: any line of this person within the run's months. An accumulated run has no
        // lower limit, so older months count as well.
        const QDate primeiro = PrimeiroDiaReferencia(m_p.mesInicial), ultimo = PrimeiroDiaReferencia(mes);
        for (const ReciboEmMemoria &r : divisao)
            for (const ItemRecibo &l : r.itens) {
                const QDate d = PrimeiroDiaReferencia(l.mesRef);
                if (l.proprietario == pt.cliente && !(d > ultimo) && (m_p.acumulado || !(d < primeiro)))
                    return true;
            }
        return false;
    }

    // Hands over the co-owners' receipts that may be paid, each with its
    // own lines; a receipt left out takes its lines with it.
    void entregarParticipantes(const Estado &e, QList<ReciboEmMemoria> &divisao)
    {
        const ContratoRecibo &c = e.c;
        const QList<Participante> &participantes = *e.participantes;
        for (qsizetype i = 0; i < divisao.size(); ++i) {
            // A copy is changed, because participantePermitido still reads the untouched lines of
            // `divisao` for the co-owners that follow.
            ReciboEmMemoria rp = divisao[i];
            const Participante &pt = participantes[i];
            if (!participantePermitido(e, divisao, pt))
                continue;
            if (m_p.somenteProprietario != 0 && pt.cliente != m_p.somenteProprietario)
                continue;
            // Amounts that vanish when rounded to cents, such as 0.004, give no receipt.
            if (rp.cabecalho.valorPago.rounded2().isZero())
                continue;
            CabecalhoRecibo &h = rp.cabecalho;
            h.observacao = m_p.observacao;
            h.nomeLocatario = c.nomeLocatario;
            if (h.codigoProprietario.isNull() && !c.codigoProprietario.isNull())
                h.codigoProprietario = c.codigoProprietario;
            h.endereco = c.endereco;
            // The two codes are joined as text: contract 12 and client 345 give "12345".
            h.locacao2 = QString::number(c.codigo) + QString::number(pt.cliente);
            h.contaBancariaVinculada = contaVinculada(c);
            if (!c.bloqueioPropMes.isEmpty())
                motivo(c, QStringLiteral("RECIBO_BLOQUEADO_PRO"), PrimeiroMes(m_p, c), pt.nome);
            // A stable sort leaves lines with the same number in the order they were added.
            std::stable_sort(rp.itens.begin(), rp.itens.end(), [](const ItemRecibo &a, const ItemRecibo &b) { return a.item < b.item; });
            for (ItemRecibo &l : rp.itens) {
                // Co-owners' lines are stored without a group, notes or the links and marks copied
                // from the entry; the 0 set by ItemDeLancamento goes back to null here.
                if (l.grupo.toInt() <= 0)
                    l.grupo = QVariant();
                l.obs.clear();
                l.recLoc = l.garantia = l.lancLoc = l.recPro = QVariant();
                l.taxaAdm.clear();
                l.taxaAdmSo.clear();
            }
            const TotaisRecibo t = TotalizarItens(rp.itens);
            // Only the gross total is taken from the lines; `valorPago` keeps the sum made during
            // the division.
            h.valor = t.valor;
            m_r.recibos.append(rp);
        }
    }

    // The receipts of a property's own entries: its main owner's and each
    // co-owner's, over the run's months.
    void imovel(const ContratoRecibo &c)
    {
        if (c.imovel == 0)
            return;
        const QString codigo = QString::number(c.imovel);
        const ImovelDaExecucao im = m_d.imoveis.value(c.imovel);
        // A property that was not loaded gives a default record here, not an error.
        if (im.excluido) {
            motivo(c, QStringLiteral("MENSAGEM_PERSONALIZADA"), QString(),
                   QStringLiteral("Imóvel ") + codigo + QStringLiteral(" não gerado pois imóvel foi enviado para o arquivo morto!"));
            return;
        }
        // Only the last property is remembered, so a property is handled once as long as its rows
        // follow one another. Rows for 5, 5, 7 and 5 would handle property 5 twice.
        if (m_ultimoImovel == c.imovel)
            return;
        // Set before the tests below, so that a property refused by one of them is reported once
        // and not again for its next row.
        m_ultimoImovel = c.imovel;
        if (m_p.recibo == ParametrosExecucao::Recibo::Locacao) {
            motivo(c, QStringLiteral("MENSAGEM_PERSONALIZADA"), QString(),
                   QStringLiteral("Desculpe, pendências do imóvel não geradas. Está marcado para gerar apenas os recibos de "
                                  "locação na tela de filtro no receber/pagar."));
            return;
        }
        if (!im.livre) {
            motivo(c, QStringLiteral("IMOVEL_LOCACAO_ATIVA"), QString(), QString());
            return;
        }
        const QList<LancamentoProprietario> lancamentos = m_d.lancamentosImovel.value(c.imovel);
        const QList<ProgramadoProprietario> programados = m_d.programadosImovel.value(c.imovel);
        if (lancamentos.isEmpty() && programados.isEmpty()) {
            motivo(c, QStringLiteral("IMOVEL_SEM_LANCAMENTO"), QString(), QString());
            return;
        }
        // An accumulated run may begin earlier than the run's own months, as the oldest due date
        // decides.
        const QStringList meses = MesesEntre(mesInicialImovel(lancamentos, programados), m_p.mesFinal);
        const QList<Participante> participantes = m_d.participantesImovel.value(c.imovel);
        // One counter serves the main owner and all co-owners, so item numbers continue from one
        // receipt to the next.
        int item = 0;

        // The main owner: entries of every month, then instalments.
        ReciboEmMemoria principal;
        // An owner with no client record is written as 0, both on the lines and in the header.
        const int dono = m_d.clientes.contains(im.proprietario) ? im.proprietario : 0;
        // Months are the outer loop, so the lines come out in month order, and within a month in
        // the order the entries were loaded.
        for (const QString &m : meses)
            for (const LancamentoProprietario &l : lancamentos)
                if (l.participante == 0 && l.mesRef == m)
                    principal.itens.append(itemImovel(l, ++item, c.imovel, dono));
        for (const QString &m : meses)
            for (const ProgramadoProprietario &s : programados)
                if (s.participante == 0)
                    parcelaImovel(s, m, c.imovel, dono, participantes, im.proprietario, item, principal.itens);
        const Currency totalPrincipal = TotalizarItens(principal.itens).valorPago;
        QStringList mensagens;
        // An empty receipt, or one whose lines cancel out, is dropped here without a message.
        if (!totalPrincipal.isZero()) {
            const bool comPendencia = std::any_of(lancamentos.cbegin(), lancamentos.cend(), [](const auto &l) { return l.participante == 0; }) ||
                                      !programados.isEmpty();
            if (comPendencia) {
                const ClienteDaExecucao cliente = m_d.clientes.value(im.proprietario);
                m_r.recibos.append(reciboImovel(c, principal, dono, cliente.nome, cliente.banco));
            } else {
                mensagens.append(QStringLiteral("Não foram encontradas pendências para o proprietário do imóvel ") + codigo +
                                 u' ' + c.endereco + QStringLiteral(", ") + c.nomeProprietario +
                                 QStringLiteral(". Recibo não gerado para o período informado!"));
            }
        }
        if (!mensagens.isEmpty())
            motivo(c, QStringLiteral("MENSAGEM_PERSONALIZADA"), QString(), mensagens.join(QStringLiteral("\r\n")));

        mensagens.clear();
        // For a co-owner, entries and instalments alternate month by month, whereas the main owner
        // gets all entries first and then all instalments.
        for (const Participante &pt : participantes) {
            ReciboEmMemoria rp;
            for (const QString &m : meses) {
                for (const LancamentoProprietario &l : lancamentos)
                    if (l.participante == pt.cliente && l.mesRef == m)
                        rp.itens.append(itemImovel(l, ++item, c.imovel, pt.cliente));
                for (const ProgramadoProprietario &s : programados)
                    if (s.participante == pt.cliente || s.todosProprietarios)
                        parcelaImovel(s, m, c.imovel, pt.cliente, participantes, im.proprietario, item, rp.itens);
            }
            const Currency total = TotalizarItens(rp.itens).valorPago;
            // A total between -0.01 and 0.01, both ends included, counts as nothing to pay. The
            // item numbers used by the dropped lines are not given back.
            if (rp.itens.isEmpty() || (total >= -Currency::fromCents(1) && total <= Currency::fromCents(1))) {
                mensagens.append(QStringLiteral("Não foram encontradas pendências para o participante do imóvel ") + codigo +
                                 u' ' + c.endereco + QStringLiteral(", ") + pt.nome +
                                 QStringLiteral(". Recibo não gerado para o período informado!"));
                continue;
            }
            m_r.recibos.append(reciboImovel(c, rp, pt.cliente, pt.nome, m_d.clientes.value(pt.cliente).banco));
        }
        // The co-owners without a receipt are gathered into a single reason, one to a line.
        if (!mensagens.isEmpty())
            motivo(c, QStringLiteral("MENSAGEM_PERSONALIZADA"), QString(), mensagens.join(QStringLiteral("\r\n")));
    }

    // An accumulated run starts one month before the oldest due date: with the oldest entry due in
    // May, it starts in April. An entry that refers to the month before its due date is thus still
    // reached.
    QString mesInicialImovel(const QList<LancamentoProprietario> &lancamentos, const QList<ProgramadoProprietario> &programados) const
    {
        if (!m_p.acumulado)
            return m_p.mesInicial;
        QString mes = m_p.mesFinal;
        QDate menor;
        // Entries without a valid due date are ignored. If none has one, the start stays at the
        // final month unless a schedule moves it.
        for (const LancamentoProprietario &l : lancamentos)
            if (l.vencimento.isValid() && (!menor.isValid() || l.vencimento < menor))
                menor = l.vencimento;
        if (menor.isValid())
            mes = ReferenciaAnterior(DataParaReferencia(menor));
        QDate menorPrg;
        for (const ProgramadoProprietario &s : programados)
            if (s.parcelas.vencimento.isValid() && (!menorPrg.isValid() || s.parcelas.vencimento < menorPrg))
                menorPrg = s.parcelas.vencimento;
        // A schedule can only move the start further back, never forward.
        if (menorPrg.isValid() && menorPrg < PrimeiroDiaReferencia(mes))
            mes = ReferenciaAnterior(DataParaReferencia(menorPrg));
        return mes;
    }

    ItemRecibo itemImovel(const LancamentoProprietario &l, int item, int imovel, int cliente) const
    {
        return ItemLancamentoImovel(l, item, imovel, cliente);
    }

    // Offers the next number but takes it only if there is an instalment, so months without one
    // leave no gap.
    void parcelaImovel(const ProgramadoProprietario &s, const QString &m, int imovel, int cliente,
                       const QList<Participante> &participantes, int principal, int &item, QList<ItemRecibo> &itens) const
    {
        if (auto it = ParcelaImovel(s, m, imovel, cliente, participantes, principal, m_d, item + 1)) {
            ++item;
            itens.append(*it);
        }
    }

    // Takes the receipt by value, completes the copy and returns it; the caller's lines stay as
    // they were.
    ReciboEmMemoria reciboImovel(const ContratoRecibo &c, ReciboEmMemoria r, int cliente, const QString &nome,
                                 const QString &banco) const
    {
        CabecalhoRecibo &h = r.cabecalho;
        h.imovel = c.imovel;
        h.observacao = m_p.observacao;
        h.nomeLocatario = QStringLiteral("-");
        h.nomeProprietario = nome;
        h.codigoProprietario = cliente;
        h.locatario = cliente;
        h.endereco = c.endereco;
        h.mesRef = m_p.mesFinal;
        h.dataPagamento = m_p.pagamento;
        const TotaisRecibo t = TotalizarItens(r.itens);
        h.valor = t.valor;
        h.valorPago = t.valorPago;
        h.bancoRepasseProp = banco;
        h.numeroPasta = QStringLiteral("-");
        h.contaBancariaVinculada = contaVinculada(c);
        return r;
    }

    const ParametrosExecucao &m_p;
    const DadosProprietario &m_d;
    const ConfiguracaoRecibos &m_cfg;
    ResultadoExecucao &m_r;
    // Zero can stand for "none yet", because imovel returns before the comparison when a row has
    // no property.
    int m_ultimoImovel = 0;
    int m_ultimoItemParticipante;
    // Written by cabecalho and read by contrato for the same contract; it has no meaning between
    // contracts.
    qsizetype m_posicaoPrincipal = 0;
};

} // namespace

// 25 → "25", 12,5 → "12,5".
QString NumeroTexto(Currency c)
{
    QString t = c.toSql(4);
    // Testing for the point keeps the zeros of whole numbers. "100.0000" loses four zeros and then
    // the point, and the loop stops at "100"; "12.5000" stops at "12.5".
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t.replace(u'.', u',');
}

ItemRecibo ItemLancamentoImovel(const LancamentoProprietario &l, int item, int imovel, int cliente)
{
    // The contract is 0: the line belongs to the property, which is set next.
    ItemRecibo it = ItemDeLancamento(l, item, 0, cliente);
    it.imovel = imovel;
    it.lancImovel = S;
    // No link is stored as null here, not as 0.
    it.codLancRepasse = l.codLancRepasse == 0 ? QVariant() : QVariant(l.codLancRepasse);
    it.bonificacao = QVariant::fromValue(Currency());
    it.bonificacaoDesc = QStringLiteral("-");
    it.mesRef = l.mesRef;
    it.multiplosCod = l.multiplosCod;
    it.taxaContr = QStringLiteral("N");
    // There is no contract to supply a fee, hence the null sources: the entry must carry both
    // percentage and option, or nothing is deducted.
    if (l.taxaAdm == S && !l.taxaAdmPorcentagem.isNull() && !l.taxaAdmOpcao.isEmpty())
        DescontarTaxa(it, ValorDoLancamento(l, nullptr, nullptr, false));
    return it;
}

// Returns nothing when the schedule has no instalment in the month or when this client has already
// been paid it. The caller keeps the item number in that case.
std::optional<ItemRecibo> ParcelaImovel(const ProgramadoProprietario &s, const QString &m, int imovel, int cliente,
                                        const QList<Participante> &participantes, int principal, const DadosProprietario &d,
                                        int item)
{
    const auto parcela = ParcelaProgramada(s.parcelas, m);
    if (!parcela || d.parcelasPagas.contains(Chave3(s.codigo, m, cliente)))
        return std::nullopt;
    const auto parte = s.todosProprietarios ? std::optional<Currency>(Participacao(participantes, principal, cliente))
                                            : std::nullopt;
    ItemRecibo it = ItemDeParcela(s, *parcela, item, 0, cliente, m, parte ? &*parte : nullptr);
    DividirParcela(it, s, &participantes, principal, cliente);
    // The sign comes after the division, so each owner's share turns negative and not the whole
    // amount.
    if (s.debCred == u"D") {
        it.valor = -it.valor;
        it.valorPago = -it.valorPago;
    }
    it.imovel = imovel;
    it.lancImovel = S;
    // The line keeps its schedule in `lancPrg` but does not count as coming from an entry.
    it.codLanc = QVariant();
    it.bonificacao = QVariant::fromValue(Currency());
    it.bonificacaoDesc = QStringLiteral("-");
    it.taxaContr = QStringLiteral("N");
    return it;
}

qsizetype LinhasDaExecucao(const ParametrosExecucao &p)
{
    // A lease-only run for a selected contract handles the first row at most, and an empty list
    // still gives 0. The loader uses the same count, so data is read for exactly the rows that
    // will be processed.
    const bool uma = p.selecionada && p.recibo == ParametrosExecucao::Recibo::Locacao;
    return uma ? std::min<qsizetype>(1, p.contratos.size()) : p.contratos.size();
}

bool VerificarPeriodoGarantia(const ContratoRecibo &c, const DadosProprietario &d, const QString &mes,
                              const QString &nome, QStringList &motivos)
{
    // A missing period becomes 0.
    const int periodo = c.garantiaPeriodo.toInt();
    const QDate m1 = PrimeiroDiaReferencia(mes);
    const QStringList recibo = d.ultimoReciboLocatario.value(c.codigo);
    bool coberto = false;
    if (recibo.isEmpty()) {
        // N months counted from the first charged month, that one included.
        const QDate inicio = PrimeiroDiaReferencia(c.inicioCobranca);
        // With a period of 3 and charging from January, January to March are covered: 1 April is
        // later than 1 January plus 2 months. An invalid start date covers nothing.
        coberto = inicio.isValid() && !(m1 > inicio.addMonths(periodo - 1));
    } else if (const QDate ultimo = PrimeiroDiaReferencia(recibo.first());
               !(InicioCobranca(c) > ultimo) && !(m1 > ultimo)) {
        // The tenant's newest receipt reaches this month or a later one, so the month counts as
        // covered whatever the period.
        coberto = true;
    } else {
        // Looks for the month itself and for as many months before it as the period allows. With a
        // receipt for March and a period of 2, May is covered, since two steps back reach March;
        // June reaches only April and is not.
        for (int k = 0; k <= periodo && !coberto; ++k)
            coberto = recibo.contains(DataParaReferencia(m1.addMonths(-k)));
    }
    if (!coberto)
        Registro{c, motivos}(QStringLiteral("RECIBO_QUITADO_PROLOC"), mes, nome);
    return coberto;
}

ResultadoExecucao GerarRecibosProprietario(const ParametrosExecucao &p, const DadosProprietario &dados,
                                           const ConfiguracaoRecibos &cfg)
{
    ResultadoExecucao r;
    // Both counters start from the caller's values, so a run can continue the numbering of an
    // earlier one.
    r.ordemDescricao = p.ordemDescricao;
    r.ultimoItemParticipante = p.ultimoItemParticipante;
    GeradorProprietario gerador(p, dados, cfg, r);
    const qsizetype n = LinhasDaExecucao(p);
    for (qsizetype i = 0; i < n; ++i) {
        const ContratoRecibo &c = p.contratos.at(i);
        // Asked before each row; a false answer cancels the run. The total reported is the full
        // list, even when only its first row is handled. Contract 27 is shown as "0027".
        if (p.progresso && !p.progresso({int(i + 1), int(p.contratos.size()),
                                         QStringLiteral("Loc ") + QString::number(c.codigo).rightJustified(4, u'0') +
                                             QStringLiteral(" Mês ") + p.mesFinal})) {
            // A cancelled run returns none of the receipts or reasons gathered so far, and gives
            // the counters back at their starting values.
            ResultadoExecucao cancelado;
            cancelado.ordemDescricao = p.ordemDescricao;
            cancelado.ultimoItemParticipante = p.ultimoItemParticipante;
            cancelado.cancelado = true;
            return cancelado;
        }
        gerador.linha(c);
    }
    // The generator counts in a member of its own, so the result must be updated after the loop.
    r.ultimoItemParticipante = gerador.ultimoItemParticipante();
    return r;
}

// Loads all that the generator looks up. The reads depend on each other: entries give the link
// codes, co-owners and properties add clients, and banks must be known before clients. An empty
// value list makes LerEmBlocos read without a filter, which explains the emptiness tests around
// several calls.
DadosProprietario LerDadosProprietario(const QSqlDatabase &db, const QList<ContratoRecibo> &linhas, const QStringList &meses,
                                       bool desdeOInicio, ParametrosExecucao::Recibo recibo)
{
    DadosProprietario d;
    QList<int> contratos;
    QList<QVariant> codigos, imoveis, refs, clientes, deRecibo;
    QSet<int> doLote, imoveisDoLote, clientesDoLote, imoveisDeRecibo;
    for (const ContratoRecibo &c : linhas) {
        // The set removes repeats while the list keeps the order of the rows. Contract 0 marks a
        // property row and is left out.
        if (c.codigo != 0 && !doLote.contains(c.codigo)) {
            doLote.insert(c.codigo);
            contratos.append(c.codigo);
            codigos.append(c.codigo);
        }
        if (c.imovel != 0 && !imoveisDoLote.contains(c.imovel)) {
            imoveisDoLote.insert(c.imovel);
            imoveis.append(c.imovel);
        }
        // The rows whose property's own entries the run may pay.
        const bool doImovel = recibo == ParametrosExecucao::Recibo::Imovel ||
                              (recibo == ParametrosExecucao::Recibo::LocacaoEImovel &&
                               (c.codigo == 0 || c.excluida || c.imovelExcluido || c.fimLocacao.isValid()));
        // In a lease-only run this list stays empty: imovel then stops with a message before it
        // needs any of this data.
        if (doImovel && c.imovel != 0 && !imoveisDeRecibo.contains(c.imovel)) {
            imoveisDeRecibo.insert(c.imovel);
            deRecibo.append(c.imovel);
        }
        for (int cliente : {c.proprietarioImovel, c.proprietarioContrato, c.codigoProprietario.toInt()})
            clientesDoLote.insert(cliente);
    }
    for (const QString &m : meses)
        refs.append(m);
    const QSet<QString> mesesDoLote(meses.cbegin(), meses.cend());
    // A short list is read by contract; a long one by month, or whole.
    const bool poucos = contratos.size() <= 1000;
    // A long list of properties is read whole.
    const auto emBlocos = [](const QList<QVariant> &valores) { return valores.size() <= 1000 ? valores : QList<QVariant>(); };
    // Returns the column to filter on together with its values. Either choice lets extra rows
    // through, other months in one case and other contracts in the other, so readers that build
    // lists must filter again.
    const auto porContrato = [&](const char *coluna, const char *colunaMes) {
        return std::pair{QString::fromLatin1(poucos ? coluna : colunaMes), poucos ? codigos : refs};
    };

    {
        const auto [coluna, valores] = porContrato("DRP_LOCACAO", "DRP_MESREF");
        LerEmBlocos(db,
                    QStringLiteral("select DRP_LOCACAO, DRP_MESREF, DRP_PROPRIETARIO, RP_PROPIETARIO from DREPRO "
                                   "left outer join RECIBPRO on RP_CODIGO = DRP_RECIBO where DRP_TIPO = 'A'"),
                    coluna, valores, QString(), [&](const SqlQuery &q) {
                        // One paid rent feeds three sets: by contract, by the line's owner and by
                        // the receipt's owner. aluguelPago picks between the last two according to
                        // whether the lease has ended.
                        const int c = q.value(0).toInt();
                        const QString mes = Aparado(q.value(1));
                        d.alugueisPagos.insert(Chave(c, mes));
                        d.alugueisPagosAo.insert(Chave3(c, mes, q.value(2).toInt()));
                        d.alugueisPagosNoRecibo.insert(Chave3(c, mes, q.value(3).toInt()));
                    });
    }
    // An accumulated run reads every paid instalment, since a property's months can start before
    // those of the run; limiting it by month would pay old instalments again.
    LerEmBlocos(db, QStringLiteral("select DRP_LANCPRG, DRP_MESREF, DRP_PROPRIETARIO from DREPRO where DRP_LANCPRG > 0"),
                QStringLiteral("DRP_MESREF"), desdeOInicio ? QList<QVariant>() : refs, QString(), [&](const SqlQuery &q) {
                    d.parcelasPagas.insert(Chave3(q.value(0).toInt(), Aparado(q.value(1)), q.value(2).toInt()));
                });
    {
        const auto [coluna, valores] = porContrato("DRL_LOCACAO", "DRL_MESREF");
        LerEmBlocos(db,
                    QStringLiteral("select DRL_LOCACAO, DRL_MESREF, DRL_VALOR, DRL_VALORPAGO, DRL_MULTA from DRELOC "
                                   "where DRL_TIPO = 'A'"),
                    coluna, valores, QStringLiteral(" order by DRL_RECIBO, DRL_ITEM"), [&](const SqlQuery &q) {
                        const QString chave = Chave(q.value(0).toInt(), Aparado(q.value(1)));
                        // The first row in receipt and item order is kept for each contract and
                        // month; a plain insert would let later rows replace it.
                        if (!d.alugueisLocatario.contains(chave))
                            d.alugueisLocatario.insert(chave, {Currency::fromVariant(q.value(2)), Currency::fromVariant(q.value(3)),
                                                               Currency::fromVariant(q.value(4))});
                    });
    }
    LerEmBlocos(db, QStringLiteral("select DRL_LANCPRG, DRL_MESREF, DRL_VALORPAGO from DRELOC where DRL_LANCPRG > 0"),
                QStringLiteral("DRL_MESREF"), refs, QString(), [&](const SqlQuery &q) {
                    d.parcelasLocatario.insert(Chave(q.value(0).toInt(), Aparado(q.value(1))), Currency::fromVariant(q.value(2)));
                });
    LerReajustes(db, contratos, d.reajustes);

    // The reader below takes the columns by position, so a change to this list must be matched by
    // its indexes.
    const QString colunasLancPro = QStringLiteral(
        "select LP_CODIGO, LP_LOCACAO, LP_IMOVEL, LP_PARTICIPANTE, LP_MESREF, LP_TIPO, LP_GRUPO, LP_DESCRICAO, LP_DEBCRED, "
        "LP_VALOR, LP_VENCIMENTO, LP_OBS, LP_RECPRO, LP_GARANTIA, LP_LANCLOC, LP_TAXAADM, LP_TAXAADMSO, "
        "LP_TAXAADMPORCENTAGEM, LP_TAXAADMOPCAO, LP_CONTAPAGAR, LP_FORNECEDOR, LP_MULTIPLOSCOD, LP_DIVIDIRPART, "
        "LP_COMGARANTIA, LP_CODLANCREPASSE, LP_LANCARDIMOB, LP_TAXACONTR from LANCPRO ");
    const auto lancamento = [](const SqlQuery &q) {
        LancamentoProprietario l;
        l.codigo = q.value(0).toInt();
        l.locacao = q.value(1).toInt();
        l.imovel = q.value(2).toInt();
        l.participante = q.value(3).toInt();
        l.mesRef = Aparado(q.value(4));
        l.tipo = Aparado(q.value(5));
        l.grupo = q.value(6);
        l.descricao = q.value(7).toString();
        l.debCred = Aparado(q.value(8));
        l.valor = Currency::fromVariant(q.value(9));
        l.vencimento = q.value(10).toDate();
        l.obs = q.value(11).toString();
        l.recPro = q.value(12);
        l.garantia = q.value(13);
        l.lancLoc = q.value(14);
        l.taxaAdm = Aparado(q.value(15));
        l.taxaAdmSo = Aparado(q.value(16));
        // A null percentage must stay null: "no percentage" decides whether the entry's own fee
        // data is used, while zero would count as a given percentage.
        l.taxaAdmPorcentagem = q.value(17).isNull() ? QVariant() : QVariant::fromValue(Currency::fromVariant(q.value(17)));
        l.taxaAdmOpcao = Aparado(q.value(18));
        l.contaPagar = q.value(19);
        l.fornecedor = q.value(20);
        l.multiplosCod = q.value(21);
        l.dividirPart = Aparado(q.value(22));
        l.comGarantia = Aparado(q.value(23));
        // A null link becomes 0, which the generator reads as not linked.
        l.codLancRepasse = q.value(24).toInt();
        l.lancarDImob = Aparado(q.value(25));
        l.taxaContr = Aparado(q.value(26));
        return l;
    };
    QList<QVariant> repasses;
    {
        const auto [coluna, valores] = porContrato("LP_LOCACAO", "LP_MESREF");
        LerEmBlocos(db, colunasLancPro + QStringLiteral("where LP_LOCACAO > 0"), coluna, valores,
                    QStringLiteral(" order by LP_CODIGO"), [&](const SqlQuery &q) {
                        LancamentoProprietario l = lancamento(q);
                        // The query is limited by contract or by month, never both, so the other
                        // half of the condition is applied here.
                        if (!doLote.contains(l.locacao) || !mesesDoLote.contains(l.mesRef))
                            return;
                        if (l.codLancRepasse != 0)
                            repasses.append(l.codLancRepasse);
                        // Rows arrive ordered by code, so each list is too, and that order becomes
                        // the order of the lines on the receipt.
                        d.lancamentos[Chave(l.locacao, l.mesRef)].append(l);
                    });
    }
    if (!deRecibo.isEmpty())
        LerEmBlocos(db, colunasLancPro + QStringLiteral("where LP_IMOVEL > 0"), QStringLiteral("LP_IMOVEL"), emBlocos(deRecibo),
                    QStringLiteral(" order by LP_CODIGO"), [&](const SqlQuery &q) {
                        LancamentoProprietario l = lancamento(q);
                        // Needed because a long list of properties is read without a filter.
                        if (imoveisDeRecibo.contains(l.imovel))
                            d.lancamentosImovel[l.imovel].append(l);
                    });
    if (!repasses.isEmpty())
        LerEmBlocos(db, QStringLiteral("select LL_CODLANCREPASSE, LL_LOCACAO, LL_DESCRICAO from LANCLOC where LL_CODLANCREPASSE > 0"),
                    QStringLiteral("LL_CODLANCREPASSE"), repasses, QString(), [&](const SqlQuery &q) {
                        // The mere presence of a code here makes lancamentos hold back the owner's
                        // entry; contract and description serve the warning.
                        d.repassesPendentes.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toString()});
                    });

    const QString colunasLancPrg = QStringLiteral(
        "select LLP_CODIGO, LLP_LOCACAO, LLP_IMOVEL, LLP_PARTICIPANTE, LLP_LOCPROP, LLP_REPASSAR, LLP_DEBCRED, "
        "LLP_TODOSPROPRIETARIOS, LLP_LANCIMOVEL, LLP_GRUPO, LLP_DESCRICAO, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, "
        "LLP_VENCIMENTO, LLP_CONTRPARC, LLP_FORNECEDOR_TXADMPORCENT, LLP_FORNECEDOR_TAXAADMOPCAO, LLP_CONTAPAGAR, "
        "LLP_FORNECEDOR from LANCPRG ");
    // Contract and property, at positions 1 and 2, are not stored in the schedule; the callers
    // read them from the row to choose the list it goes to.
    const auto programado = [](const SqlQuery &q) {
        ProgramadoProprietario s;
        s.codigo = q.value(0).toInt();
        s.participante = q.value(3).toInt();
        s.locProp = Aparado(q.value(4));
        s.repassar = Aparado(q.value(5));
        s.debCred = Aparado(q.value(6));
        s.todosProprietarios = Aparado(q.value(7)) == S;
        s.lancImovel = Aparado(q.value(8)) == S;
        s.grupo = q.value(9);
        s.parcelas.descricao = q.value(10).toString();
        s.parcelas.valor = Currency::fromVariant(q.value(11));
        s.parcelas.mesAnoIni = Aparado(q.value(12));
        s.parcelas.quantParc = q.value(13).toInt();
        s.parcelas.vencimento = q.value(14).toDate();
        s.parcelas.controleParcelas = Aparado(q.value(15)) == S;
        s.taxaAdmPorcentagem = q.value(16).isNull() ? QVariant() : QVariant::fromValue(Currency::fromVariant(q.value(16)));
        s.taxaAdmOpcao = Aparado(q.value(17));
        s.contaPagar = q.value(18);
        s.fornecedor = q.value(19);
        return s;
    };
    // Brings the owner's own schedules and those of the tenant that are marked to be passed on to
    // the owner.
    LerEmBlocos(db,
                colunasLancPrg + QStringLiteral("where ((LLP_LOCPROP = 'P') or (LLP_LOCPROP = 'L' and LLP_REPASSAR = 'S')) "
                                                "and LLP_LOCACAO > 0"),
                QStringLiteral("LLP_LOCACAO"), poucos ? codigos : QList<QVariant>(), QStringLiteral(" order by LLP_CODIGO"),
                [&](const SqlQuery &q) {
                    const int c = q.value(1).toInt();
                    if (doLote.contains(c))
                        d.programados[c].append(programado(q));
                });
    if (!deRecibo.isEmpty())
        LerEmBlocos(db, colunasLancPrg + QStringLiteral("where LLP_LOCPROP = 'P' and LLP_LANCIMOVEL = 'S' and LLP_IMOVEL > 0"),
                    QStringLiteral("LLP_IMOVEL"), emBlocos(deRecibo), QStringLiteral(" order by LLP_CODIGO"),
                    [&](const SqlQuery &q) {
                        if (imoveisDeRecibo.contains(q.value(2).toInt()))
                            d.programadosImovel[q.value(2).toInt()].append(programado(q));
                    });

    // Also adds the client to the set to be loaded, so the reading of clients has to come after
    // both lists of co-owners.
    const auto participante = [&](const SqlQuery &q) {
        Participante p;
        p.cliente = q.value(1).toInt();
        p.percentual = Currency::fromVariant(q.value(2));
        p.nome = Aparado(q.value(3));
        p.codigo = q.value(4);
        clientesDoLote.insert(p.cliente);
        return p;
    };
    // Without this test a run with only property rows would pass an empty list and read the whole
    // table.
    if (!codigos.isEmpty())
        LerEmBlocos(db,
                    QStringLiteral("select LP.LP_LOCACAO, LP.LP_CLIENTE, LP.LP_PERCENTUAL, CL.CL_NOME, CL.CL_CODIGO from "
                                   "LOCACAOPARTICIPANTES LP left outer join CLIENTES CL on CL.CL_CODIGO = LP.LP_CLIENTE "
                                   "where LP.LP_LOCACAO > 0"),
                    QStringLiteral("LP.LP_LOCACAO"), poucos ? codigos : QList<QVariant>(),
                    QStringLiteral(" order by LP.LP_LOCACAO, LP.LP_CLIENTE"), [&](const SqlQuery &q) {
                        // Rows come ordered by client, and that order sets the sequence of the
                        // co-owners' receipts and of their item numbers.
                        if (doLote.contains(q.value(0).toInt()))
                            d.participantesLocacao[q.value(0).toInt()].append(participante(q));
                    });
    if (!imoveis.isEmpty()) {
        LerEmBlocos(db,
                    QStringLiteral("select IP.IP_IMOVEL, IP.IP_CLIENTE, IP.IP_PERCENTUAL, CL.CL_NOME, CL.CL_CODIGO from "
                                   "IMOVELPARTICIPANTES IP left outer join CLIENTES CL on CL.CL_CODIGO = IP.IP_CLIENTE "
                                   "where IP.IP_IMOVEL > 0"),
                    QStringLiteral("IP.IP_IMOVEL"), emBlocos(imoveis), QStringLiteral(" order by IP.IP_IMOVEL, IP.IP_CLIENTE"),
                    [&](const SqlQuery &q) {
                        if (imoveisDoLote.contains(q.value(0).toInt()))
                            d.participantesImovel[q.value(0).toInt()].append(participante(q));
                    });
        LerEmBlocos(db,
                    QStringLiteral("select IM_CODIGO, IM_PROPIETARIO, IM_ENDERECO, IM_EXCLUIDO, IM_COMISSAOLOCACAO, "
                                   "IM_TAXASPROPRIETARIO, IM_TAXA13 from IMOVEIS where IM_CODIGO > 0"),
                    QStringLiteral("IM_CODIGO"), emBlocos(imoveis), QString(), [&](const SqlQuery &q) {
                        if (!imoveisDoLote.contains(q.value(0).toInt()))
                            return;
                        ImovelDaExecucao &im = d.imoveis[q.value(0).toInt()];
                        im.proprietario = q.value(1).toInt();
                        im.endereco = Aparado(q.value(2));
                        im.excluido = Aparado(q.value(3)) == S;
                        im.comissao = q.value(4);
                        im.taxasProprietario = Aparado(q.value(5));
                        im.taxa13 = q.value(6);
                        // Lets imovel find the owner's name and bank; an owner not loaded here
                        // would be treated as 0.
                        clientesDoLote.insert(im.proprietario);
                    });
        // A property is free when its newest running contract is archived, or it has none.
        QHash<int, std::pair<int, bool>> ativas;
        if (!deRecibo.isEmpty())
            LerEmBlocos(db,
                    QStringLiteral("select LO_IMOVEL, LO_CODIGO, LO_EXCLUIDA from LOCACOES where LO_DATAFIMLOCACAO is null "
                                   "and LO_IMOVEL > 0"),
                    QStringLiteral("LO_IMOVEL"), emBlocos(deRecibo), QString(), [&](const SqlQuery &q) {
                        if (!imoveisDeRecibo.contains(q.value(0).toInt()))
                            return;
                        auto &a = ativas[q.value(0).toInt()];
                        // The highest contract code wins, whatever order the rows come in. With
                        // contract 10 archived and contract 12 not, 12 decides and the property is
                        // not free.
                        if (q.value(1).toInt() > a.first)
                            a = {q.value(1).toInt(), Aparado(q.value(2)) == S};
                    });
        // Only properties with a running contract are changed; the others keep the record's
        // default.
        for (auto i = ativas.cbegin(); i != ativas.cend(); ++i)
            d.imoveis[i.key()].livre = i->second;
    }
    {
        // The tenant's newest receipt of the contracts whose guarantee period
        // may be asked for, and its rent months.
        QList<QVariant> garantidos;
        // Must follow the reading of co-owners, because their presence is one of the reasons to
        // include a contract.
        QSet<int> doTeste;
        for (const ContratoRecibo &c : linhas)
            if (c.codigo != 0 && (c.garantia == S || d.participantesLocacao.contains(c.codigo) ||
                                  d.participantesImovel.contains(c.imovel)) && !doTeste.contains(c.codigo)) {
                doTeste.insert(c.codigo);
                garantidos.append(c.codigo);
            }
        // One statement: the newest receipt of each contract in a derived
        // table (narrowed by the contracts when they are few), joined to its items.
        if (!garantidos.isEmpty())
            LerEmBlocos(db,
                        QStringLiteral("select U.DRL_LOCACAO, D.DRL_MESREF from (select DRL_LOCACAO, max(DRL_RECIBO) as RECIBO "
                                       "from DRELOC where DRL_LOCACAO > 0"),
                        QStringLiteral("DRL_LOCACAO"), garantidos.size() <= 1000 ? garantidos : QList<QVariant>(),
                        QStringLiteral(" group by DRL_LOCACAO) U join DRELOC D on D.DRL_RECIBO = U.RECIBO "
                                       "where D.DRL_TIPO = 'A' order by D.DRL_RECIBO, D.DRL_ITEM"),
                        [&](const SqlQuery &q) {
                            // The months stay in item order, and VerificarPeriodoGarantia takes
                            // the first of them as the receipt's month.
                            if (doTeste.contains(q.value(0).toInt()))
                                d.ultimoReciboLocatario[q.value(0).toInt()].append(Aparado(q.value(1)));
                        });
    }
    // 0 means no client; after this an empty set also skips the query below.
    clientesDoLote.remove(0);
    for (int c : clientesDoLote)
        clientes.append(c);
    // Read before the clients, whose bank codes are turned into descriptions as they are loaded.
    LerEmBlocos(db, QStringLiteral("select BN_CODIGO, BN_DESCRICAO from BANCOS where BN_CODIGO > 0"), QString(), {}, QString(),
                [&](const SqlQuery &q) { d.bancos.insert(q.value(0).toInt(), Aparado(q.value(1))); });
    if (!clientes.isEmpty())
        LerEmBlocos(db,
                    QStringLiteral("select CL_CODIGO, CL_NOME, CL_BANCO, CL_COMISSAOLOCACAO, CL_TAXASCONFIGURACOES, CL_TAXA13 "
                                   "from CLIENTES where CL_CODIGO > 0"),
                    QStringLiteral("CL_CODIGO"), clientes, QString(), [&](const SqlQuery &q) {
                        ClienteDaExecucao &c = d.clientes[q.value(0).toInt()];
                        c.nome = Aparado(q.value(1));
                        c.banco = d.bancos.value(q.value(2).toInt());
                        c.comissao = q.value(3);
                        c.taxasConfiguracoes = Aparado(q.value(4));
                        c.taxa13 = q.value(5);
                    });
    d.contasDaCobranca = LerContasDaCobranca(db);
    return d;
}

ResultadoExecucao ExecutarRecibosProprietario(const QSqlDatabase &db, const ParametrosExecucao &p)
{
    // The same count as in the generator, so rows that will not be handled do not widen the
    // reading.
    const QList<ContratoRecibo> linhas = p.contratos.mid(0, LinhasDaExecucao(p));
    QString primeiro = p.mesFinal;
    for (const ContratoRecibo &c : linhas) {
        const QString m = PrimeiroMes(p, c);
        // Compared as dates, because month references as text need not sort in time order.
        if (PrimeiroDiaReferencia(m) < PrimeiroDiaReferencia(primeiro))
            primeiro = m;
    }
    const QStringList meses = MesesEntre(primeiro, p.mesFinal);
    // Settings and data are read within one transaction.
    Transacao leitura(db);
    const ConfiguracaoRecibos cfg = LerConfiguracaoRecibos(db);
    const DadosProprietario dados = LerDadosProprietario(db, linhas, meses, p.acumulado, p.recibo);
    // Nothing was written, so a rollback is enough to end it. It comes before the receipts are
    // built, so no transaction stays open while progress callbacks run.
    leitura.rollback();
    return GerarRecibosProprietario(p, dados, cfg);
}
