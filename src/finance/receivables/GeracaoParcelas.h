#pragma once

#include "finance/receivables/LadoConta.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>
#include <optional>

// The instalments of a stored account, made from its payment method.

// The count `sql` gives with the account bound to :CONTA.
int ContarDaConta(const QSqlDatabase &db, const QString &sql, int conta);

// What the instalments of an account must add up to: the total less the down
// payment when there is one.
Currency SomaEsperadaParcelas(Currency total, Currency entrada);

// How the stored instalments stand against that sum.
struct SaldoParcelas
{
    enum Estado { Certo, Falta, Sobra };
    Estado estado = Certo;
    Currency diferenca;  // always positive

    // "Falta: 12,34" / "Sobra: 12,34"; empty when right.
    QString texto() const;
};
SaldoParcelas CompararSaldoParcelas(Currency total, Currency entrada, Currency soma);

// The sum of the account's stored instalments; none when it has none.
std::optional<Currency> SomaParcelas(const QSqlDatabase &db, const LadoConta &lado, int conta);

// Asks whether to go on when regenerating or deleting would lose settled
// instalments or, for a payable, the entries passed on to it; true when
// nothing is lost or the user said "Sim".
bool ConfirmarPerdaDados(const QSqlDatabase &db, const LadoConta &lado, int conta);

// Gives the entries passed on to a payable back to the agency, inside the
// caller's transaction.
void DesvincularLancamentos(const QSqlDatabase &db, int conta);

// Generates the account's instalments, replacing the ones it has. Every check
// and question comes first; then deletion, unlinking, the new instalments and
// the down-payment repair are one transaction. `dataBase` is asked for the
// base date when the method says so (it gets the proposed date and returns
// the one to use). False when refused or abandoned, after saying why;
// a database refusal throws ErroBanco with nothing changed.
bool GerarParcelas(const QSqlDatabase &db, const LadoConta &lado, int conta,
                   const std::function<QDate(const QDate &)> &dataBase);
