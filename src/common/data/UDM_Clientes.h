#pragma once

#include "common/data/Cadeia.h"

// The agency's clients (owners, tenants, guarantors, prospects, buyers) with
// their representatives, groups, payout methods and the accounts each method
// splits into. Rules in UDM_Clientes.cpp.
struct CadeiasClientes
{
    explicit CadeiasClientes(QObject *dono);

    Cadeia cds_clientes;
    Cadeia cds_cliresp;
    Cadeia cds_clientesgrupos;
    Cadeia cds_cliformapag;
    Cadeia cds_cliformapagconta;
    // The archived clients (CL_EXCLUIDO = 'S') with their cities', broker's and bank's names.
    Cadeia cds_arqclientes;
    // The brokers' accesses to client records with the client's name; the
    // log screen sets the query and opens it. Read only.
    Cadeia cds_clientesacessos;
};

// The words the payout chains show for their codes: "Permanente" or
// "Temporária"; "Corrente", "Poupança" or "Carteira"; "Bancário" or "Carteira".
QString PalavraProgramacao(const QString &fixo);
QString PalavraTipoConta(const QString &tipoConta);
QString PalavraTipoPagamento(const QString &tipoPagamento);
