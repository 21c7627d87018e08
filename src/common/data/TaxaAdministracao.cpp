/*
 * Finds the administration fee percentage of a rental contract. TaxaAdministracaoLocacao reads the
 * fee fields of the property and its owner and hands them to TaxaAdministracaoDosValores, which
 * picks the source; a caller that already holds the values can go straight to the latter and spare
 * the query.
 */
#include "common/data/TaxaAdministracao.h"

#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"

#include <exception>

Currency TaxaAdministracaoLocacao(TDM &dm, const QString &Locacao, bool Calcular)
{
    if (!Calcular)
        return {};
    try {
        SqlQuery q(dm.SQLConnect());
        q.setSql(QStringLiteral("select IM.IM_TAXASPROPRIETARIO, IM.IM_COMISSAOLOCACAO, CL.CL_TAXASCONFIGURACOES, "
                                "CL.CL_COMISSAOLOCACAO from LOCACOES LO "
                                "join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                                "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                "where LO.LO_CODIGO = :PLO_CODIGO"));
        q.setParam(QStringLiteral("PLO_CODIGO"), Locacao);
        q.open();
        // No row means an unknown contract or one without its property. A missing owner still
        // gives a row, because CLIENTES is an outer join.
        if (q.eof())
            return {};
        return TaxaAdministracaoDosValores(dm, q.asString(QStringLiteral("IM_TAXASPROPRIETARIO")), q.asCurrency(QStringLiteral("IM_COMISSAOLOCACAO")),
                                           q.asString(QStringLiteral("CL_TAXASCONFIGURACOES")), q.asCurrency(QStringLiteral("CL_COMISSAOLOCACAO")));
    } catch (const std::exception &) {
        return {};
    }
}

Currency TaxaAdministracaoDosValores(TDM &dm, const QString &taxasProprietario, const Currency &comissaoImovel,
                                     const QString &taxasConfiguracoes, const Currency &comissaoDono)
{
    // A flag other than "S" stops at that level: property "N" with 8 gives 8; property "S" and
    // owner "N" with 7 gives 7; both "S" give CF_TAXAADM.
    if (taxasProprietario != QLatin1String("S"))
        return comissaoImovel;
    if (taxasConfiguracoes != QLatin1String("S"))
        return comissaoDono;
    try {
        return dm.cds_configuracoes.field(QStringLiteral("CF_TAXAADM")).asCurrency();
    } catch (const std::exception &) {
        return {};
    }
}
