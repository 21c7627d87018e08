#pragma once

#include "DataModuloTeste.h"

// A few contracts, their properties, owners, participant and group, for the
// tests of the special contract filter.
namespace ContratosTeste {

// The contract list as the callers of the filter read it.
inline const char *const Frame =
    "select distinct LO.LO_CODIGO from LOCACOES LO "
    "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
    "left outer join IMOVELPARTICIPANTES IP on IP.IP_IMOVEL = LO.LO_IMOVEL "
    "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
    "left outer join INDICES ID on ID.ID_CODIGO = LO.LO_INDICE "
    "left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO "
    "left outer join CONDOMINIOS CD on CD.CD_CODIGO = IM.IM_CONDOMINIO "
    "left outer join ADMINISTRADORAS AD on AD.AD_CODIGO = CD.CD_ADMINISTRADORA "
    "left outer join AGENCIA AC on AC.AC_CODIGO = IM.IM_AGENCIA "
    "left outer join GRUPLOC GO on GO.GO_CODIGO = LO.LO_GRUPO "
    "left outer join CLIENTES CL3 on CL3.CL_CODIGO = LO.LO_PROPRIETARIO "
    "left outer join LOCACOESGRUPOS LG on LG.LG_LOCACAO = LO.LO_CODIGO "
    "left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO "
    "where LO.LO_EXCLUIDA <> 'S' order by LO.LO_CODIGO";

// 1: running, paid per contract in cash; 2: ended in March 2024, paid per
// client (owner 11, cash), property shared with client 10, in group 9;
// 3: ended in May 2024, paid per client (owner 12, bank); 4: archived.
inline void Inserir(const DataModuloTeste &m)
{
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPGTO) values (10, 'DONO UM', 'B')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPGTO) values (11, 'DONO DOIS', 'C')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPGTO) values (12, 'DONO TRES', 'B')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 11)",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (3, 'RUA C', 12)",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (2, 10)",
             "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (9, 'GRUPO NOVE')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_PAGAMENTOCLILOC, LO_TIPOPGTO) "
             "values (1, 1, 20, 'N', 'L', 'C')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_PAGAMENTOCLILOC, LO_TIPOPGTO, "
             "LO_DATAFIMLOCACAO) values (2, 2, 20, 'N', 'C', 'B', '2024-03-15')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_PAGAMENTOCLILOC, LO_TIPOPGTO, "
             "LO_DATAFIMLOCACAO) values (3, 3, 20, 'N', 'C', 'C', '2024-05-10')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_PAGAMENTOCLILOC, LO_TIPOPGTO) "
             "values (4, 1, 20, 'S', 'L', 'C')",
             "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (2, 9)",
         })
        m.executar(QString::fromUtf8(sql));
}

} // namespace ContratosTeste
