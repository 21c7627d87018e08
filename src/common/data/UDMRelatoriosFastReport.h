#pragma once

#include "common/data/ModuloDados.h"
#include "platform/data/MemDataSet.h"

// The report-template data module (the user report templates and their datasets).
// Created once at start-up, in its place in the creation order.
class TDMRelatoriosFastReport : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDMRelatoriosFastReport(TDM &dm, QObject *parent = nullptr);
    ~TDMRelatoriosFastReport() override;

    // The stand-alone documents ("Temporario - Campos"), in memory: the rows
    // the documents window and the receipts form's cheques hand to the
    // report templates as "Recibos".
    ds::MemDataSet Cds_RecibosTemp;
    // Empty and open.
    void EsvaziarRecibosTemp();
};

// The module while it lives (none in tests that do not make one).
extern TDMRelatoriosFastReport *DMRelatoriosFastReport;
