/*
 * Works out what a client would receive from active rentals, reading the database and writing
 * nothing. Simular walks the rows of SqlLocacoes, takes the administration fee off each rent, then
 * applies the client's share to what is left. A share of 0 marks a row found through the main
 * owner, whose part is what the rental's participants leave over.
 */
#include "clients/SimulacaoPagamento.h"

#include "common/data/TaxaAdministracao.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"

#include <algorithm>

namespace SimulacaoPagamento {

namespace {

const Currency Cem = Currency::fromInt(100);

Currency ParticipacaoLocacao(TDM &dm, int locacao)
{
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("select SUM(LP_PERCENTUAL) FROM LOCACAOPARTICIPANTES WHERE LP_LOCACAO = :PLOCACAO"));
    q.setParam(QStringLiteral("PLOCACAO"), locacao);
    q.open();
    return Currency::fromVariant(q.value(0));
}

} // namespace

QString SqlLocacoes()
{
    // The single parameter PCL_CODIGO serves both halves. The conditions on cl and ip drop the
    // rows their outer joins left unmatched. A client who is main owner and also participant gets
    // two rows for a rental when the shares differ, one with 0 and one with his percentage.
    return QStringLiteral(
        "select lo.LO_CODIGO AS LO_CODIGO, lo.lo_valor, im.im_endereco, 0 as percentual\r\n"
        "from locacoes lo\r\n"
        "left outer join imoveis im on im.im_codigo = lo.lo_imovel\r\n"
        "left outer join clientes cl on cl.cl_codigo = im.im_propietario\r\n"
        "where\r\n"
        "lo.lo_ativa = 'S' and\r\n"
        "lo.lo_excluida = 'N' and\r\n"
        "cl.cl_codigo = :PCL_CODIGO\r\n"
        "union\r\n"
        "select lo.LO_CODIGO AS LO_CODIGO, lo.lo_valor, im.im_endereco,  ip.ip_percentual as percentual\r\n"
        "from locacoes lo\r\n"
        "left outer join imoveis im on im.im_codigo = lo.lo_imovel\r\n"
        "left outer join imovelparticipantes ip on ip.ip_imovel = im.im_codigo\r\n"
        "where\r\n"
        "lo.lo_ativa = 'S' and\r\n"
        "lo.lo_excluida = 'N' and\r\n"
        "ip.ip_cliente = :PCL_CODIGO");
}

Currency PercentualTaxaAdministracao(TDM &dm, int locacao)
{
    SqlQuery q(dm.SQLConnect());
    q.setSql(QStringLiteral("select LO_TAXASIMOVEL, LO_TAXAADM from LOCACOES where LO_CODIGO = :PLO_CODIGO"));
    q.setParam(QStringLiteral("PLO_CODIGO"), locacao);
    q.open();
    // A rental that isn't found has a zero fee.
    if (q.eof())
        return {};
    if (q.asString(QStringLiteral("LO_TAXASIMOVEL")) != QLatin1String("S"))
        return q.asCurrency(QStringLiteral("LO_TAXAADM"));
    return TaxaAdministracaoLocacao(dm, QString::number(locacao), true);
}

Simulacao Simular(TDM &dm, int cliente)
{
    Simulacao s;
    SqlQuery q(dm.SQLConnect());
    q.setSql(SqlLocacoes());
    q.setParam(QStringLiteral("PCL_CODIGO"), cliente);
    for (q.open(); !q.eof(); q.next()) {
        LinhaSimulacao linha;
        linha.locacao = q.value(0).toInt();
        linha.endereco = q.value(2).toString();
        linha.valorLocacao = Currency::fromVariant(q.value(1));
        const Currency taxa = PercentualTaxaAdministracao(dm, linha.locacao);
        // The fee comes off before the share is taken. A rent of 1000 with a fee of 10 leaves 900:
        // a participant with 40 gets 360, and a main owner whose rental has participants adding up
        // to 40 gets 60% of 900, which is 540.
        const Currency liquido = linha.valorLocacao - linha.valorLocacao.percent(taxa.toSql(4));
        const Currency participacao = Currency::fromVariant(q.value(3));
        if (participacao > Currency()) {
            linha.valor = liquido.percent(participacao.toSql(4));
        } else {
            const Currency outros = ParticipacaoLocacao(dm, linha.locacao);
            // With no participants on the rental the main owner keeps the whole net amount.
            linha.valor = outros > Currency() ? liquido.percent((Cem - outros).toSql(4)) : liquido;
        }
        s.total += linha.valor;
        s.linhas << linha;
    }
    // Sorted here because the select has no order by. The stable sort keeps two rows of the same
    // rental in the order they were read.
    std::stable_sort(s.linhas.begin(), s.linhas.end(), [](const LinhaSimulacao &a, const LinhaSimulacao &b) { return a.locacao < b.locacao; });
    return s;
}

QString TextoTotal(Currency total)
{
    return QStringLiteral("R$ ") + total.toBr();
}

} // namespace SimulacaoPagamento
