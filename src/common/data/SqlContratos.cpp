/*
 * Builds the SELECT and JOIN texts for contracts, receipts and properties from shared fragments
 * and runs none of them. ImovelComNomes gives the joins for a property and its people;
 * JuncoesContrato extends it, and reciboComContrato and SqlListaContratos wrap that in a whole
 * SELECT, as SqlListaImoveis does with JuncoesImovel. The fragments are tied together only by
 * their table aliases, so a join that reads an alias has to come after the one that brings it in.
 */
#include "common/data/SqlContratos.h"

QString ImovelComNomes(const char *imovel, const char *cliente, const char *dono)
{
    // The markers are filled in one pass, so a percent sign inside an argument is not taken for
    // another marker. IM is joined first because the default `dono` reads IM.IM_PROPIETARIO.
    return QStringLiteral(" left outer join IMOVEIS IM on IM.IM_CODIGO = %1"
                          " left outer join CLIENTES CL on CL.CL_CODIGO = %2"
                          " left outer join CLIENTES CL2 on CL2.CL_CODIGO = %3")
        .arg(QLatin1String(imovel), QLatin1String(cliente), QLatin1String(dono));
}

QString JuncoesContrato(const char *imovel, const char *dono)
{
    // The tenant is fixed to LO.LO_LOCATARIO, so the FROM before this text must already hold LO.
    // AD hangs on CD and CD on IM; moving one of them ahead of its source breaks the statement.
    return ImovelComNomes(imovel, "LO.LO_LOCATARIO", dono)
        + QStringLiteral(" left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE"
                         " left outer join CIDADES CI on CI.CI_CODIGO = LO.LO_CIDADECORRESPONDENCIA"
                         " left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO"
                         " left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA"
                         " left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA"
                         " left outer join GRUPLOC GO on GO.GO_CODIGO = LO.LO_GRUPO"
                         " left outer join CLIENTES CL3 on CL3.CL_CODIGO = LO.LO_PROPRIETARIO");
}

// A receipt (RL or RP) with its contract and everything the receipt screens
// show of it: tenant CL_…, property owner CL_…_1, contract owner CL_…_2,
// correspondence city CI_…, the district's city CI_…_1.
QString reciboComContrato(const char *alias, const char *tabela, const char *extraColunas, const char *extraJuncao)
{
    // The alias is also the prefix of the table's columns: "RL" gives RL.RL_CODIGO and
    // RL.RL_LOCACAO. A table whose columns carry another prefix cannot be passed here.
    const QString a = QString::fromLatin1(alias);
    // DISTINCT covers the whole row, not just the code in parentheses. It folds the repeats that
    // LOCACOESGRUPOS and FIADLOC cause: a receipt whose contract has two guarantors is joined
    // twice, but no column of FL or LG is selected, so both rows are equal and one remains. The
    // order CL, CL2, CL3 and CI, CI2 decides which repeated name gets which suffix, so new columns
    // with such names must not be put in between.
    return QStringLiteral("select distinct(%1.%1_CODIGO) as COD, %1.*, LO.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, "
                          "IM.IM_CONDOMINIO, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, CL2.CL_TAXACONTRATO, "
                          "CL2.CL_TAXAADM, CL2.CL_TIPOPGTO, CL2.CL_BANCO, CL3.CL_CODIGO, CL3.CL_NOME, ID.ID_CODIGO, ID.ID_INDICE, "
                          "BN.BN_CODIGO, BN.BN_DESCRICAO, CI.CI_CODIGO, CI.CI_NOME, CD.CD_CODIGO, CD.CD_NOME, AD.AD_CODIGO, "
                          "AD.AD_NOME, AC.AC_CODIGO, AC.AC_NOME, AC.AC_SIGLA, GO.GO_CODIGO, GO.GO_DESCRICAO, GO.GO_SIGLA, "
                          "BA.BA_NOME, CI2.CI_NOME, CI2.CI_ESTADO%2 from %3 %1")
               .arg(a, QString::fromLatin1(extraColunas), QString::fromLatin1(tabela))
        + QStringLiteral(" left outer join LOCACOES LO on LO.LO_CODIGO = %1.%1_LOCACAO").arg(a) + JuncoesContrato()
        + QStringLiteral(" left outer join BANCOS BN on BN.BN_CODIGO = LO.LO_BANCO"
                         " left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO"
                         " left outer join CIDADES CI2 on CI2.CI_CODIGO = BA.BA_CIDADE"
                         " left outer join LOCACOESGRUPOS LG on LG.LG_LOCACAO = LO.LO_CODIGO"
                         " left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO")
        + QString::fromLatin1(extraJuncao);
}

QString SqlReciblocEstorno()
{
    // With no extra columns the select list ends at CI2.CI_ESTADO, directly before the FROM.
    return reciboComContrato("RL", "RECIBLOC", "", "");
}

