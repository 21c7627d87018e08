/*
 * Fills a test database with the rows the collection tests bill from. PrepararLocacoesCobranca
 * changes the settings, then inserts cities, a district, tenants, properties and rentals under
 * fixed codes, so it is meant to run once per database. InserirTituloGravado adds an already
 * stored title whose item points at one of those rentals. The title and its item are tied together
 * only by the pair of account and number, which both inserts receive from the same arguments.
 */
#pragma once

#include "DataModuloTeste.h"
#include "platform/data/SqlQuery.h"

#include <QDate>

// Rentals 1 to 3 of tenants 21 to 23 (valid CPFs, residential address in
// LONDRINA), on properties 1 to 3 at "RUA n", district CENTRO of CURITIBA/PR;
// the property's address is the payer's; payment day 10, charged after the
// month; the main account 001-1234-5678, titles grouped, net value "S".
inline void PrepararLocacoesCobranca(DataModuloTeste &m)
{
    // This is an update, so it takes effect only on a CONFIGURACOES row that is already there;
    // with none it changes nothing and raises no error.
    m.executar("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '001', CF_COBRANCACODIGOAGENCIA = '1234', "
               "CF_COBRANCABANCONUMEROCONTA = '5678', CF_COBRANCAFORMA = 'Agrupado', CF_COBRANCALANCARVALORLIQUIDO = 'S'");
    m.executar("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CURITIBA', 'PR')");
    m.executar("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'LONDRINA', 'PR')");
    m.executar("insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)");
    // Indexed by i - 1 in the loop below, so a fourth tenant needs a fourth entry here as well as
    // a higher loop limit.
    const char *cpfs[] = {"52998224725", "11144477735", "12345678909"};
    for (int i = 1; i <= 3; ++i) {
        // Chained arg calls each fill the lowest marker left, at every place it occurs. For i = 1
        // this gives client 21, 'INQUILINO 1' at 'AV RESIDENCIAL 1'.
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF, CL_ENDERECORES, CL_CEPRES, "
                                  "CL_CIDADERES, CL_BAIRRORES, CL_FONECOM, CL_CELULAR) values (%1, 'INQUILINO %2', 'F', '%3', "
                                  "'AV RESIDENCIAL %2', '86000000', 2, 'JARDIM', '4333', '4399')")
                       .arg(20 + i)
                       .arg(i)
                       .arg(QString::fromLatin1(cpfs[i - 1])));
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_CEP, IM_BAIRRO) values (%1, 'RUA %1', '80000000', 1)").arg(i));
        // %1 serves as both the rental and the property code: i = 2 gives rental 2 on property 2
        // with tenant 22.
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, "
                                  "LO_DATAFIMCONTR, LO_DIABASE, LO_DIAPGTOLOC, LO_CONTAPADRAO, LO_ENVIOCORR) "
                                  "values (%1, %1, %2, 'N', '2024-01-10', '2026-12-10', 10, 10, 'P', 'I')")
                       .arg(i)
                       .arg(20 + i));
    }
}

// A stored title of `conta`/`numero` in `situacao` with one rent item.
inline void InserirTituloGravado(DataModuloTeste &m, int conta, const char *numero, const char *situacao, int locacao, const char *mes,
                                 const QDate &vencimento)
{
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO) values (:C, :N, :S)"));
    q.setParam(QStringLiteral("C"), conta);
    q.setParam(QStringLiteral("N"), QString::fromLatin1(numero));
    q.setParam(QStringLiteral("S"), QString::fromLatin1(situacao));
    q.execSql();
    SqlQuery i(m.db());
    // The item number counts the rows of the whole table, not those of this title: with two items
    // stored under any titles, the next one gets 3.
    i.setSql(QStringLiteral("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_LOCACAO, RI_MESREF, RI_VENCIMENTO) "
                            "values (:C, :N, (select count(*) + 1 from REMESSAITEM), 'A', :L, :M, :V)"));
    i.setParam(QStringLiteral("C"), conta);
    i.setParam(QStringLiteral("N"), QString::fromLatin1(numero));
    i.setParam(QStringLiteral("L"), locacao);
    i.setParam(QStringLiteral("M"), QString::fromLatin1(mes));
    i.setParam(QStringLiteral("V"), vencimento);
    i.execSql();
}
