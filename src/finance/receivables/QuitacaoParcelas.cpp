/*
 * Settles instalments singly or in a batch, computing how surcharge and discount are shared and
 * writing the result. Both paths read the instalment under a lock in a short transaction, ask for
 * the posting with no transaction open, then lock it again and compare its value before writing.
 * The remainder of a partial settlement, the settled instalment and the ledger line share that
 * second transaction. Refusals, cancellations and caught exceptions come back in the result. A
 * batch commits instalment by instalment, so a later failure does not undo earlier ones.
 */
#include "finance/receivables/QuitacaoParcelas.h"

#include "common/library/DireitosUsuario.h"
#include "common/library/EsperaTrava.h"
#include "finance/books/GravacaoLancamento.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <variant>

namespace {

constexpr int ChaveDuplicada = -803;
constexpr int TamanhoObservacao = 30;

// v × numerador / denominador, rounded once to the cent.
Currency Proporcao(Currency v, Currency numerador, Currency denominador)
{
    // The denominator must not be zero. Quitar reaches this only with a positive amount below the
    // updated value, and RateioLote only with principal left that is at least a positive
    // instalment.
    return ValorProporcional(v, numerador.units(), denominador.units());
}

} // namespace

Currency ValorAtualizado(Currency original, Currency acrescimo, Currency desconto)
{
    return original + acrescimo - desconto;
}

QString RotuloDiasQuitacao(const QDate &quitacao, const QDate &vencimento)
{
    if (!quitacao.isValid() || !vencimento.isValid())
        return {};
    // The sign picks the word and the number is shown absolute: due on the 10th and settled on the
    // 13th gives "Atrasado 3 dia(s)". The same day counts as "Adiantado 0 dia(s)".
    const qint64 dias = vencimento.daysTo(quitacao);
    return QStringLiteral("%1 %2 dia(s)").arg(dias > 0 ? QStringLiteral("Atrasado") : QStringLiteral("Adiantado")).arg(qAbs(dias));
}

FigurasParciais CalcularQuitacaoParcial(Currency original, Currency acrescimo, Currency desconto, Currency aQuitar)
{
    // Example: original 100, surcharge 10, no discount, settling 55. The updated value is 110, the
    // share 10 × 55 / 110 = 5, the principal 50 and the rest 50; 5 of adjustment and 55 of updated
    // value remain. Only the share is rounded; the other figures are differences, so no cent is
    // lost.
    const Currency liquido = acrescimo - desconto;
    const Currency atualizado = ValorAtualizado(original, acrescimo, desconto);
    FigurasParciais f;
    f.ajuste = Proporcao(liquido, aQuitar, atualizado);
    f.principal = aQuitar - f.ajuste;
    f.resto = original - f.principal;
    f.ajusteRestante = liquido - f.ajuste;
    f.atualRestante = atualizado - aQuitar;
    return f;
}

// Surcharge and discount are taken out of the amount first, because instalments are compared with
// principal alone: 210 with a surcharge of 10 leaves 200 to place.
RateioLote::RateioLote(Currency aQuitar, Currency acrescimo, Currency desconto)
    : m_principal(aQuitar - acrescimo + desconto)
    , m_acrescimo(acrescimo)
    , m_desconto(desconto)
{
}

// Works out one instalment's part and deducts it from what is left, so the order of calls matters.
// From 210 with surcharge 10, an instalment of 150 takes 10 × 150 / 200 = 7.50 and posts 157.50.
// The next, of 80, finds only 50 of principal: it is partial, takes the remaining 2.50, posts
// 52.50 and leaves a rest of 30. The two postings add up to 210.
std::optional<RateioLote::Passo> RateioLote::Aplicar(Currency valorParcela)
{
    // Returning before any deduction keeps the balance intact, so the batch can skip an instalment
    // without value.
    if (Encerrado() || valorParcela <= Currency())
        return std::nullopt;
    Passo p;
    // With equal amounts the proportion is the whole, so surcharge and discount are used up along
    // with the principal.
    if (m_principal >= valorParcela) {
        p.principal = valorParcela;
        p.acrescimo = Proporcao(m_acrescimo, valorParcela, m_principal);
        p.desconto = Proporcao(m_desconto, valorParcela, m_principal);
    } else {
        p.parcial = true;
        p.principal = m_principal;
        p.acrescimo = m_acrescimo;
        p.desconto = m_desconto;
        p.resto = valorParcela - m_principal;
    }
    m_principal -= p.principal;
    m_acrescimo -= p.acrescimo;
    m_desconto -= p.desconto;
    return p;
}

