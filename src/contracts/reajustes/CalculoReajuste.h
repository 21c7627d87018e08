#pragma once

#include "platform/core/Currency.h"
#include "platform/core/DecimalExato.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The monthly variations of one index by reference month "MM/YY".
using ValoresIndice = QHash<QString, Currency>;

// One contract as the adjustment run sees it.
struct ContratoAReajustar
{
    QDate base;                       // last adjustment, else the contract start
    std::optional<int> periodo;       // months between two adjustments
    Currency valor;                   // current rent
    bool temIndice = false;
    QString tipoIndice;               // "M" currency; anything else a percentage
    const ValoresIndice *valores = nullptr;
};

struct CriteriosReajuste
{
    QDate limite;                     // "Reajustar até a data"
    QDate de;                         // optional "Reajustar de"
};

struct ResultadoReajuste
{
    QDate vencimento;                 // base + period
    QDate dataReajuste;               // the anniversary the new rent applies from
    QStringList meses;                // the index months walked, "MM/YY"
    QString obs;
    DecimalExato fator;
    DecimalExato percentual;          // exact; stored rounded to cents
    Currency valorReajustado;
};

// Whether the contract is due by the criteria and, when it is, its adjustment.
std::optional<ResultadoReajuste> CalcularReajuste(const ContratoAReajustar &contrato,
                                                   const CriteriosReajuste &criterios);

// The anniversary in the limit's year (or the year before, when its month is
// still ahead); a day the month lacks falls back to the month's last day.
QDate DataDoReajuste(QDate vencimento, QDate limite);
