/*
 * Decides whether a movement may be applied to a title, from its current state and whether its
 * manual write-off carried a receipt. The rules are rows of two tables: one for the states named
 * explicitly, another for the remaining states. DecidirMovimentoTitulo scans the first and turns
 * to the second only when the state appears in no row. Nothing is stored, so the caller applies
 * the decision itself.
 */
#include "common/data/SituacaoTitulo.h"

namespace {

enum class ComRecibo { Qualquer, Sim, Nao };

struct Transicao
{
    const char *situacao;
    ComRecibo recibo;
    MovimentoTitulo movimento;
    DecisaoTitulo decisao;
};

// The states that hold a payment; every state not listed takes the
// movements of OutrosEstados.
constexpr Transicao Transicoes[] = {
    {"LIQUIDADO", ComRecibo::Qualquer, MovimentoTitulo::QuitacaoManual, DecisaoTitulo::JaQuitado},
    {"LIQUIDADO", ComRecibo::Qualquer, MovimentoTitulo::BaixaManual, DecisaoTitulo::JaQuitado},
    {"LIQUIDADO", ComRecibo::Qualquer, MovimentoTitulo::LiquidacaoBanco, DecisaoTitulo::JaQuitado},
    {"LIQUIDADO", ComRecibo::Qualquer, MovimentoTitulo::ReciboDoLiquidado, DecisaoTitulo::Permitido},
    {"BAIXADOMAN", ComRecibo::Qualquer, MovimentoTitulo::QuitacaoManual, DecisaoTitulo::JaQuitado},
    {"BAIXADOMAN", ComRecibo::Qualquer, MovimentoTitulo::BaixaManual, DecisaoTitulo::JaQuitado},
    // Written off with its money: the bank's payment is that same one.
    {"BAIXADOMAN", ComRecibo::Sim, MovimentoTitulo::LiquidacaoBanco, DecisaoTitulo::JaQuitado},
    // Written off without money: what the bank reports is the payment.
    {"BAIXADOMAN", ComRecibo::Nao, MovimentoTitulo::LiquidacaoBanco, DecisaoTitulo::Permitido},
    {"BAIXADOMAN", ComRecibo::Qualquer, MovimentoTitulo::ReciboDoLiquidado, DecisaoTitulo::Recusado},
};

// The state text of these rows is not consulted; they are reached only after the state was missing
// from Transicoes.
constexpr Transicao OutrosEstados[] = {
    {"", ComRecibo::Qualquer, MovimentoTitulo::QuitacaoManual, DecisaoTitulo::Permitido},
    {"", ComRecibo::Qualquer, MovimentoTitulo::BaixaManual, DecisaoTitulo::Permitido},
    {"", ComRecibo::Qualquer, MovimentoTitulo::LiquidacaoBanco, DecisaoTitulo::Permitido},
    {"", ComRecibo::Qualquer, MovimentoTitulo::ReciboDoLiquidado, DecisaoTitulo::Recusado},
};

bool Vale(const Transicao &t, bool comRecibo, MovimentoTitulo movimento)
{
    // A Sim row needs the receipt and a Nao row needs its absence: for Nao without a receipt,
    // false == false matches.
    return t.movimento == movimento
           && (t.recibo == ComRecibo::Qualquer || (t.recibo == ComRecibo::Sim) == comRecibo);
}

} // namespace

DecisaoTitulo DecidirMovimentoTitulo(const QString &situacao, const QString &reciboBaixaManual, MovimentoTitulo movimento)
{
    const QString s = situacao.trimmed();
    // Only an exact "S" counts as a receipt; empty or other text counts as none.
    const bool comRecibo = reciboBaixaManual.trimmed() == u"S";
    bool listado = false;
    for (const Transicao &t : Transicoes) {
        if (s != QLatin1String(t.situacao))
            continue;
        // Set before the movement is tested, so a listed state never falls through to
        // OutrosEstados, even when no row of its own fits.
        listado = true;
        if (Vale(t, comRecibo, movimento))
            return t.decisao;
    }
    if (!listado)
        for (const Transicao &t : OutrosEstados)
            if (Vale(t, comRecibo, movimento))
                return t.decisao;
    // A movement without a matching row is refused, so one added to the enum stays blocked until
    // the tables name it.
    return DecisaoTitulo::Recusado;
}
