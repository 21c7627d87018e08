/*
 * Fills a test database with one fixed set of contracts for the adjustment tests. Clients and
 * properties go in before the contracts that refer to them, and the monthly index values follow at
 * the end. Codes are fixed, so Inserir fits a database that does not hold them yet.
 */
#pragma once

#include "DataModuloTeste.h"

#include <QDate>

// Contracts of the adjustment tests on one property (owner DONO, tenant
// INQUILINO): 1 on index 1 (0,50 every month from 03/24 to 02/25), last
// adjusted 15/03/2024, bonus 5 %, fee 10 %; 2 without index, started
// 10/03/2024; 3 terminated; 4 archived; 5 not yet due in March 2025.
namespace ContratosReajusteTeste {

// Contracts 1 and 2 reach their twelve months in March 2025, on the 15th and the 10th. Contracts 3
// and 4 would have been due on 10/01/2025, so only the end date and the 'S' in LO_EXCLUIDA keep
// them out. Contract 5 completes its period on 10/06/2025. Property 2 has no contract at all.
inline void Inserir(const DataModuloTeste &m)
{
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA SEM CONTRATO', 10)",
             "insert into INDICES (ID_CODIGO, ID_INDICE, ID_TIPO) values (1, 'IGP-M', 'P')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DESCONTO, LO_TAXAADM, "
             "LO_DATAINICIOCONTR, LO_ULTIMOREAJUSTE, LO_PERIODO, LO_INDICE) "
             "values (1, 1, 20, 'N', 1000, 5, 10, '2023-03-15', '2024-03-15', 12, 1)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOCONTR, LO_PERIODO) "
             "values (2, 1, 20, 'N', 2000, '2024-03-10', 12)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOCONTR, LO_PERIODO, "
             "LO_DATAFIMLOCACAO) values (3, 1, 20, 'N', 900, '2024-01-10', 12, '2024-12-01')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOCONTR, LO_PERIODO) "
             "values (4, 1, 20, 'S', 900, '2024-01-10', 12)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DATAINICIOCONTR, LO_PERIODO) "
             "values (5, 1, 20, 'N', 1500, '2024-06-10', 12)",
         })
        m.executar(QString::fromUtf8(sql));
    // The end is exclusive, which gives twelve rows, 03/24 to 02/25: one full period for contract
    // 1.
    for (QDate mes(2024, 3, 1); mes < QDate(2025, 3, 1); mes = mes.addMonths(1))
        m.executar(QStringLiteral("insert into INDICEVALOR (IV_CODIGOINDICE, IV_MES, IV_VALOR) values (1, '%1', 0.5)")
                       .arg(mes.toString(QStringLiteral("MM/yy"))));
}

} // namespace ContratosReajusteTeste
