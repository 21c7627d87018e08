#pragma once

#include "finance/movements/CentralMovimentos.h"

// The properties' own pending owner entries and schedules of the movements
// centre, month by month: what the owner run would pay or charge each owner
// of a property outside any rental, negated, on its due date.
void GerarLancamentosImoveis(const ContextoCentral &ctx, QList<Movimento> &lista,
                             const std::function<bool(int, int, const QString &)> &progresso);