// The side is held by reference and must outlive this object. Without an explicit lock wait,
// EsperaTrava() supplies it.
QuitacaoParcelas::QuitacaoParcelas(const QSqlDatabase &db, const LadoConta &lado, Escolhedor escolher,
                                   std::optional<std::chrono::seconds> esperaTrava)
    : m_db(db)
    , m_lado(lado)
    , m_escolher(std::move(escolher))
    , m_espera(esperaTrava.value_or(EsperaTrava()))
{
}

QString QuitacaoParcelas::MensagemSomenteConsulta()
{
    return QStringLiteral("Seu acesso a este cadastro é somente para consulta.");
}

QString QuitacaoParcelas::MensagemValor()
{
    return QStringLiteral("Por favor, informe o valor a quitar!");
}

QString QuitacaoParcelas::MensagemBoleto()
{
    return QStringLiteral("Erro ao Quitar Parcela.\rBoleto referente a esta parcela consta em aberto.");
}

QString QuitacaoParcelas::MensagemQuitada()
{
    return QStringLiteral("Esta parcela já foi quitada (ou está sendo quitada em outra estação de trabalho).\rNada foi gravado.");
}

bool QuitacaoParcelas::Permitida() const
{
    return DireitosUsuario::Flag(m_lado.direito).trimmed() != u"C";
}

// Must run inside a transaction the caller has opened, since the row lock lasts only as long as
// that transaction. The QString alternative is a refusal to show; database errors other than lock
// conflicts and timeouts are thrown.
std::variant<QuitacaoParcelas::Parcela, QString> QuitacaoParcelas::travar(int conta, int parcela)
{
    const auto cp = [this](const char *n) { return m_lado.campoParcela(n); };
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("select %1, %2, %3, %4%5 from %6 where %7 = :CONTA and %8 = :PARCELA with lock")
                 .arg(cp("VALOR"), cp("VENCIMENTO"), cp("DATAQUITACAO"), cp("VALORQUITADO"),
                      m_lado.receber() ? QStringLiteral(", CP_BOLETOGERADO") : QString(), m_lado.tabelaParcelas, cp("CONTA"), cp("PARCELA")));
    q.setParam(QStringLiteral("CONTA"), conta);
    q.setParam(QStringLiteral("PARCELA"), parcela);
    try {
        q.open();
    } catch (const ErroBanco &e) {
        // Settled at another workstation while this one waited.
        if (e.conflito() || e.esperaEsgotada())
            return MensagemQuitada();
        throw;
    }
    // A missing row gets the same refusal as a settled one, and eof is tested first so that no
    // field of an empty result is read. Column 2 is the settlement date; a date or a positive
    // settled value is enough to refuse.
    if (q.eof() || !q.value(2).isNull() || q.asCurrency(cp("VALORQUITADO")) > Currency())
        return MensagemQuitada();
    // The slip column is selected for receivables only, so the side must be tested before the
    // field is read.
    if (m_lado.receber() && q.asString(QStringLiteral("CP_BOLETOGERADO")) == u"S")
        return MensagemBoleto();
    Parcela p;
    p.valor = q.asCurrency(cp("VALOR"));
    p.vencimento = q.asDate(cp("VENCIMENTO"));
    SqlQuery centro(m_db);
    centro.setSql(QStringLiteral("select %1 from %2 where %3 = :CONTA").arg(m_lado.campo("CENTROCUSTO"), m_lado.tabela, m_lado.conta()));
    centro.setParam(QStringLiteral("CONTA"), conta);
    centro.open();
    // The cost centre belongs to the account, not the instalment; a null leaves it unset for the
    // posting.
    if (!centro.eof() && !centro.value(0).isNull())
        p.centroCusto = centro.value(0).toInt();
    return p;
}

