#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <QString>

class TDM;

// What an owner would receive from the active rentals of the properties it
// owns or shares, after each rental's administration fee. Changes nothing.
struct LinhaSimulacao
{
    int locacao = 0;
    QString endereco;
    Currency valorLocacao;
    Currency valor;  // the owner's amount, kept to four decimals
};

struct Simulacao
{
    QList<LinhaSimulacao> linhas;  // by rental
    Currency total;                // the amounts added unrounded
};

namespace SimulacaoPagamento {

// The rentals' statement: active, not archived rentals of properties whose
// main owner is the client (share 0) and of properties it shares (its share).
QString SqlLocacoes();

// The rental's fee percentage: its own LO_TAXAADM unless it takes the
// property's fees (LO_TAXASIMOVEL "S"), then the property's, the owner's or
// the agency's (TaxaAdministracaoLocacao).
Currency PercentualTaxaAdministracao(TDM &dm, int locacao);

Simulacao Simular(TDM &dm, int cliente);

// "R$ " and the total with two decimals ("###,###,##0.00").
QString TextoTotal(Currency total);

} // namespace SimulacaoPagamento