QString SqlRecibproEstorno()
{
    // The columns start with a comma and the join with a blank because both are appended as they
    // stand. Each extra column has a name of its own, which leaves the CL_… numbering alone. CLD
    // is the owner written on the receipt itself, while CL2 is the property's owner and may be
    // another person.
    return reciboComContrato("RP", "RECIBPRO",
                             ", CLD.CL_CODIGO as CODIGOPROPRIETARIODIMOB, CLD.CL_NOME as NOMEPROPRIETARIODIMOB, "
                             "CL2.CL_TIPOPESSOA as DOC_TIPOPROP, CL2.CL_CPF as DOC_CPFPROP, CL2.CL_CNPJ as DOC_CNPJPROP, "
                             "CL.CL_TIPOPESSOA as DOC_TIPOLOC, CL.CL_CPF as DOC_CPFLOC, CL.CL_CNPJ as DOC_CNPJLOC",
                             " left outer join CLIENTES CLD on CLD.CL_CODIGO = RP.RP_PROPIETARIO");
}

QString JuncoesImovel()
{
    // CL is the owner here, but the tenant or buyer in ImovelComNomes, so the two texts cannot
    // serve in one statement. CI needs BA before it, and AD needs CD.
    return QStringLiteral(" left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO"
                          " left outer join BAIRROS BA on BA.BA_CODIGO = IM.IM_BAIRRO"
                          " left outer join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE"
                          " left outer join CORRETOR CO on CO.CO_CODIGO = IM.IM_AGENCIADOR"
                          " left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA"
                          " left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO"
                          " left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA"
                          " left outer join EMPREEND EM on EM.EM_CODIGO = IM.IM_EMPREENDIMENTO"
                          " left outer join SUBTIPO ST on ST.ST_CODIGO = IM.IM_SUBTIPO");
}

// `maisColunas` lands between the last column and the FROM, so it must start with a comma and may
// read the aliases of JuncoesImovel. A property with sales 7 and 12 gives one row with VE_CODIGO
// 12; one without sales gives null.
QString SqlListaImoveis(const QString &maisColunas)
{
    // One row per property: its sales and groups come from subselects,
    // never from joins that repeat it.
    return QStringLiteral("select IM.IM_CODIGO AS COD, IM.*, CL.CL_CODIGO, CL.CL_NOME, BA.BA_CODIGO, BA.BA_NOME, "
                          "BA.BA_CIDADE, CI.CI_CODIGO, CI.CI_NOME, CI.CI_ESTADO, CO.CO_CODIGO, CO.CO_NOME, "
                          "(select max(VE.VE_CODIGO) from VENDAS VE where VE.VE_IMOVEL = IM.IM_CODIGO) as VE_CODIGO, "
                          "AC.AC_CODIGO, AC.AC_NOME, AC.AC_SIGLA, CD.CD_CODIGO, CD.CD_NOME, CD.CD_ADMINISTRADORA, "
                          "AD.AD_CODIGO, AD.AD_NOME, EM.EM_CODIGO, EM.EM_NOME, ST.ST_CODIGO, ST.ST_DESCRICAORESUMIDA, "
                          "(select min(IG.IG_GRUPO) from IMOVEISGRUPOS IG where IG.IG_IMOVEL = IM.IM_CODIGO) as IG_GRUPO")
        + maisColunas + QStringLiteral(" from IMOVEIS IM") + JuncoesImovel();
}

QString SqlListaContratos()
{
    // A property with three participants yields three joined rows, all with the same IP_IMOVEL,
    // which DISTINCT folds into one; selecting a column that differs between participants would
    // bring the repeats back. BANCOS is joined twice, BN for LO_BANCO and BC for LO_CHEQUEBANCO,
    // and BN has to stay first to keep its unsuffixed names.
    return QStringLiteral("select distinct LO.LO_CODIGO as COD, "
                          "case when LO.LO_DATAFIMLOCACAO is null then 'NORMAL' else 'ENCERRADA' end as SITUACAO, LO.*, "
                          "IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_ENDERECOCOMPL, IM.IM_PROPIETARIO, IM.IM_CONDOMINIO, "
                          "IP.IP_IMOVEL, CL.CL_CODIGO, CL.CL_NOME, ID.ID_CODIGO, ID.ID_INDICE, CL2.CL_CODIGO, CL2.CL_NOME, "
                          "CL2.CL_TAXACONTRATO, CL2.CL_TAXAADM, CI.CI_CODIGO, CI.CI_NOME, CD.CD_CODIGO, CD.CD_NOME, "
                          "AD.AD_CODIGO, AD.AD_NOME, AC.AC_CODIGO, AC.AC_NOME, AC.AC_SIGLA, GO.GO_CODIGO, GO.GO_DESCRICAO, "
                          "GO.GO_SIGLA, CL3.CL_CODIGO, CL3.CL_NOME, BN.BN_CODIGO, BN.BN_DESCRICAO, BC.BN_CODIGO, "
                          "BC.BN_DESCRICAO from LOCACOES LO")
        + JuncoesContrato()
        + QStringLiteral(" left outer join IMOVELPARTICIPANTES IP on IP.IP_IMOVEL = LO.LO_IMOVEL"
                         " left outer join LOCACOESGRUPOS LG on LG.LG_LOCACAO = LO.LO_CODIGO"
                         " left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO"
                         " left outer join BANCOS BN on BN.BN_CODIGO = LO.LO_BANCO"
                         " left outer join BANCOS BC on BC.BN_CODIGO = LO.LO_CHEQUEBANCO");
}
