#pragma once

#include "finance/receivables/LadoConta.h"
#include "finance/receivables/SituacaoParcelas.h"

#include <QDate>

#include <optional>

// What the receivables and payables reports are asked for. The orders,
// situations, account states and slip choices are numbered as their radio
// groups list them.
struct PedidoRelatorioContas
{
    enum Ordem { Conta, Pessoa, Vencimento, Quitacao };
    enum Situacao { EmAberto, Quitadas, Todas };
    enum Agencia { TodasAgencias, SemAgencia, UmaAgencia };
    enum Contas { TodasContas, Abertas, Interrompidas, Finalizadas };
    enum Boletos { ComBoleto, SemBoleto, TodosBoletos };

    int ordem = Vencimento;
    int situacao = Todas;
    Agencia agencia = TodasAgencias;
    int codigoAgencia = 0;
    int contas = TodasContas;    // receivables
    int boletos = TodosBoletos;  // receivables
    QDate inicio;
    QDate fim;
};

// The conditions the report appends to its select, in the order each side
// has always written them, the dates and the agency bound.
CondicaoSituacao MontarCondicaoRelatorioContas(const LadoConta &lado, const PedidoRelatorioContas &pedido);
