#pragma once

#include "common/data/ModuloDados.h"

// The second data module (shutdown schedule, messages and the lists the shell polls).
// Created once at start-up, in its place in the creation order.
class TDM_2 : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDM_2(TDM &dm, QObject *parent = nullptr)
        : ModuloDados(dm, parent)
    {
        setObjectName(QStringLiteral("DM_2"));
    }
};
