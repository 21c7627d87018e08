#pragma once

#include "common/forms/PesquisaRapida.h"
#include "ledger/Livro.h"
#include "ledger/Saldos.h"

#include <QSqlDatabase>
#include <QString>

// The quick search of the book screens, all values bound: a whole number is
// an origin code (the book line's own CX_CODIGO/CC_CODIGO); other text, in
// the cash book, the lines of every cost centre whose description holds it
// or whose history does, in the bank book the history alone. The agency and
// the account narrow the result as the balances narrow (CondicaoDoFiltro).
struct PedidoPesquisaLivro
{
    QString texto;
    Razao::FiltroSaldos::Agencia agencia = Razao::FiltroSaldos::Agencia::Todas;
    int codigoAgencia = 0;
    QString rotuloAgencia;  // the selector's entry
    std::optional<int> conta;
    QString rotuloConta;    // the account list's entry
};

PesquisaRapida MontarPesquisaLivro(const QSqlDatabase &db, Razao::Livro livro, const PedidoPesquisaLivro &pedido);
