#pragma once

#include "platform/core/Currency.h"

#include <QString>

class TDM;

// The administration fee percentage of a rental contract (10 means 10 %),
// kept to four decimals: 0 when not to be calculated. A property that does
// not take its owner's fees has its own rental commission; otherwise the
// owner's, or the agency's setting CF_TAXAADM when the owner takes the
// settings' fees. Any failure reading them gives 0.
Currency TaxaAdministracaoLocacao(TDM &dm, const QString &Locacao, bool Calcular);
// The same rule over the values read: the property's IM_TAXASPROPRIETARIO
// and IM_COMISSAOLOCACAO, its owner's CL_TAXASCONFIGURACOES and
// CL_COMISSAOLOCACAO.
Currency TaxaAdministracaoDosValores(TDM &dm, const QString &taxasProprietario, const Currency &comissaoImovel,
                                     const QString &taxasConfiguracoes, const Currency &comissaoDono);
