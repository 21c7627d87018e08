#pragma once

#include "common/ModuloDados.h"

// The look-up data module (offer lists and the searches of the registry screens).
// Created once at start-up, in its place in the creation order.
class TDMSearch : public ModuloDados
{
    Q_OBJECT

public:
    explicit TDMSearch(TDM &dm, QObject *parent = nullptr)
        : ModuloDados(dm, parent)
    {
        setObjectName(QStringLiteral("DMSearch"));
    }
};
