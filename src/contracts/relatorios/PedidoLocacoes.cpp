/*
 * Turns a PedidoLocacoes into SQL text and the values to bind to it. MontarCondicaoLocacoes gives
 * a condition to add to an existing query, while MontarConsultaGarantia gives a whole select; both
 * build on CondicaoSituacao and on Juntar. Typed codes and dates appear in the text only as
 * placeholders, so the caller must bind every entry of parametros.
 */
#include "contracts/relatorios/PedidoLocacoes.h"

#include <QStringList>

// An ended contract with LO_EXCLUIDA = 'S' comes under ArqMorto, not Encerradas. One whose
// LO_EXCLUIDA is null meets none of the three conditions and shows only under Todas.
QString CondicaoSituacao(PedidoLocacoes::Situacao situacao)
{
    switch (situacao) {
    case PedidoLocacoes::Normais:
        return QStringLiteral("(LO.LO_EXCLUIDA = 'N') and (LO.LO_DATAFIMLOCACAO IS NULL)");
    case PedidoLocacoes::Encerradas:
        return QStringLiteral("NOT (LO.LO_DATAFIMLOCACAO IS NULL) AND (LO.LO_EXCLUIDA <> 'S')");
    case PedidoLocacoes::ArqMorto:
        return QStringLiteral("(LO.LO_EXCLUIDA = 'S')");
    case PedidoLocacoes::Todas:
        break;
    }
    return {};
}

namespace {

// Skips empty parts, so that no "and" is left dangling. A part that contains "or" must bring its
// own parentheses.
QString Juntar(const QStringList &partes)
{
    QStringList cheias;
    for (const QString &p : partes) {
        if (!p.isEmpty())
            cheias << p;
    }
    return cheias.join(QStringLiteral(" and "));
}

} // namespace

CondicaoLocacoes MontarCondicaoLocacoes(const PedidoLocacoes &pedido)
{
    CondicaoLocacoes c;
    if (!pedido.seguro()) {
        QString faixa;
        // The range counts only when both ends are typed; one end alone is ignored here, unlike in
        // MontarConsultaGarantia.
        if (!pedido.codigoIni.isEmpty() && !pedido.codigoFim.isEmpty()) {
            faixa = QStringLiteral("(LO.LO_CODIGO >= :PCODIGOINI AND LO.LO_CODIGO <= :PCODIGOFIM)");
            c.parametros = {{QStringLiteral("PCODIGOINI"), pedido.codigoIni.toInt()},
                            {QStringLiteral("PCODIGOFIM"), pedido.codigoFim.toInt()}};
        }
        c.sql = Juntar({CondicaoSituacao(pedido.situacao), faixa});
        return c;
    }
    const QString prefixo = pedido.tipo == PedidoLocacoes::SeguroIncendio ? QStringLiteral("LO.LO_SEGUROINCENDIO")
                                                                            : QStringLiteral("LO.LO_SEGUROFIANCA");
    QString datas;
    if (pedido.intervaloData) {
        datas = QStringLiteral("((%1VENCIMENTO >= :PDATAINI) and (%1VENCIMENTO <= :PDATAFIM))").arg(prefixo);
        c.parametros = {{QStringLiteral("PDATAINI"), pedido.dataIni}, {QStringLiteral("PDATAFIM"), pedido.dataFim}};
    }
    // Either a policy number or a company marks the contract as insured. The situation and the
    // codes are not applied to the insurance types.
    c.sql = Juntar({QStringLiteral("((%1APOLICE <> '') or (%1COMPANHIA <> ''))").arg(prefixo), datas});
    return c;
}

CondicaoLocacoes MontarConsultaGarantia(const PedidoLocacoes &pedido, const QString &restricao)
{
    CondicaoLocacoes c;
    // "1=1" keeps the WHERE valid when nothing else is asked, as with Todas, no codes and no
    // restricao.
    QStringList condicoes = {QStringLiteral("1=1"), CondicaoSituacao(pedido.situacao), restricao};
    if (!pedido.codigoIni.isEmpty()) {
        condicoes << QStringLiteral("LO.LO_CODIGO >= :PCODIGOINI");
        c.parametros.append({QStringLiteral("PCODIGOINI"), pedido.codigoIni.toInt()});
    }
    if (!pedido.codigoFim.isEmpty()) {
        condicoes << QStringLiteral("LO.LO_CODIGO <= :PCODIGOFIM");
        c.parametros.append({QStringLiteral("PCODIGOFIM"), pedido.codigoFim.toInt()});
    }
    const QString fiador = QStringLiteral("exists (select 1 from FIADLOC FL where FL.FL_LOCACAO = LO.LO_CODIGO)");
    const QString seguro = QStringLiteral("((LO.LO_SEGUROFIANCAAPOLICE <> '') or (LO.LO_SEGUROFIANCACOMPANHIA <> ''))");
    // The CASE takes the first match, so a contract with both a guarantor and rent insurance is
    // listed as 'Fiador'. Testing guarantors with EXISTS instead of a join keeps one row per
    // contract however many it has, and the outer joins keep contracts whose owner, tenant or
    // property is not found.
    c.sql = QStringLiteral(
                "select LO.LO_CODIGO, PROP.CL_NOME as PROPRIETARIO, LOC.CL_NOME as LOCATARIO, IM.IM_ENDERECO, "
                "case when %1 then 'Sim' else 'Não' end as TEM_FIADOR, "
                "LO.LO_SEGUROFIANCAAPOLICE as APOLICE, LO.LO_SEGUROFIANCAVENCIMENTO as VENCIMENTO, "
                "LO.LO_SEGUROFIANCACOMPANHIA as COMPANHIA, LO.LO_CAUCAO as CAUCAO, "
                "case when %1 then 'Fiador' when %2 then 'Seguro Fiança' when LO.LO_CAUCAO > 0 then 'Caução' "
                "else 'Nenhuma' end as TIPO_GARANTIA "
                "from LOCACOES LO "
                "left outer join CLIENTES PROP on PROP.CL_CODIGO = LO.LO_PROPRIETARIO "
                "left outer join CLIENTES LOC on LOC.CL_CODIGO = LO.LO_LOCATARIO "
                "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                "WHERE ")
                .arg(fiador, seguro)
            + Juntar(condicoes) + QStringLiteral(" ORDER BY TIPO_GARANTIA, LO.LO_CODIGO");
    return c;
}

QString CampoOrdem(const PedidoLocacoes &pedido)
{
    if (pedido.seguroARenovar())
        return {};
    // Indexed by the Ordem value, so the two lists must keep the same order: NomeProprietario is 4
    // and gives CL_NOME_1.
    static const char *const Campos[] = {"LO_CODIGO", "CL_CODIGO", "CL_CODIGO_1", "CL_NOME", "CL_NOME_1", "LO_DIAPGTOLOC"};
    return QString::fromLatin1(Campos[pedido.ordem]);
}
