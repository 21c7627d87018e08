#pragma once

#include "common/data/Cadeia.h"

// The base registries the rest of the system picks from: places, the
// agency's branches, the phone book, condominiums and their administrators,
// brokers, developments, suppliers and the groups of clients, properties and
// rentals, and the service list of the NFS-e. Rules in UDM_Cadastros.cpp.
struct CadeiasCadastros
{
    explicit CadeiasCadastros(QObject *dono);

    Cadeia cds_administradoras;
    Cadeia cds_Agencias;
    Cadeia cds_agendatelefonica;
    Cadeia cds_bairros;
    Cadeia cds_cidades;
    Cadeia cds_condominios;
    Cadeia cds_corretores;
    Cadeia cds_empreendimentos;
    Cadeia cds_estados;
    Cadeia cds_fornecedores;
    Cadeia cds_grupcli;
    Cadeia cds_grupimo;
    Cadeia cds_gruploc;
    Cadeia cds_NFSEServicos;
};
