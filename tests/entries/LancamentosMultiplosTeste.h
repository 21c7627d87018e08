/*
 * Gives tests four rentals that differ in owner, tenant, group, archived flag and active flag, and
 * a ready-filled entry to launch on them. The inserter writes straight into the module's database;
 * the builder touches no database and returns a plain struct, so neither has to run before the
 * other.
 */
#pragma once

#include "DataModuloTeste.h"
#include "entries/LancamentosMultiplos.h"

// Rentals 1 (running, owner 10), 2 (running, owner 11, tenant 21, in rental
// groups 7 and 8), 3 (archived, owner 10), 4 (not active, owner 11).
inline void InserirLocacoesMultiplos(DataModuloTeste &m)
{
    // Each row names only rows inserted above it, so the order also suits foreign keys. Property 1
    // belongs to client 10, yet rentals 2 and 4 carry owner 11 themselves: a result by owner shows
    // which column was read.
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'DONA')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'OUTRA PESSOA')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
             "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (7, 'SETE')",
             "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (8, 'OITO')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_ATIVA, LO_EXCLUIDA) values (1, 1, 20, 10, 'S', 'N')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_ATIVA, LO_EXCLUIDA) values (2, 1, 21, 11, 'S', 'N')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_ATIVA, LO_EXCLUIDA) values (3, 1, 20, 10, 'S', 'S')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_ATIVA, LO_EXCLUIDA) values (4, 1, 20, 11, 'N', 'N')",
             "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (2, 7)",
             "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (2, 8)",
         })
        m.executar(QString::fromLatin1(sql));
}

// A 35,00 "TAXA DE LIXO" of 05/24, due 10/05/2024.
inline LancamentoMultiplo LancamentoMultiploTeste(int codigo, const char *tipo = "L")
{
    LancamentoMultiplo l;
    l.codigo = codigo;
    l.tipo = QString::fromLatin1(tipo);
    l.descricao = QStringLiteral("TAXA DE LIXO");
    l.valor = Currency::fromInt(35);
    l.vencimento = QDate(2024, 5, 10);
    l.mesRef = QStringLiteral("05/24");
    // Falls in the month before the due date, so swapping the two dates would show.
    l.data = QDate(2024, 4, 30);
    return l;
}