std::variant<QuitacaoParcelas::Parcela, QString> QuitacaoParcelas::previa(int conta, int parcela)
{
    // Nothing is committed here. The transaction ends with this scope, so the row is not kept
    // locked while the user chooses the posting.
    Transacao t(m_db, m_espera);
    return travar(conta, parcela);
}

// Adds the unpaid remainder as a new open instalment of the same account, with the original due
// date, numbered after the highest one. It runs in the caller's transaction, so it is undone if
// the settlement fails.
int QuitacaoParcelas::inserirResto(int conta, const QDate &vencimento, Currency valor)
{
    const auto cp = [this](const char *n) { return m_lado.campoParcela(n); };
    SqlQuery maior(m_db);
    maior.setSql(QStringLiteral("select max(%1) from %2 where %3 = :CONTA").arg(cp("PARCELA"), m_lado.tabelaParcelas, cp("CONTA")));
    maior.setParam(QStringLiteral("CONTA"), conta);
    maior.open();
    // An account without instalments gives a null maximum, which becomes 0, so numbering starts at
    // 1.
    int numero = std::max(maior.eof() ? 0 : maior.value(0).toInt(), 0);
    for (int tentativa = 0;; ++tentativa) {
        // The transaction's snapshot does not show a number another
        // workstation took since: a duplicate moves on to the next one.
        ++numero;
        SqlQuery inserir(m_db);
        inserir.setSql(QStringLiteral("insert into %1 (%2, %3, %4, %5) values (:CONTA, :PARCELA, :VENCIMENTO, :VALOR)")
                           .arg(m_lado.tabelaParcelas, cp("CONTA"), cp("PARCELA"), cp("VENCIMENTO"), cp("VALOR")));
        inserir.setParam(QStringLiteral("CONTA"), conta);
        inserir.setParam(QStringLiteral("PARCELA"), numero);
        // A missing due date is bound as a null that still carries the date type.
        inserir.setParam(QStringLiteral("VENCIMENTO"), vencimento.isValid() ? QVariant(vencimento) : QVariant(QMetaType(QMetaType::QDate)));
        inserir.setParam(QStringLiteral("VALOR"), valor.toVariant());
        try {
            inserir.execSql();
            return numero;
        } catch (const ErroBanco &e) {
            // Another workstation took the number meanwhile: the next one.
            if (e.codigo() != ChaveDuplicada || tentativa >= 9)
                throw;
        }
    }
}

// Marks the instalment as settled, putting into the update only the columns that have something to
// store. A given value is a partial settlement: the instalment shrinks to that principal and
// counts as paid in full. Without one, the settled value is copied from the stored value.
void QuitacaoParcelas::gravar(int conta, int parcela, const QDate &data, std::optional<Currency> valor, Currency acrescimo,
                              Currency desconto, const std::optional<QString> &observacao)
{
    const auto cp = [this](const char *n) { return m_lado.campoParcela(n); };
    QStringList sets{QStringLiteral("%1 = :DATA").arg(cp("DATAQUITACAO"))};
    if (valor)
        sets << QStringLiteral("%1 = :VALOR").arg(cp("VALOR")) << QStringLiteral("%1 = :VALOR").arg(cp("VALORQUITADO"));
    else
        sets << QStringLiteral("%1 = %2").arg(cp("VALORQUITADO"), cp("VALOR"));
    if (observacao)
        sets << QStringLiteral("%1 = :OBSERVACAO").arg(cp("OBSERVACAO"));
    if (acrescimo > Currency())
        sets << QStringLiteral("%1 = :ACRESCIMO").arg(cp("ACRESCIMO"));
    if (!desconto.isZero())
        sets << QStringLiteral("%1 = :DESCONTO").arg(cp("DESCONTO"));
    SqlQuery q(m_db);
    q.setSql(QStringLiteral("update %1 set %2 where %3 = :CONTA and %4 = :PARCELA")
                 .arg(m_lado.tabelaParcelas, sets.join(QStringLiteral(", ")), cp("CONTA"), cp("PARCELA")));
    // Each optional parameter is bound under the same test that added its column above; the two
    // sets of conditions must change together, or a name would be left unbound or unknown.
    q.setParam(QStringLiteral("DATA"), data);
    if (valor)
        q.setParam(QStringLiteral("VALOR"), valor->toVariant());
    if (observacao)
        q.setParam(QStringLiteral("OBSERVACAO"), observacao->left(TamanhoObservacao));
    if (acrescimo > Currency())
        q.setParam(QStringLiteral("ACRESCIMO"), acrescimo.toVariant());
    if (!desconto.isZero())
        q.setParam(QStringLiteral("DESCONTO"), desconto.toVariant());
    q.setParam(QStringLiteral("CONTA"), conta);
    q.setParam(QStringLiteral("PARCELA"), parcela);
    // Throwing when no row was updated keeps the caller from reaching the commit, so an already
    // inserted remainder does not stay behind.
    if (q.execSql() != 1)
        throw ErroBanco(QStringLiteral("A parcela %1 da conta %2 não foi encontrada.").arg(parcela).arg(conta), 0, q.sql());
}

