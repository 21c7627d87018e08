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

    // Set by the ledger screen before a ledger row is posted: the first three
    // characters of the chosen cash-book agency or collection account, empty
    // for none.
    QString CodigoDestinoLancamento;

    // The ledger row's money line, written before the row and committed with it.
    std::unique_ptr<Transacao> TransacaoLinhaVenda;
};
