#pragma once

#include "platform/core/Currency.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Money in a document: "1.234,56 (um mil, duzentos e trinta e quatro reais e
// cinqüenta e seis centavos)". Null and zero both read "0,00 (zero)".
QString TextoDinheiro(std::optional<Currency> valor);

// The percentage text of a property's fee ("LOCACAO", "VENDA", "CONTRATO" or
// "13"), taken from the property, from its owner or from the agency's settings
// by who sets the property's rates: 10 gives "10,00% (dez por cento)", 8,5
// "8,50% (oito vírgula cinqüenta por cento)". A null rate reads as zero; a
// property that does not exist gives "0,00 (zero)"; any other fee kind the
// empty text. Database errors pass on to the caller.
QString TextoTaxaComissao(const QSqlDatabase &db, const QString &tipoTaxa, int codigoImovel);
