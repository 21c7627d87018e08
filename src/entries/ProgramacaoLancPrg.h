#pragma once

#include "common/data/Cadeia.h"

// The scheduled entries registry's rules on the row it saves.
namespace ProgramacaoLancPrg {

// Before a schedule is posted: "Lançamento Para o Proprietário"
// (LLP_QUALPROPRIETARIO) mirrored into the columns the receipt runs read
// ("P" main owner: no co-owner, not all; "D" all owners; "S" one co-owner);
// a property schedule on the owner's side, never passed on, and, when new,
// " (imóvel)" after its description (cut to the column).
void PrepararProgramado(ds::DataSet &d);

// The drop of a schedule's payable link, as a side write of its save: it
// goes with the save or not at all.
ComandoLateral SoltarContaPagar(const QVariant &codigo);

} // namespace ProgramacaoLancPrg
