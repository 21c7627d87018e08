#pragma once

#include "common/ModuloDados.h"

// The report data module (the datasets of the fixed reports).
// Created once at start-up, in its place in the creation order.
class TDMReport : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDMReport(TDM &dm, QObject *parent = nullptr)
        : ModuloDados(dm, parent)
    {
        setObjectName(QStringLiteral("DMReport"));
    }
};
