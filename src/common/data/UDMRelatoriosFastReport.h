#pragma once

#include "common/data/ModuloDados.h"

// The report-template data module (the user report templates and their datasets).
// Created once at start-up, in its place in the creation order.
class TDMRelatoriosFastReport : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDMRelatoriosFastReport(TDM &dm, QObject *parent = nullptr)
        : ModuloDados(dm, parent)
    {
        setObjectName(QStringLiteral("DMRelatoriosFastReport"));
    }
};
