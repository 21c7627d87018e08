#pragma once

#include "common/data/Cadeia.h"

// The agency's properties with their service orders, video links and
// groups. Rules in UDM_Imoveis.cpp.
struct CadeiasImoveis
{
    explicit CadeiasImoveis(QObject *dono);

    Cadeia cds_imoveis;
    Cadeia cds_imoveisordemdeservico;
    Cadeia cds_imoveisvideos;
    Cadeia cds_imoveis_grupos;
};
