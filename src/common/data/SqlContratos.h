#pragma once

#include <QString>

// Joins shared by the report and look-up chains that show a contract or a
// sale with its property and people. Each text begins with a blank, so it
// follows a FROM directly.

// The property (IM) on `imovel`, the tenant or buyer (CL) on `cliente` and
// the owner (CL2) on `dono`: their columns come back as CL_… and CL_…_1.
QString ImovelComNomes(const char *imovel, const char *cliente, const char *dono = "IM.IM_PROPIETARIO");

// A contract (LO) with its property (on `imovel`), tenant (CL), owner (CL2,
// on `dono`), index (ID), correspondence city (CI), condominium (CD) and its
// administrator (AD), agency (AC), group (GO) and the owner recorded on the
// contract (CL3).
QString JuncoesContrato(const char *imovel = "LO.LO_IMOVEL", const char *dono = "IM.IM_PROPIETARIO");
