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
        if (q.eof())
            return {};
        if (q.asString(QStringLiteral("IM_TAXASPROPRIETARIO")) != QLatin1String("S"))
            return q.asCurrency(QStringLiteral("IM_COMISSAOLOCACAO"));
        if (q.asString(QStringLiteral("CL_TAXASCONFIGURACOES")) != QLatin1String("S"))
            return q.asCurrency(QStringLiteral("CL_COMISSAOLOCACAO"));
        return dm.cds_configuracoes.field(QStringLiteral("CF_TAXAADM")).asCurrency();
    } catch (const std::exception &) {
        return {};
    }
}