// Builds the proposed ledger line and hands it to the chooser. Account 12, instalment 3 gives a
// document ending in "12-Parc 3". It may wait for the user, so it is called with no transaction
// open.
EscolhaLancamento QuitacaoParcelas::escolher(int conta, int parcela, Currency valor, const QDate &data, const QString &nome, bool parcial,
                                             const std::optional<int> &centro, bool loteParcial) const
{
    if (!m_escolher)
        return EscolhaLancamento::SemMovimento();
    PedidoLancamento p;
    p.tipo = m_lado.tipoLancamento;
    p.valor = valor;
    p.data = data;
    p.documento = QStringLiteral("%1%2-Parc %3").arg(m_lado.documento).arg(conta).arg(parcela);
    p.historico = m_lado.historico + nome;
    // The payables' batch has always written it without the blank.
    if (parcial)
        p.historico += loteParcial && !m_lado.receber() ? QStringLiteral("(PARCIAL)") : QStringLiteral(" (PARCIAL)");
    p.centroDeCustos = centro;
    p.origem = m_lado.origem;
    p.codigoOrigem = conta;
    return m_escolher(p);
}

// Checks permission and input, reads, asks, then writes, in that order. Early returns inside the
// transaction come before the commit and store nothing; exceptions from reading and writing are
// handed back in erro instead of thrown.
ResultadoQuitacao QuitacaoParcelas::Quitar(const PedidoQuitacao &pedido)
{
    ResultadoQuitacao r;
    if (!Permitida()) {
        r.recusa = MensagemSomenteConsulta();
        return r;
    }
    if (pedido.aQuitar <= Currency() || !pedido.data.isValid()) {
        r.recusa = MensagemValor();
        return r;
    }
    // What is asked follows the instalment as it stands; inside the
    // transaction it must still stand so.
    std::optional<Parcela> lida;
    try {
        auto lidaAntes = previa(pedido.conta, pedido.parcela);
        if (auto *recusa = std::get_if<QString>(&lidaAntes)) {
            r.recusa = *recusa;
            return r;
        }
        lida = std::get<Parcela>(lidaAntes);
    } catch (...) {
        r.erro = std::current_exception();
        return r;
    }
    // With 100 open, a surcharge of 10 and no discount, the updated value is 110. Settling 120
    // raises the surcharge to 20 and is whole; settling 55 is partial and leaves the surcharge at
    // 10.
    Currency acrescimo = pedido.acrescimo;
    const Currency atualizado = ValorAtualizado(lida->valor, acrescimo, pedido.desconto);
    // More than the updated value is surcharge.
    if (pedido.aQuitar > atualizado)
        acrescimo += pedido.aQuitar - atualizado;
    r.parcial = pedido.aQuitar < atualizado;
    const EscolhaLancamento escolha =
        escolher(pedido.conta, pedido.parcela, pedido.aQuitar, pedido.data, pedido.nomePessoa, r.parcial, lida->centroCusto, false);
    if (escolha.cancelada) {
        r.cancelada = true;
        return r;
    }
    try {
        Transacao t(m_db, m_espera);
        auto travada = travar(pedido.conta, pedido.parcela);
        if (auto *recusa = std::get_if<QString>(&travada)) {
            r.recusa = *recusa;
            return r;
        }
        // The split and the posting were worked out from the earlier reading, so a value changed
        // in between would make both wrong.
        if (std::get<Parcela>(travada).valor != lida->valor) {
            r.recusa = MensagemQuitada();
            return r;
        }
        if (r.parcial) {
            const FigurasParciais f = CalcularQuitacaoParcial(lida->valor, acrescimo, pedido.desconto, pedido.aQuitar);
            inserirResto(pedido.conta, lida->vencimento, f.resto);
            // The partial share is one net figure of surcharge less discount, so at most one of
            // the two columns is written.
            gravar(pedido.conta, pedido.parcela, pedido.data, f.principal, f.ajuste > Currency() ? f.ajuste : Currency(),
                   f.ajuste < Currency() ? f.ajuste : Currency(), pedido.observacao);
        } else {
            gravar(pedido.conta, pedido.parcela, pedido.data, std::nullopt, acrescimo, pedido.desconto, pedido.observacao);
        }
        // Posted before the commit, so a failing ledger line also undoes the settlement.
        if (!escolha.semMovimento)
            LancarNaTransacao(m_db, escolha.pedido);
        t.commit();
    } catch (...) {
        r.erro = std::current_exception();
        return r;
    }
    r.quitadas = 1;
    return r;
}

