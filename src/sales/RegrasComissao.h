#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// A percentage exact to six places, as the commission columns keep it
// (NUMERIC(18,6)): 33,333333 % is 33333333 millionths.
class Percentual
{
public:
    static constexpr int64_t Escala = 1'000'000;

    constexpr Percentual() = default;
    static constexpr Percentual deMilionesimos(int64_t m) { Percentual p; p.m_milionesimos = m; return p; }
    static constexpr Percentual deInteiro(int64_t inteiro) { return deMilionesimos(inteiro * Escala); }
    // "33.333333", "33,333333" or "1.234,5": more than six places are rounded.
    static std::optional<Percentual> deTexto(const QString &texto);
    // A column's value (a numeric text, a number or null, which is zero).
    static Percentual deVariant(const QVariant &valor);

    constexpr int64_t milionesimos() const { return m_milionesimos; }
    constexpr bool positivo() const { return m_milionesimos > 0; }
    constexpr bool zero() const { return m_milionesimos == 0; }
    // Rounded to two places, as the totals show it ("100,00%").
    Percentual emCentesimos() const;
    // "33.333333": for bound parameters and the fields' text.
    QString paraSql() const;
    QVariant paraVariant() const { return QVariant(paraSql()); }
    // "33,33": two places, as the labels show it.
    QString paraBr() const;

    constexpr Percentual operator+(Percentual o) const { return deMilionesimos(m_milionesimos + o.m_milionesimos); }
    constexpr Percentual operator-(Percentual o) const { return deMilionesimos(m_milionesimos - o.m_milionesimos); }
    Percentual &operator+=(Percentual o) { m_milionesimos += o.m_milionesimos; return *this; }
    constexpr auto operator<=>(const Percentual &) const = default;

private:
    int64_t m_milionesimos = 0;
};

inline constexpr Percentual Cem = Percentual::deInteiro(100);

// total × percentual / 100, the product first, rounded once to cents.
Currency ValorDaParte(Currency total, Percentual percentual);
// parte ÷ total × 100 to six places; none when the total is zero.
std::optional<Percentual> ParteDoTotal(Currency parte, Currency total);
// a × b / 100 to six places (a member's share of the team's share).
Percentual PercentualDoPercentual(Percentual a, Percentual b);
// total × parte / todo, the product first, rounded once to cents; none when
// `todo` is zero.
std::optional<Currency> ValorProporcional(Currency total, Percentual parte, Percentual todo);

// ---- the commission of a sale ----

// The sale's commission percentage: the property's own rate, or, when the
// property uses its owner's rates, the owner's, or, when the owner uses the
// agency's settings, the settings' sale commission.
struct TaxasComissao
{
    bool imovelUsaProprietario = false;  // IM_TAXASPROPRIETARIO = "S"
    Percentual imovel;                   // IM_COMISSAOVENDA
    bool proprietarioUsaConfiguracao = false;  // CL_TAXASCONFIGURACOES = "S"
    Percentual proprietario;             // CL_COMISSAOVENDA
    Percentual configuracao;             // CF_COMISSAOVENDA
};
Percentual PercentualComissaoVenda(const TaxasComissao &taxas);

// The commission columns of a sale.
struct ComissaoVenda
{
    Currency valorTotal;                // VE_VALORTOTAL
    Currency comissao;                  // VE_COMISSAO
    Percentual comissaoPercentual;      // VE_COMISSAOPERCENTUAL
    Currency descontoBrinde;            // VE_DESCONTO_BRINDE
    Currency descontoNota;              // VE_DESCONTO_NOTA
    Currency imobiliaria;               // VE_COMISSAOIMOB
    Percentual imobiliariaPercentual;   // VE_COMISSAOIMOBPERCENTUAL
    Currency corretores;                // VE_COMISSAOCORR
    Percentual corretoresPercentual;    // VE_COMISSAOCORRPERCENTUAL

    // The commission less both discounts ("TOTAL DA COMISSÃO").
    Currency liquida() const { return comissao - descontoBrinde - descontoNota; }
    bool operator==(const ComissaoVenda &) const = default;
};

