/*
 * Works out by month arithmetic alone whether a bonus has run out and whether the check must be
 * recorded.
 */
#include "contracts/ciclo/VencimentoBonificacao.h"

#include "common/library/FuncoesData.h"

namespace VencimentoBonificacao {

std::optional<Decisao> Decidir(const Bonificacao &b, const QDate &hoje, bool &ilegivel)
{
    ilegivel = false;
    const QDate mesAtual(hoje.year(), hoje.month(), 1);
    const QString verificada = b.ultimaVerificacao.trimmed();
    if (!verificada.isEmpty()) {
        const QDate mesVerificado = PrimeiroDiaReferencia(verificada);
        if (!mesVerificado.isValid()) {
            ilegivel = true;
            return std::nullopt;
        }
        if (mesVerificado >= mesAtual)
            return std::nullopt;
    }
    const QDate inicio = PrimeiroDiaReferencia(b.mesInicio.trimmed());
    if (!inicio.isValid()) {
        ilegivel = true;
        return std::nullopt;
    }
    const QDate referencia = b.cobraAntecipado ? mesAtual : mesAtual.addMonths(-1);
    // The start month counts as the first, hence the minus one: from 03/24, 12 months end with
    // 02/25, and 03/25 is the first reference to expire.
    const QDate ultimoMes = inicio.addMonths(b.periodo - 1);
    Decisao d;
    d.referencia = DataParaReferencia(referencia);
    d.expirou = referencia > ultimoMes;
    // Without advance charging the recorded month is the previous one, so a second run gets this
    // far and must not rewrite it.
    d.gravarVerificacao = d.expirou || verificada != d.referencia;
    return d;
}

} // namespace VencimentoBonificacao
