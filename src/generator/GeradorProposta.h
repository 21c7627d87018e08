#pragma once

#include "documents/PreenchimentoDocumento.h"

#include <QVariant>

namespace ds {
class DataSet;
}

// The proposal's document (kind "P"): one proposal of the report module's
// cds_ImovelPropostas filled into the current copy of the template: the
// proposal and its counter-proposal, the broker, the property's owner (no
// co-owners), the prospect, the property with its fees, the closing and the
// owner's and prospect's signatures.
void PreencherProposta(const ContextoDocumento &ctx, const ds::DataSet &proposta);

// A validity in days: «30 (trinta)»; zero or less as stored («0»), null as
// the empty text.
QString TextoValidadeDias(const QVariant &dias);

// Registers the proposal generator ("P").
void RegistrarGeradorProposta();