// What the recalculation takes when the sale holds no value of its own; a
// part's default only as far as the other part leaves of 100 %.
struct PadroesComissao
{
    Percentual venda;        // the chain's rate (PercentualComissaoVenda)
    Percentual imobiliaria;  // CF_COMISSAOVENDAIMOBILIARIA
    Percentual corretores;   // CF_COMISSAOVENDACORRETORES
};

// The box the user left on the commission tab, or the recalculation itself.
enum class EdicaoComissao {
    Recalcular,               // a new property, a discount: the whole recalculation
    PercentualTotal,          // "Total Comissão (%)"
    ValorComissao,            // "Valor Comissão"
    Desconto,                 // "Desconto na Comissão Brinde" / "Nota"
    ValorImobiliaria,         // the agency's "Valor"
    PercentualImobiliaria,    // the agency's "Comissão (%)"
};

// What an edit asks of the screen after it changed the columns.
struct EfeitoComissao
{
    // The recalculation runs next, after the question when the sale already
    // has a commission.
    bool recalcular = false;
};

// One rule for every change of the commission columns: a box left (its
// condition, then its effect) or the recalculation. Money is rounded once
// to cents, percentages to six places; a zero divisor leaves the columns it
// would have given unchanged. A percentage is derived from a value only when
// neither the percentage held nor (in the recalculation and the commission's
// value box) the chain's rate gives that value to the cent: 6 % of
// 487.350,75 stays 6, not 6,000001.
EfeitoComissao EditarComissao(EdicaoComissao edicao, ComissaoVenda &c, const PadroesComissao &padroes);

// Whether the recalculation asks first: only a sale that has a commission.
inline bool RecalculoPergunta(const ComissaoVenda &c)
{
    return c.comissao > Currency();
}

// ---- participants ----

// A participant's value on the brokers' part: its percentage of the pool,
// except for the row that brings the sum (shown to two places) to 100 %,
// which takes what the other rows leave of the pool.
Currency ValorDoParticipante(Currency pool, Percentual percentual, Percentual somaOutros, Currency valoresOutros);
// Every participant's value again on a new pool, in their order, by the same rule.
QList<Currency> ValoresDosParticipantes(Currency pool, const QList<Percentual> &percentuais);
// A sum of percentages above 100 % (as the totals show it, two places).
bool SomaAcimaDeCem(Percentual soma);
// A sum that the totals show as exactly "100,00%".
bool SomaCompleta(Percentual soma);

// ---- the brokers' team ----

// One member's equal share of the team: PERCENTUAL of the team's
// commission and its COMISSAO.
struct CotaEquipe
{
    Percentual percentual;
    Currency comissao;
};
// Equal shares of the team's commission among n members; the last takes
// what the others leave of 100 % and of the value. Empty for no member.
QList<CotaEquipe> RepartirEquipe(int membros, Currency comissaoEquipe);
// The participants' percentages of the members (member's share × the
// team's percentage / 100), the last taking the rest of the team's percentage.
QList<Percentual> PercentuaisDaEquipe(const QList<CotaEquipe> &cotas, Percentual percentualEquipe);

// The team's value and percentage of the brokers' part.
struct Equipe
{
    Currency corretores;     // VE_COMISSAOCORR
    Currency valor;          // VE_COMISSAOEQUIPE
    Percentual percentual;   // VE_COMISSAOEQUIPEPERCENTUAL
};
// The brokers' team completes the brokers' part: its percentage is what the
// participants' percentages leave of 100 %, its value what their stored
// values leave of the part, so the division adds up to the cent.
Equipe RecalcularEquipe(Currency corretores, Percentual somaParticipantes, Currency valoresParticipantes);

// ---- the commission button of the registry ----

struct BotaoComissoes
{
    QString legenda;
    int modo;  // 0 all commissions, 1 the user's own, 2 the agency's
};
BotaoComissoes ModoBotaoComissoes(bool usuarioCorretor, bool gerente);
