#pragma once

#include "common/data/Cadeia.h"

// NFS-e invoices with their items; the receipts offered
// for reversal, the items of a receipt's second copy and the properties
// offered for publication. Rules in UDM_NFSe.cpp.
struct CadeiasNFSe
{
    explicit CadeiasNFSe(QObject *dono);

    Cadeia cds_NFSE;
    Cadeia cds_NFSE_ITEM;
    Cadeia cds_reciblocEstorno;
    Cadeia cds_recibproestorno;
    Cadeia cds_SegundaviaRecibosItens;
    Cadeia cds_SegViaDRprop;
    Cadeia Cds_PubSiteTodos;
};

// The publication word of a property from its website state and flag.
QString SituacaoPublicacao(const QString &siteSituacao, const QString &siteNormal);
