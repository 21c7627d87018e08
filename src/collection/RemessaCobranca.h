#pragma once

#include "collection/ProcessamentoTitulos.h"
#include "platform/core/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QWidget;

// The remittance file of the collection screen, over stored titles still
// without a file: the bank titles that are neither written off nor settled.
// Provider titles carry the provider's name and never wait for a file.

// One account with such titles, as the account choice lists it.
struct ContaRemessaPendente
{
    int conta = 0;
    int quantidade = 0;
    Currency total;
    QString texto;  // "000 - 341 - Itau - 56789 Quantidade de boletos: [ 2 ] Valor Total: R$ 1.000,00"
};
// Accounts in account order; none when nothing waits.
QList<ContaRemessaPendente> ContasComRemessaPendente(const QSqlDatabase &db);

// Writes the account's file in one transaction: the pending titles read,
// each built for the remittance (its barcode and line stored), marked with
// the file's name only when it is still pending, the file row recorded,
// `COBRANCANUMARQ` taken and `COBRANCANUMREG` raised past the highest
// our-number written (never lowered). Asks first when the account already
// made a file today. A failure names bank and layout and leaves everything
// as it was; success says so and opens the file's folder.
std::optional<ArquivoRemessaConta> GerarRemessaCobranca(const QSqlDatabase &db, int conta, InterlocutorGeracao &fala, QWidget *dono);
