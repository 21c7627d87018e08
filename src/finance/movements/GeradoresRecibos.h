#pragma once

#include "finance/movements/CentralMovimentos.h"

// The settled receipts' generators of the movements centre: the items of
// tenant receipts and of owner receipts (of rentals, of properties without
// a rental) paid within the period.
void GerarRecibosRecebidos(const ContextoCentral &ctx, QList<Movimento> &lista,
                           const std::function<bool(int, int, const QString &)> &progresso);
void GerarRecibosPagosLocacao(const ContextoCentral &ctx, QList<Movimento> &lista,
                              const std::function<bool(int, int, const QString &)> &progresso);
void GerarRecibosPagosImovel(const ContextoCentral &ctx, QList<Movimento> &lista,
                             const std::function<bool(int, int, const QString &)> &progresso);
