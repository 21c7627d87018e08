/*
 * Adds up the notes of each agency in one grouped query and appends a grand total accumulated here
 * from the rows read. The Somas table drives both ends: it writes the sum columns into the select
 * and later tells which member each result column fills, so the two keep the same order. The
 * filter adds a condition and its parameter only for what is set.
 */
#include "nfse/TotaisNFSe.h"

#include "platform/data/SqlQuery.h"

namespace {

// Pairs each summed column with the member that receives it; a new sum takes a line here and a
// Currency member.
const std::pair<const char *, Currency TotaisNFSe::*> Somas[] = {
    {"NF_VALORDEDUCOES", &TotaisNFSe::deducoes},
    {"NF_VALORTOTALSERVICOS", &TotaisNFSe::totalServicos},
    {"NF_VALORPIS", &TotaisNFSe::pis},
    {"NF_VALORCOFINS", &TotaisNFSe::cofins},
    {"NF_VALORINSS", &TotaisNFSe::inss},
    {"NF_VALORIR", &TotaisNFSe::ir},
    {"NF_VALORCSLL", &TotaisNFSe::csll},
    {"NF_OUTRASRETENCOES", &TotaisNFSe::outrasRetencoes},
    {"NF_DESCONTOINCONDICIONADO", &TotaisNFSe::descontoIncondicionado},
    {"NF_DESCONTOCONDICIONADO", &TotaisNFSe::descontoCondicionado},
    {"NF_BASECALCULO", &TotaisNFSe::base},
    {"NF_VALORISS", &TotaisNFSe::iss},
    {"NF_VALORISSRETIDO", &TotaisNFSe::issRetido},
    {"NF_TOTALLIQUIDONFSE", &TotaisNFSe::liquido},
};

} // namespace

QList<TotaisNFSe> TotalizarNFSe(const QSqlDatabase &db, const FiltroTotaisNFSe &filtro)
{
    QString sql = QStringLiteral("select NF.NF_AGENCIA, AC.AC_NOME, count(NF.NF_CODIGO)");
    for (const auto &[coluna, membro] : Somas)
        sql += QStringLiteral(", sum(NF.%1)").arg(QLatin1String(coluna));
    // The constant condition lets each filter below begin with "and", whichever of them comes
    // first.
    sql += QStringLiteral(" from NFSE NF left outer join AGENCIA AC on AC.AC_CODIGO = NF.NF_AGENCIA where 1 = 1");
    if (!filtro.situacao.isEmpty())
        sql += QStringLiteral(" and NF.NF_SITUACAO = :PSITUACAO");
    if (filtro.lote)
        sql += QStringLiteral(" and NF.NF_LOTE = :PLOTE");
    if (filtro.de)
        sql += QStringLiteral(" and NF.NF_DATA >= :PDE");
    if (filtro.ate)
        sql += QStringLiteral(" and NF.NF_DATA <= :PATE");
    sql += QStringLiteral(" group by NF.NF_AGENCIA, AC.AC_NOME order by NF.NF_AGENCIA");
    SqlQuery q(db);
    q.setSql(sql);
    // The same tests as above, so that a parameter is set only when the text names it.
    if (!filtro.situacao.isEmpty())
        q.setParam(QStringLiteral("PSITUACAO"), filtro.situacao);
    if (filtro.lote)
        q.setParam(QStringLiteral("PLOTE"), *filtro.lote);
    if (filtro.de)
        q.setParam(QStringLiteral("PDE"), *filtro.de);
    if (filtro.ate)
        q.setParam(QStringLiteral("PATE"), *filtro.ate);
    q.open();
    QList<TotaisNFSe> linhas;
    TotaisNFSe total;
    total.total = true;
    total.nome = QStringLiteral("TOTAL");
    for (; !q.eof(); q.next()) {
        TotaisNFSe linha;
        // A null agency stays unset, which keeps it apart from a code of 0.
        if (!q.value(0).isNull())
            linha.agencia = q.value(0).toInt();
        linha.nome = q.value(1).toString().trimmed();
        linha.quantidade = q.value(2).toInt();
        total.quantidade += linha.quantidade;
        // Columns 0 to 2 are agency, name and count; the sums follow in table order.
        int i = 3;
        for (const auto &[coluna, membro] : Somas) {
            linha.*membro = Currency::fromVariant(q.value(i++));
            total.*membro += linha.*membro;
        }
        linhas.append(linha);
    }
    if (!linhas.isEmpty())
        linhas.append(total);
    return linhas;
}
