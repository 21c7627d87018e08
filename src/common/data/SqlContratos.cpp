#include "common/data/SqlContratos.h"

QString ImovelComNomes(const char *imovel, const char *cliente, const char *dono)
{
    return QStringLiteral(" left outer join IMOVEIS IM on IM.IM_CODIGO = %1"
                          " left outer join CLIENTES CL on CL.CL_CODIGO = %2"
                          " left outer join CLIENTES CL2 on CL2.CL_CODIGO = %3")
        .arg(QLatin1String(imovel), QLatin1String(cliente), QLatin1String(dono));
}

QString JuncoesContrato(const char *imovel, const char *dono)
{
    return ImovelComNomes(imovel, "LO.LO_LOCATARIO", dono)
        + QStringLiteral(" left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE"
                         " left outer join CIDADES CI on CI.CI_CODIGO = LO.LO_CIDADECORRESPONDENCIA"
                         " left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO"
                         " left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA"
                         " left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA"
                         " left outer join GRUPLOC GO on GO.GO_CODIGO = LO.LO_GRUPO"
                         " left outer join CLIENTES CL3 on CL3.CL_CODIGO = LO.LO_PROPRIETARIO");
}
