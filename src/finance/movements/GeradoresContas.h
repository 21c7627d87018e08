#pragma once

#include "finance/movements/CentralMovimentos.h"

// The payables' and receivables' generators of the movements centre: each
// instalment open and due in the period, and each settled in it.
void GerarContasPagar(const ContextoCentral &ctx, QList<Movimento> &lista,
                      const std::function<bool(int, int, const QString &)> &progresso);
void GerarContasReceber(const ContextoCentral &ctx, QList<Movimento> &lista,
                        const std::function<bool(int, int, const QString &)> &progresso);
