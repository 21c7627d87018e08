#pragma once

#include "platform/core/Currency.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One property as the situation report counts it.
struct LinhaSituacao
{
    QString status;  // IM_STATUS
    bool ofertaLocacao = false;
    bool ofertaVenda = false;
    Currency area;
};

// The occupancy totals: rented and available for rent (counted only when
// offered for rent), offered for sale (available and offered for sale),
// sold and not offered. Areas are summed exactly; an available property can
// count for rent and for sale.
struct TotaisSituacao
{
    int locados = 0;
    Currency m2Locados;
    int disponiveis = 0;
    Currency m2Disponiveis;
    int emOferta = 0;
    Currency m2EmOferta;
    int vendidos = 0;
    int naoOferta = 0;

    void Somar(const LinhaSituacao &linha);
    // Available area × 100 ÷ (available + rented area), rounded once to two
    // decimals and followed by "%"; "0,00%" when both areas are zero.
    QString PercentualVagos() const;
};

// "DISPONÍVEL", "LOCADO", "RESERVADO", "NÃO OFERTA", "VENDIDO"; empty for
// any other status.
QString PalavraSituacao(const QString &status);

// The usable area of each property of `codigos` by its type (apartment's
// total, house's built, store's and room's private, warehouse's shed,
// land's area; none for the other types), read by one statement for each
// characteristics table with its types bound; a property without area is
// left out.
QHash<int, Currency> LerAreasImoveis(const QSqlDatabase &db, const QList<int> &codigos);
