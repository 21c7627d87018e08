#pragma once

#include "common/data/Cadeia.h"
#include "platform/data/Conexao.h"

#include <memory>

// Sales, their ledger and their participants. Rules in UDM_Vendas.cpp.
struct CadeiasVendas
{
    explicit CadeiasVendas(QObject *dono);

    Cadeia cds_vendas;
    Cadeia cds_vendalancamentos;
    Cadeia cds_vendaparticipantes;

    // The ledger row's money line, written before the row and committed with it.
    std::unique_ptr<Transacao> TransacaoLinhaVenda;
};
