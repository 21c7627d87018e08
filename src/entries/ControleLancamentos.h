#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The entries control report without widgets: the month's tenant entries,
// owner entries and the month's instalments of scheduled entries (no
// receipt test), with signed debit, credit, net and fee, and the totals per
// link and side that close each group.

struct FiltroControleLancamentos
{
    enum Lado { Todos = 0, Locatario = 1, Proprietario = 2 };
    QString mesRef;
    Lado lado = Todos;
    std::optional<int> grupo;
    bool porImovel = false;     // "Imóvel": the code is a property's
    std::optional<int> codigo;  // one rental or property
    QString vinculo;            // "FORNECEDOR", "IMOBILIARIA", "LOCATARIO", "PROPRIETARIO"; empty: all
};

struct LinhaControle
{
    QString repassarPara;
    QString grupo;       // "-" when none
    QString descricao;
    QString cliente;
    QString mesRef;
    QDate vencimento;
    std::optional<Currency> debito;
    std::optional<Currency> credito;
    std::optional<Currency> total;
    std::optional<Currency> taxa;
    QString apenasTaxa;  // "N", or an owner entry's LP_TAXAADMSO
    QString lancamentoPara; // "L" or "P"
    QString locacaoImovel;  // "-" when none
};

QList<LinhaControle> ColetarControleLancamentos(const QSqlDatabase &db, const FiltroControleLancamentos &filtro);

// Totals of one side within a group.
struct TotaisVinculados
{
    Currency fornecedor;
    Currency imobiliaria;
    Currency proprietario;
    Currency locatario;
    Currency credito;
    Currency debito;
    Currency geral;
    Currency taxa;
};

// Adds a line to its side's totals (link totals and side totals).
void SomarVinculados(TotaisVinculados &totais, const LinhaControle &linha);
