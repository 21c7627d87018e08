#pragma once

#include "documents/PreenchimentoDocumento.h"

namespace ds {
class DataSet;
}

// The registries' own documents: a client ("C") from the report module's
// cds_clientes, a property ("I") from its cds_imoveisrel, each filled into
// the current copy of the template.
void PreencherCliente(const ContextoDocumento &ctx, const ds::DataSet &cliente);
void PreencherImovelDocumento(const ContextoDocumento &ctx, const ds::DataSet &imovel);

// "@comissaovendacliente@" … "@taxa13cliente@": the client's own fee values,
// or the agency's when the client takes them ("S"); a number alone, «6,00»,
// a null one «0,00».
void PreencherTaxasCliente(const ContextoDocumento &ctx, const ds::DataSet &cliente);
// "@finalidadeimovel@": "residencial", "comercial", "lazer"; any other code
// the empty text.
QString FinalidadeImovel(const QString &codigo);

// Registers the generators of the registries' documents: clients,
// properties, sales, proposals and visits ("C", "I", "V", "P", "S").
void RegistrarGeradoresCadastro();
