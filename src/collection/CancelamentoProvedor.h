#pragma once

#include "collection/AcoesTitulos.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class ProvedorCobranca;

// The provider client of a collection account (0 the main settings). The
// program's one is the Pixapay client on the account's credentials; tests
// put a stand-in in its place.
using FabricaProvedorConta = std::function<std::unique_ptr<ProvedorCobranca>(int conta)>;
FabricaProvedorConta &FabricaProvedorTitulos();

// Titles created at the provider carry this remittance name.
inline const QString RemessaProvedor = QStringLiteral("Pixapay");

struct CancelamentoTitulo
{
    bool chamado = false;   // the provider was asked
    bool recusado = false;  // refused or unanswered: nothing may change for the title
    QString mensagem;       // the refusal's text for the user
};

// Cancels a provider title's charge (its our-number is the charge id) by
// the account's product: "Pixapay Pix Cobranca" a Pix charge, "Pixapay
// Boleto" a boleto; an account of neither asks nothing. Any other title asks
// nothing either. Runs outside any transaction: the provider is slow.
CancelamentoTitulo CancelarTituloNoProvedor(const QSqlDatabase &db, const ChaveTitulo &titulo, const QString &remessaNome);
