/*
 * Holds the arithmetic of sale commissions: percentages kept as whole millionths, values rounded
 * to the cent, and the rules that keep the two in step when one is edited. Each product or
 * quotient is worked out in 128-bit integers and rounded once by a shared division. Wherever parts
 * make up a whole, the last one takes the remainder, so no cent is lost or gained. EditarComissao
 * picks the rule for an edited field from a table, and a second table chooses the commissions
 * button.
 */
#include "sales/RegrasComissao.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

// Integer division rounded to the nearest, halves away from zero.
int64_t dividirArredondando(__int128 numerador, __int128 denominador)
{
    // The sign moves to the numerator so that adding half works on magnitudes: 7/2 gives 4 and
    // -7/2 gives -4. A zero denominator is not handled, so callers must exclude it first.
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    const __int128 metade = denominador / 2;
    const __int128 q = numerador >= 0 ? (numerador + metade) / denominador : -((-numerador + metade) / denominador);
    return int64_t(q);
}

constexpr int64_t UnidadesPorCentavo = Currency::Scale / 100;

} // namespace

// Reads a typed or stored percentage; none when it is empty or malformed, so a caller can tell
// that from zero.
std::optional<Percentual> Percentual::deTexto(const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(u' ');
    if (t.endsWith(u'%'))
        t.chop(1);
    // A comma makes the dots thousands separators: "1.234,5" is 1234.5, whereas "1.234" without
    // one stays 1.234.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativo = t.startsWith(u'-');
        t.remove(0, 1);
    }
    const qsizetype ponto = t.indexOf(u'.');
    const QString inteira = ponto < 0 ? t : t.left(ponto);
    const QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    // One side of the point may be missing, as in ",5" or "5,", but not both. A second comma has
    // become a second point by now and is refused here.
    if ((inteira.isEmpty() && fracao.isEmpty()) || fracao.contains(u'.'))
        return std::nullopt;
    for (const QString &parte : {inteira, fracao})
        for (QChar c : parte)
            if (!c.isDigit())
                return std::nullopt;
    // Twelve whole digits with six places stay below 10^18, which fits the 64-bit result.
    if (inteira.size() > 12)
        return std::nullopt;
    __int128 valor = 0;
    for (QChar c : inteira)
        valor = valor * 10 + c.digitValue();
    // Seven places read: the seventh rounds the sixth.
    __int128 casas = 0;
    // Missing places count as zero and those after the seventh are dropped. "0.9999999" reads as
    // 9999999 and rounds to 1000000 millionths, carrying into the whole part.
    for (int i = 0; i < 7; ++i)
        casas = casas * 10 + (i < fracao.size() ? fracao.at(i).digitValue() : 0);
    __int128 milionesimos = valor * Escala + (casas + 5) / 10;
    return deMilionesimos(int64_t(negativo ? -milionesimos : milionesimos));
}

// Null or unreadable values become zero instead of an error. Floating values are first written out
// with seven fixed places, so no exponent reaches the parser and the last place still rounds.
Percentual Percentual::deVariant(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        return deTexto(QString::number(valor.toDouble(), 'f', 7)).value_or(Percentual());
    return deTexto(valor.toString()).value_or(Percentual());
}

