/*
 * Proposes a rental's contract fee and writes it as debits to the owners. Propor only reads: it
 * picks a percentage from the fee settings and applies it to the rent. Gravar reads the co-owner
 * shares, has Linhas turn the request into rows and inserts each one. Linhas touches no database:
 * it divides the value between the owners first, and each owner's part is then split into
 * instalments.
 */
#include "entries/TaxaContrato.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Dinheiro.h"
#include "common/data/RegrasLancamentos.h"
#include "entries/RepasseProprietarios.h"
#include "platform/data/SqlQuery.h"

#include <QDate>

namespace TaxaContrato {

namespace {

const QString S = QStringLiteral("S");

// Columns common to every row of the fee. LP_DIVIDIRPART starts as "N" and there is no
// LP_PARTICIPANTE, which is the main owner's form; Linhas changes both for a co-owner.
QVariantMap linhaDaTaxa(const Pedido &p, const QString &descricao, Currency valor, const QDate &vencimento, const QString &mes)
{
    return {{QStringLiteral("LP_LOCACAO"), p.locacao},
            {QStringLiteral("LP_TIPO"), QStringLiteral("L")},
            {QStringLiteral("LP_LANCARDIMOB"), S},
            {QStringLiteral("LP_GRUPO"), p.grupo},
            {QStringLiteral("LP_DESCRICAO"), descricao},
            {QStringLiteral("LP_VALOR"), QVariant::fromValue(valor)},
            {QStringLiteral("LP_DEBCRED"), QStringLiteral("D")},
            {QStringLiteral("LP_VENCIMENTO"), vencimento},
            {QStringLiteral("LP_MESREF"), mes},
            {QStringLiteral("LP_TAXACONTR"), S},
            {QStringLiteral("LP_DIVIDIRPART"), QStringLiteral("N")}};
}

// One owner's part: n instalments of parte / n (the last takes the remainder
// cent, so they add up to the part), the first due on day 10 of the month
// after the reference month; `parcela` goes before each number.
QList<QVariantMap> parcelas(const Pedido &p, const QString &descricao, const QString &parcela, Currency parte)
{
    // For reference "01/25" this is 10 January, so three instalments fall due on 10 February, 10
    // March and 10 April with references 01/25, 02/25 and 03/25.
    const QDate dia10 = PrimeiroDiaReferencia(p.mesRef).addDays(9);
    // Zero or a negative count also means a single payment, with no number added to the
    // description.
    if (p.parcelas <= 1)
        return {linhaDaTaxa(p, descricao, parte, dia10.addMonths(1), p.mesRef)};
    const QList<Currency> valores = DividirTotalEmParcelas(parte, p.parcelas);
    QList<QVariantMap> linhas;
    for (int i = 0; i < p.parcelas; ++i)
        linhas << linhaDaTaxa(p, descricao + parcela + QStringLiteral("%1/%2").arg(i + 1).arg(p.parcelas), valores.at(i),
                              dia10.addMonths(i + 1), DataParaReferencia(dia10.addMonths(i)));
    return linhas;
}

} // namespace

Proposta Propor(const QSqlDatabase &db, int locacao, Currency taxaConfiguracao)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select LO.LO_VALOR, LO.LO_TAXASIMOVEL, IM.IM_TAXASPROPRIETARIO, IM.IM_TAXACONTR, CL.CL_TAXACONTRATO, "
                            "CL.CL_TAXASCONFIGURACOES from LOCACOES LO "
                            "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                            "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO where LO.LO_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), locacao);
    q.open();
    if (q.eof())
        return {};
    const Currency doProprietario = q.asCurrency(QStringLiteral("CL_TAXACONTRATO"));
    Currency percentual;
    // The owner's fee counts here only when positive; otherwise the percentage stays zero, without
    // falling back to the property.
    if (q.asString(QStringLiteral("LO_TAXASIMOVEL")).trimmed() != S) {
        if (doProprietario > Currency())
            percentual = doProprietario;
    } else if (q.asString(QStringLiteral("IM_TAXASPROPRIETARIO")).trimmed() != S) {
        percentual = q.asCurrency(QStringLiteral("IM_TAXACONTR"));
    } else {
        // "S" in CL_TAXASCONFIGURACOES hands the choice to the agency's percentage.
        percentual = q.asString(QStringLiteral("CL_TAXASCONFIGURACOES")).trimmed() != S ? doProprietario : taxaConfiguracao;
    }
    // A rent of 1200.00 at 50 percent proposes 600.00.
    return {percentual, ValorDoPercentual(q.asCurrency(QStringLiteral("LO_VALOR")), percentual)};
}

QList<QVariantMap> Linhas(const Pedido &pedido, const QList<ParcelasProprietario::Coproprietario> &cotas)
{
    QList<QVariantMap> linhas;
    // The code below needs one value per share, in the order of `cotas`, and the main owner's
    // value last.
    const QList<Currency> partes = ParcelasProprietario::Partes(pedido.valor, pedido.todos ? cotas : QList<ParcelasProprietario::Coproprietario>());
    if (pedido.todos) {
        for (qsizetype i = 0; i < cotas.size(); ++i) {
            const ParcelasProprietario::Coproprietario &c = cotas.at(i);
            const Currency parte = partes.at(i);
            const QString descricao = pedido.descricao + QStringLiteral(" (") + RepasseProprietarios::PercentualGeral(c.percentual)
                                      + QStringLiteral("%)");
            for (QVariantMap linha : parcelas(pedido, descricao, QStringLiteral("  - Parcela "), parte)) {
                // Replaces the "N" set by linhaDaTaxa, since the map holds one value per key.
                linha.insert(QStringLiteral("LP_DIVIDIRPART"), S);
                linha.insert(QStringLiteral("LP_PARTICIPANTE"), c.cliente);
                linhas << linha;
            }
        }
    }
    linhas << parcelas(pedido, pedido.descricao, QStringLiteral(" - Parcela "), partes.last());
    return linhas;
}

void Gravar(const QSqlDatabase &db, const Pedido &pedido)
{
    // The block may run again after a key clash, so shares and rows are rebuilt inside it.
    GravarComChaves(db, [&] {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select LO_IMOVEL from LOCACOES where LO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), pedido.locacao);
        q.open();
        const int imovel = q.eof() ? 0 : q.value(0).toInt();
        const auto cotas = pedido.todos ? ParcelasProprietario::CotasDoImovel(db, imovel).lista : QList<ParcelasProprietario::Coproprietario>{};
        for (const QVariantMap &linha : Linhas(pedido, cotas))
            ParcelasProprietario::InserirLancPro(db, linha);
    });
}

} // namespace TaxaContrato
