#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class QSqlDatabase;
namespace ds {
class DataSet;
}

// An agency's NFS-e defaults for one kind of service ("L" rental, "V" sale,
// "O" other), from its NFSECONFIGURACAO row. Nothing is borrowed from
// another agency: without a row, or for another kind, every value is empty
// (a rate of 0), and the caller keeps what the invoice has.
struct PadroesAgenciaNFSe
{
    Currency aliquotaISS;
    QString cnae;
    QString itemListaServico;
    // Kept as the agency typed it ("0401" stays "0401"): a municipality may
    // write its codes with leading zeros or points.
    QString codigoTributacao;
};

// The agency whose settings serve an invoice of `agenciaNota`: 0 when the
// installation issues under a single issuer (CF_NFSEEMITENTEUNICO "U"), an
// empty agency also 0.
int AgenciaEmitenteNFSe(const QSqlDatabase &db, const QVariant &agenciaNota);

// The defaults of `agencia` (already the issuing one) for `tipo`. Never throws:
// a failed read gives empty defaults.
PadroesAgenciaNFSe LerPadroesAgenciaNFSe(const QSqlDatabase &db, int agencia, const QString &tipo);

// The issuing agency's defaults into an NFSE record in edit: ISS rate, CNAE,
// service item and municipal tax code (only the code with `soCodigo`). What
// the agency leaves empty stays as the record has it; a code typed by hand
// ("Preencher manualmente") is never replaced.
void AplicarPadroesAgenciaNFSe(const QSqlDatabase &db, ds::DataSet &registro, bool soCodigo = false);

// What a registered client gives an NFS-e's taker: (NFSE column, value),
// empty values left out. A company (CNPJ) takes no CPF, and gets the district
// "centro" and the number "000" when its address has none; municipality and
// state come from the IBGE code of the client's city. The one copy the typed
// client code and the registry's look-up share.
QList<std::pair<const char *, QString>> DadosTomadorCliente(const QSqlDatabase &db, const QVariant &cliente);
