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

// A receipt (alias RL of RECIBLOC or RP of RECIBPRO) with its contract and
// everything the receipt lists show of it: tenant CL_…, property owner
// CL_…_1, contract owner CL_…_2, correspondence city CI_…, the district's city
// CI_…_1; the caller's further columns and joins follow.
QString reciboComContrato(const char *alias, const char *tabela, const char *extraColunas, const char *extraJuncao);

// The tenant and owner receipts offered for reversal: the look-up module's
// lists and the main module's chains read the same rows. Owner receipts
// carry the receipt's owner for the declaration (CODIGOPROPRIETARIODIMOB,
// NOMEPROPRIETARIODIMOB) and the owner's and tenant's documents
// (DOC_TIPOPROP, DOC_CPFPROP, DOC_CNPJPROP, DOC_TIPOLOC, DOC_CPFLOC, DOC_CNPJLOC).
QString SqlReciblocEstorno();
QString SqlRecibproEstorno();

// A property (IM) with its owner (CL), district (BA) and its city (CI),
// capturing broker (CO), agency (AC), condominium (CD) and its administrator
// (AD), development (EM) and sub-type (ST).
QString JuncoesImovel();

// The property registry's list, without a WHERE: one row per property with
// the columns of JuncoesImovel and the code of its last sale (VE_CODIGO),
// then `maisColunas` (", …"). Report templates read the same columns under
// "Imovel", whether the registry placed its list or not.
QString SqlListaImoveis(const QString &maisColunas = {});

// The rental registry's list, without a WHERE: a contract with the columns
// of JuncoesContrato, its property's participants, its groups, guarantors and
// banks (DISTINCT: those repeat a contract). Report templates read the same
// columns under "Locacoes".
QString SqlListaContratos();
