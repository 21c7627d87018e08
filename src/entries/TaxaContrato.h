#pragma once

#include "entries/ParcelasProprietario.h"

#include <QVariant>

// The contract fee charged to the owners of a new rental: its proposal from
// the fee settings, and the owner debits it is written as.
namespace TaxaContrato {

struct Proposta
{
    Currency percentual;
    Currency valor;   // the rent × percentage / 100
};

// The rental's own owner fee, else (fees from the property) the property's,
// the owner's or the agency's `taxaConfiguracao`; 0 when none applies.
Proposta Propor(const QSqlDatabase &db, int locacao, Currency taxaConfiguracao);

struct Pedido
{
    int locacao = 0;
    Currency valor;            // the fee as shown, to split and divide
    int parcelas = 1;
    QString mesRef;            // "MM/YY" of the first instalment
    QString descricao;
    QVariant grupo;
    bool todos = false;        // shared with the property's co-owners
};

// The rows of the fee: each co-owner's share rounded to the cent (with
// "&Todos") and the main owner's remainder, each in its instalments, the
// instalments unrounded until stored.
QList<QVariantMap> Linhas(const Pedido &pedido, const QList<ParcelasProprietario::Coproprietario> &cotas);

// Writes every row of the fee in one transaction (the co-owners of the
// rental's property read in it); a key taken meanwhile by another
// workstation starts the write again, three attempts. A refusal writes
// nothing and throws.
void Gravar(const QSqlDatabase &db, const Pedido &pedido);

} // namespace TaxaContrato
