/*
 * Turns the quick-search request into an SQL condition, its bound parameters and a readable
 * description. The typed text yields at most one condition and the agency selector at most one
 * more; blank text with selector entry 0 leaves the condition empty.
 */
#include "finance/receivables/PesquisaContas.h"

#include <QStringList>

PesquisaRapida MontarPesquisaContas(const LadoConta &lado, const PedidoPesquisaContas &pedido)
{
    PesquisaRapida p;
    QStringList condicoes;
    // Drops the prefix's last character and adds a dot, so a prefix "CR_" gives the alias "CR.".
    const QString alias = lado.prefixo.chopped(1) + u'.';
    const QString texto = pedido.texto.trimmed();
    if (const auto numero = NumeroInteiro(texto); numero && !texto.isEmpty()) {
        condicoes << alias + lado.conta() + QStringLiteral(" = :") + ParametroPesquisa;
        p.parametros.append({ParametroPesquisa, *numero});
        p.descricao = QStringLiteral("Conta igual a ") + texto;
    } else if (!texto.isEmpty()) {
        const QString nome = lado.receber() ? QStringLiteral("CL.CL_NOME") : QStringLiteral("FO.FO_NOME");
        // Both comparisons share one parameter name, so a single bound pattern serves the document
        // and the name.
        condicoes << CondicaoNome(alias + lado.campo("DOCUMENTO"), BuscaNome::Cast, ParametroPesquisa) + QStringLiteral(" or ")
                         + CondicaoNome(nome, BuscaNome::Cast, ParametroPesquisa);
        p.parametros.append({ParametroPesquisa, PadraoContem(texto)});
        p.descricao = (lado.receber() ? QStringLiteral("Documento, Cliente ou Endereço Contém ") : QStringLiteral("Documento ou Fornecedor Contém "))
                      + texto;
    }
    const QString agencia = alias + lado.campo("AGENCIA");
    if (pedido.itemAgencia == 1) {
        condicoes << agencia + QStringLiteral(" is null");
    } else if (pedido.itemAgencia >= 2) {
        condicoes << agencia + QStringLiteral(" = :PAGENCIA");
        p.parametros.append({QStringLiteral("PAGENCIA"), pedido.codigoAgencia});
    }
    if (pedido.itemAgencia >= 1)
        p.descricao += QStringLiteral(" / Agência ") + pedido.rotuloAgencia;
    // Each condition gets its own parentheses because the text search contains an "or" that must
    // not swallow the agency condition.
    if (!condicoes.isEmpty())
        p.condicao = u'(' + condicoes.join(QStringLiteral(") and (")) + u')';
    return p;
}