// Ten thousand millionths are one hundredth: 33.335 becomes 33.34.
Percentual Percentual::emCentesimos() const
{
    return deMilionesimos(dividirArredondando(m_milionesimos, 10'000) * 10'000);
}

// The sign is written apart because the whole part of -0.5 is 0 and would lose it; the result is
// "-0.500000".
QString Percentual::paraSql() const
{
    const int64_t absoluto = std::llabs(m_milionesimos);
    return (m_milionesimos < 0 ? QStringLiteral("-") : QString()) + QString::number(absoluto / Escala) + u'.'
           + QStringLiteral("%1").arg(absoluto % Escala, 6, 10, QLatin1Char('0'));
}

// Hundredths of a percent are passed off as cents to borrow the currency's formatting.
QString Percentual::paraBr() const
{
    return Currency::fromUnits(dividirArredondando(m_milionesimos, 10'000) * UnidadesPorCentavo).toBr();
}

// The divisor removes the percentage's scale, the hundred and the units below a cent in one
// rounding: 33.333333% of 100.00 is 33.33.
Currency ValorDaParte(Currency total, Percentual percentual)
{
    const __int128 divisor = __int128(Percentual::Escala) * 100 * UnidadesPorCentavo;
    return Currency::fromCents(dividirArredondando(__int128(total.units()) * percentual.milionesimos(), divisor));
}

// Both amounts are in the same units, which cancel out: 1.00 of 3.00 is 33.333333%. A zero total
// has no answer.
std::optional<Percentual> ParteDoTotal(Currency parte, Currency total)
{
    if (total.isZero())
        return std::nullopt;
    return Percentual::deMilionesimos(dividirArredondando(__int128(parte.units()) * 100 * Percentual::Escala, total.units()));
}

// The two percentages' scales cancel, leaving only the step from units to cents. None when the
// whole is zero.
std::optional<Currency> ValorProporcional(Currency total, Percentual parte, Percentual todo)
{
    if (todo.zero())
        return std::nullopt;
    return Currency::fromCents(dividirArredondando(__int128(total.units()) * parte.milionesimos(), __int128(todo.milionesimos()) * UnidadesPorCentavo));
}

Percentual PercentualDoPercentual(Percentual a, Percentual b)
{
    return Percentual::deMilionesimos(dividirArredondando(__int128(a.milionesimos()) * b.milionesimos(), __int128(Percentual::Escala) * 100));
}

// The property's own rate wins unless it defers to the owner, and the owner's unless it defers to
// the settings.
Percentual PercentualComissaoVenda(const TaxasComissao &taxas)
{
    if (!taxas.imovelUsaProprietario)
        return taxas.imovel;
    if (!taxas.proprietarioUsaConfiguracao)
        return taxas.proprietario;
    return taxas.configuracao;
}

namespace {

// The percentage of `total` that `valor` is: the first candidate that gives
// it to the cent, else the quotient to six places; none on a zero total.
std::optional<Percentual> PercentualQueDa(Currency valor, Currency total, std::initializer_list<Percentual> candidatos)
{
    if (total.isZero())
        return std::nullopt;
    // Keeps a round percentage that rounding would spoil. 6% of 333.33 is 20.00, but 20.00 over
    // 333.33 is 6.000060%; the candidate 6% is returned instead.
    for (const Percentual p : candidatos)
        if (p.positivo() && ValorDaParte(total, p) == valor)
            return p;
    return ParteDoTotal(valor, total);
}

// A part the sale leaves unset (not above zero) takes its default only as
// far as the other part leaves room: the parts never pass the whole.
Percentual PadraoQueCabe(Percentual padrao, Percentual outra)
{
    // An unset other part leaves the whole free, and one above 100 is capped so the room is never
    // negative. A default of 50 beside a part of 70 becomes 30.
    const Percentual resto = Cem - (outra.positivo() ? std::min(outra, Cem) : Percentual());
    return std::min(padrao, resto);
}

// Fills what is unset and derives the rest. The order matters: commission, its percentage, the
// agency's part, then the brokers', since each step uses the ones before it.
void recalcular(ComissaoVenda &c, const PadroesComissao &padroes)
{
    if (!(c.comissao > Currency()))
        c.comissao = ValorDaParte(c.valorTotal, padroes.venda);
    // The value rules here: a commission already present adjusts the percentage, not the reverse.
    // On a zero total the percentage stays as it was.
    if (const auto p = PercentualQueDa(c.comissao, c.valorTotal, {c.comissaoPercentual, padroes.venda}))
        c.comissaoPercentual = *p;
    if (!c.imobiliariaPercentual.positivo())
        c.imobiliariaPercentual = PadraoQueCabe(padroes.imobiliaria, c.corretoresPercentual);
    const Currency liquida = c.liquida();
    c.imobiliaria = ValorDaParte(liquida, c.imobiliariaPercentual);
    // Runs after the agency's percentage is filled, so when both were unset the agency's default
    // has priority.
    if (!c.corretoresPercentual.positivo())
        c.corretoresPercentual = PadraoQueCabe(padroes.corretores, c.imobiliariaPercentual);
    // Parts of the whole add up to it: the brokers take what the agency's
    // rounding left, never a cent more.
    c.corretores = SomaCompleta(c.imobiliariaPercentual + c.corretoresPercentual) ? liquida - c.imobiliaria
                                                                                  : ValorDaParte(liquida, c.corretoresPercentual);
}

// The brokers' part as the complement of the agency's.
void complementarCorretores(ComissaoVenda &c)
{
    // The agency's percentage and value must both be settled before this. Subtracting, rather than
    // taking a percentage again, makes the two values add up to the net exactly.
    c.corretoresPercentual = Cem - c.imobiliariaPercentual;
    c.corretores = c.liquida() - c.imobiliaria;
}

using Condicao = bool (*)(const ComissaoVenda &);
using Efeito = EfeitoComissao (*)(ComissaoVenda &, const PadroesComissao &);

// What one kind of edit does: the effect runs only if the condition holds, and may change the
// commission besides returning its result.
struct RegraEdicao
{
    EdicaoComissao edicao;
    Condicao condicao;
    Efeito efeito;
};

const RegraEdicao RegrasEdicao[] = {
    {EdicaoComissao::Recalcular, [](const ComissaoVenda &) { return true; },
     [](ComissaoVenda &c, const PadroesComissao &p) {
         recalcular(c, p);
         return EfeitoComissao{};
     }},
    {EdicaoComissao::PercentualTotal, [](const ComissaoVenda &c) { return c.comissaoPercentual.positivo(); },
     [](ComissaoVenda &c, const PadroesComissao &) {
         // A percentage that already gives the present value changes nothing, which keeps the
         // percentage and value rules from answering each other endlessly.
         const Currency alvo = ValorDaParte(c.valorTotal, c.comissaoPercentual);
         if (alvo == c.comissao)
             return EfeitoComissao{};
         c.comissao = alvo;
         return EfeitoComissao{true};
     }},
    {EdicaoComissao::ValorComissao, [](const ComissaoVenda &c) { return c.valorTotal > Currency(); },
     [](ComissaoVenda &c, const PadroesComissao &p) {
         // The present percentage is tried first, so one that already explains the value is left
         // alone.
         const auto alvo = PercentualQueDa(c.comissao, c.valorTotal, {c.comissaoPercentual, p.venda});
         if (!alvo || *alvo == c.comissaoPercentual)
             return EfeitoComissao{};
         c.comissaoPercentual = *alvo;
         return EfeitoComissao{true};
     }},
    {EdicaoComissao::Desconto, [](const ComissaoVenda &) { return true; },
     [](ComissaoVenda &, const PadroesComissao &) { return EfeitoComissao{true}; }},
    {EdicaoComissao::ValorImobiliaria, [](const ComissaoVenda &c) { return c.comissao > Currency() && !c.liquida().isZero(); },
     [](ComissaoVenda &c, const PadroesComissao &) {
         // The condition has ruled out a zero net, so a percentage can be found; the agency's
         // value stays as entered.
         if (const auto alvo = PercentualQueDa(c.imobiliaria, c.liquida(), {c.imobiliariaPercentual}))
             c.imobiliariaPercentual = *alvo;
         complementarCorretores(c);
         return EfeitoComissao{};
     }},
    {EdicaoComissao::PercentualImobiliaria, [](const ComissaoVenda &c) { return c.imobiliariaPercentual.positivo(); },
     [](ComissaoVenda &c, const PadroesComissao &) {
         // Must come before the complement, which subtracts this value.
         c.imobiliaria = ValorDaParte(c.liquida(), c.imobiliariaPercentual);
         complementarCorretores(c);
         return EfeitoComissao{};
     }},
};

} // namespace

// When the condition fails, or no rule matches, the commission is left untouched and the effect is
// empty.
EfeitoComissao EditarComissao(EdicaoComissao edicao, ComissaoVenda &c, const PadroesComissao &padroes)
{
    for (const RegraEdicao &r : RegrasEdicao)
        if (r.edicao == edicao)
            return r.condicao(c) ? r.efeito(c, padroes) : EfeitoComissao{};
    return {};
}

// Judged in hundredths, so 100.004 still passes as 100 while 100.005 counts as above it.
bool SomaAcimaDeCem(Percentual soma)
{
    return soma.emCentesimos() > Cem;
}

bool SomaCompleta(Percentual soma)
{
    return soma.emCentesimos() == Cem;
}

// The one who completes 100% takes what the others left. On a pool of 100.00 with three equal
// thirds, the others hold 66.66 and the last gets 33.34.
Currency ValorDoParticipante(Currency pool, Percentual percentual, Percentual somaOutros, Currency valoresOutros)
{
    if (SomaCompleta(somaOutros + percentual))
        return pool - valoresOutros;
    return ValorDaParte(pool, percentual);
}

// Order decides who gets the rounding difference, because each value depends on the sums of those
// before it.
QList<Currency> ValoresDosParticipantes(Currency pool, const QList<Percentual> &percentuais)
{
    QList<Currency> valores;
    Percentual soma;
    Currency somaValores;
    for (const Percentual &p : percentuais) {
        const Currency v = ValorDoParticipante(pool, p, soma, somaValores);
        valores.append(v);
        soma += p;
        somaValores += v;
    }
    return valores;
}

QList<CotaEquipe> RepartirEquipe(int membros, Currency comissaoEquipe)
{
    QList<CotaEquipe> cotas;
    if (membros < 1)
        return cotas;
    const Percentual igual = Percentual::deMilionesimos(dividirArredondando(Cem.milionesimos(), membros));
    const Currency valorIgual = Currency::fromCents(dividirArredondando(comissaoEquipe.units(), __int128(membros) * UnidadesPorCentavo));
    Percentual somaPercentual;
    Currency somaValor;
    for (int i = 0; i < membros - 1; ++i) {
        cotas.append({igual, valorIgual});
        somaPercentual += igual;
        somaValor += valorIgual;
    }
    cotas.append({Cem - somaPercentual, comissaoEquipe - somaValor});
    return cotas;
}

// Converts shares of the team into shares of the whole. The last is a subtraction, so the list
// adds up to the team's percentage: 40% among three gives 13.333333 twice and 13.333334.
QList<Percentual> PercentuaisDaEquipe(const QList<CotaEquipe> &cotas, Percentual percentualEquipe)
{
    QList<Percentual> lista;
    Percentual soma;
    for (qsizetype i = 0; i < cotas.size(); ++i) {
        const Percentual p = i + 1 < cotas.size() ? PercentualDoPercentual(cotas.at(i).percentual, percentualEquipe) : percentualEquipe - soma;
        lista.append(p);
        soma += p;
    }
    return lista;
}

// The team gets whatever percentage the participants leave. That always completes 100, so its
// value is the brokers' part less the participants' values, with no rounding of its own.
Equipe RecalcularEquipe(Currency corretores, Percentual somaParticipantes, Currency valoresParticipantes)
{
    Equipe e{corretores, {}, Cem - somaParticipantes};
    e.valor = ValorDoParticipante(corretores, e.percentual, somaParticipantes, valoresParticipantes);
    return e;
}

namespace {

// The caption is a narrow literal and has to be decoded as UTF-8 when it is read.
struct LinhaBotaoComissoes
{
    bool usuarioCorretor;
    bool gerente;
    const char *legenda;
    int modo;
};

// One row for each combination of the two flags. A manager gets the same caption and mode whether
// or not the user is a broker.
const LinhaBotaoComissoes TabelaBotaoComissoes[] = {
    {false, true, "Comissões da Agência", 2},
    {false, false, "Pagar Comissões Corretores", 0},
    {true, true, "Comissões da Agência", 2},
    {true, false, "Minhas Comissões Pendentes", 1},
};

} // namespace

// The empty result after the loop is reached only if a combination is taken out of the table.
BotaoComissoes ModoBotaoComissoes(bool usuarioCorretor, bool gerente)
{
    for (const LinhaBotaoComissoes &l : TabelaBotaoComissoes)
        if (l.usuarioCorretor == usuarioCorretor && l.gerente == gerente)
            return {QString::fromUtf8(l.legenda), l.modo};
    return {};
}