// Walks the list until the principal runs out, the user cancels or an exception occurs. An
// instalment that cannot be settled is skipped, and its amount stays available to those after it.
ResultadoQuitacao QuitacaoParcelas::QuitarLote(const PedidoLote &pedido)
{
    ResultadoQuitacao r;
    if (!Permitida()) {
        r.recusa = MensagemSomenteConsulta();
        return r;
    }
    RateioLote rateio(pedido.aQuitar, pedido.acrescimo, pedido.desconto);
    // Encerrado() also refuses an amount that its surcharge uses up: 10 with a surcharge of 10
    // leaves no principal to place.
    if (pedido.aQuitar <= Currency() || rateio.Encerrado() || !pedido.data.isValid()) {
        r.recusa = MensagemValor();
        return r;
    }
    for (const auto &[conta, parcela] : pedido.parcelas) {
        if (rateio.Encerrado())
            break;
        std::variant<Parcela, QString> lidaAntes;
        try {
            lidaAntes = previa(conta, parcela);
        } catch (...) {
            r.erro = std::current_exception();
            break;
        }
        // Settled, being settled elsewhere or in the bank's hands: the next one.
        if (std::holds_alternative<QString>(lidaAntes))
            continue;
        const Parcela lida = std::get<Parcela>(lidaAntes);
        // Aplicar deducts before anything is written. This copy restores the balance if the
        // instalment is not stored after all; otherwise its amount would vanish from the later
        // shares and from naoAplicado.
        RateioLote antes = rateio;
        const std::optional<RateioLote::Passo> passo = rateio.Aplicar(lida.valor);
        if (!passo)
            continue;
        const EscolhaLancamento escolha =
            escolher(conta, parcela, passo->lancamento(), pedido.data, pedido.nomePessoa, passo->parcial, lida.centroCusto, true);
        if (escolha.cancelada) {
            rateio = antes;
            r.cancelada = true;
            break;
        }
        try {
            Transacao t(m_db, m_espera);
            auto travada = travar(conta, parcela);
            if (std::holds_alternative<QString>(travada) || std::get<Parcela>(travada).valor != lida.valor) {
                rateio = antes;
                continue;
            }
            if (passo->parcial) {
                inserirResto(conta, lida.vencimento, passo->resto);
                gravar(conta, parcela, pedido.data, passo->principal, passo->acrescimo, passo->desconto, pedido.observacao);
            } else {
                // A whole settlement passes no observation, so the stored one is left alone; only
                // a partial step writes the request's.
                gravar(conta, parcela, pedido.data, std::nullopt, passo->acrescimo, passo->desconto, std::nullopt);
            }
            if (!escolha.semMovimento)
                LancarNaTransacao(m_db, escolha.pedido);
            t.commit();
        } catch (...) {
            rateio = antes;
            r.erro = std::current_exception();
            break;
        }
        ++r.quitadas;
    }
    // Also holds after a break: 210 with surcharge 10 and a single instalment of 150 leaves 50 +
    // 2.50 = 52.50 unplaced.
    r.naoAplicado = rateio.NaoAplicado();
    return r;
}
