#pragma once

#include "common/Cadeia.h"
#include "common/ModuloDados.h"

// The report data module (the datasets of the fixed reports), read-only
// chains on the main data module's connection. Created once at start-up,
// in its place in the creation order.
class TDMReport : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDMReport(TDM &dm, QObject *parent = nullptr);

    // The cities list, by name.
    Cadeia cds_cidades;
};
