#pragma once

#include "finance/movements/CentralMovimentos.h"

// The rentals' generators of the movements centre, month by month over the
// receipt run's own rules: what the tenants still owe (rent, entries,
// instalments) and what the owners are still to be paid.
void GerarPendenciasLocacao(const ContextoCentral &ctx, QList<Movimento> &lista,
                            const std::function<bool(int, int, const QString &)> &progresso);
void GerarValoresPagarLocacao(const ContextoCentral &ctx, QList<Movimento> &lista,
                              const std::function<bool(int, int, const QString &)> &progresso);

