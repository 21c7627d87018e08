#pragma once

#include "common/Cadeia.h"
#include "common/ModuloDados.h"

// The report data module (the datasets of the fixed reports), read-only
// chains on the main data module's connection. Created once at start-up,
// in its place in the creation order. The report filters put their
// conditions into the chains' queries.
class TDMReport : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDMReport(TDM &dm, QObject *parent = nullptr);

    // The cities list, by name.
    Cadeia cds_cidades;
    // The phone book, by name.
    Cadeia cds_agendatelefonica;
    // Cash-book lines with their cost centre's description.
    Cadeia cds_caixa;
    // Current-account lines with their collection account's agency, by date
    // and sequence.
    Cadeia cds_contacorrente;
    // Instalments with their account, its client or supplier, property,
    // payment method and cost centre.
    Cadeia cds_contasreceber;
    Cadeia cds_contaspagar;
};
