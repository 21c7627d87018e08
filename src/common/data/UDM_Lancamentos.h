#pragma once

#include "common/data/Cadeia.h"

// Tenant, owner, programmed and grouped entries. Rules in UDM_Lancamentos.cpp
// on the shared rules of RegrasLancamentos.h.
struct CadeiasLancamentos
{
    explicit CadeiasLancamentos(QObject *dono);

    Cadeia cds_LancLoc;
    Cadeia cds_lancpro;
    Cadeia cds_LancPrg;
    Cadeia Cds_LancMult;
};
