/*
 * Turns the search box, agency and account of a book screen into an SQL condition, its bound
 * parameters and a description for the user. The text gives at most one condition, the ledger's
 * balance filter adds its own, and they are joined at the end. The database is read here just to
 * learn whether a cost centre matches the text.
 */
#include "finance/books/PesquisaLivro.h"

#include "platform/data/SqlQuery.h"

#include <QStringList>

namespace {

// Existence is all that matters, so the query stops at the first row; `padrao` must already be a
// pattern made by PadraoContem.
bool CentroComDescricao(const QSqlDatabase &db, const QString &padrao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select first 1 CC_CODIGO from CENTROCUSTO where ")
             + CondicaoNome(QStringLiteral("CC_DESCRICAO"), BuscaNome::Cast, ParametroPesquisa));
    q.setParam(ParametroPesquisa, padrao);
    q.open();
    return !q.eof();
}

} // namespace

PesquisaRapida MontarPesquisaLivro(const QSqlDatabase &db, Razao::Livro livro, const PedidoPesquisaLivro &pedido)
{
    const bool caixa = livro == Razao::Livro::Caixa;
    // The cash list reads CAIXA bare, the bank list CONTACORRENTE as CC.
    const QString alias = caixa ? QString() : QStringLiteral("CC.");
    const QString prefixo = alias + (caixa ? QStringLiteral("CX_") : QStringLiteral("CC_"));
    PesquisaRapida p;
    QStringList condicoes;
    const QString texto = pedido.texto.trimmed();
    // In the cash book "120" gives CX_CODIGO = 120 as a bound value and never searches the
    // history. Blank text adds no condition, whatever NumeroInteiro makes of it.
    if (const auto numero = NumeroInteiro(texto); numero && !texto.isEmpty()) {
        condicoes << prefixo + QStringLiteral("CODIGO = :") + ParametroPesquisa;
        p.parametros.append({ParametroPesquisa, *numero});
        p.descricao = QStringLiteral("Código igual a ") + texto;
    } else if (!texto.isEmpty()) {
        const QString padrao = PadraoContem(texto);
        const QString historico = CondicaoNome(prefixo + QStringLiteral("HISTORICO"), BuscaNome::Cast, ParametroPesquisa);
        p.parametros.append({ParametroPesquisa, padrao});
        // Both halves of the "or" use the same parameter name, so the pattern appended once serves
        // the two.
        if (caixa && CentroComDescricao(db, padrao)) {
            // Every centre whose description holds the text, not only the first.
            condicoes << QStringLiteral("(CX_CENTRODECUSTOS in (select CC_CODIGO from CENTROCUSTO where %1) or %2)")
                             .arg(CondicaoNome(QStringLiteral("CC_DESCRICAO"), BuscaNome::Cast, ParametroPesquisa), historico);
            p.descricao = QStringLiteral("Centro de Custo contém ") + texto + QStringLiteral(" ou ");
        } else {
            condicoes << historico;
        }
        p.descricao += QStringLiteral("Nome Contém ") + texto;
    }
    Razao::FiltroSaldos filtro;
    filtro.agencia = pedido.agencia;
    filtro.codigoAgencia = pedido.codigoAgencia;
    filtro.conta = pedido.conta;
    const Razao::CondicaoFiltro estreito = Razao::CondicaoDoFiltro(livro, filtro, alias);
    condicoes << estreito.condicoes;
    p.parametros << estreito.parametros;
    if (pedido.agencia == Razao::FiltroSaldos::Agencia::Sem)
        p.descricao += caixa ? QStringLiteral(" / Lançamentos no caixa sem agência informada")
                             : QStringLiteral(" / Movimentações sem agência informada");
    else if (pedido.agencia == Razao::FiltroSaldos::Agencia::Uma)
        p.descricao += QStringLiteral(" / Agência igual a ") + pedido.rotuloAgencia;
    if (!caixa && pedido.conta)
        p.descricao += QStringLiteral(" e lançamentos para a conta ") + pedido.rotuloConta;
    // The parentheses keep an "or" inside one condition from mixing with the "and" that joins it
    // to the next: (a or b) and (c). With no conditions at all, `condicao` stays empty.
    if (!condicoes.isEmpty())
        p.condicao = u'(' + condicoes.join(QStringLiteral(") and (")) + u')';
    return p;
}
