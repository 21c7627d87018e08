#pragma once

#include "common/forms/LancamentoFinanceiro.h"

#include <QSqlDatabase>

// One line of the posting dialog into its book, through the ledger, in one
// transaction of its own: posted only once committed. The request's type
// gives the line's direction by its first letter; a cash line carries the
// cost centre and no agency, a bank line its account (0 is refused, asking
// for one: the caller has already put the default account there).
ResultadoLancamento GravarLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido);

// The stored line of the request's book and date with day sequence
// `sequencia` changed by hand to the request's values, through the ledger
// (Razao::Alterar), in one transaction of its own; its origin stays.
ResultadoLancamento AlterarLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido, int sequencia);

// Why the request cannot be posted as it stands (the dialog's own checks and
// the ledger's), without writing; empty when it can.
QString RecusaDoLancamento(const QSqlDatabase &db, const PedidoLancamento &pedido);

// The request's line, posted inside the caller's open transaction (the
// operation it belongs to): throws Razao::LancamentoRecusado or ErroBanco.
// Gives the day sequence it took.
int LancarNaTransacao(const QSqlDatabase &db, const PedidoLancamento &pedido);
