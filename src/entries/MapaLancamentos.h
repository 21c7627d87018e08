#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The monthly entries map without widgets: for one reference month and one
// side, the pending entries ("Lançado") and the month's instalments of
// scheduled entries not yet in a receipt ("Programado"), with what each line
// is to pay or receive and, on the owners' side, the fee.

struct FiltroMapaLancamentos
{
    QString mesRef;          // "MM/YY"
    bool proprietarios = false;
    std::optional<int> grupo;
    bool semRepasse = false; // leave out entries passed on
};

struct LinhaMapaLancamentos
{
    int item = 0;
    int locacao = 0;
    QString tipo;
    int grupo = 0;
    QString descricao;
    Currency valor;
    QDate vencimento;
    QString mesRef;
    QString cliente;
    QString programado; // "Lançado" or "Programado"
    QString debCred;
    Currency taxaAdm;   // owner entries: the fee percentage, two decimals kept
};

// The lines in the order they were collected.
QList<LinhaMapaLancamentos> ColetarMapaLancamentos(const QSqlDatabase &db, const FiltroMapaLancamentos &filtro);

// What a line prints: its absolute value in the "A Pagar" or the "A Receber"
// column (a tenant's debit and an owner's credit are to receive), and on the
// owners' side the fee and the value after it.
struct ValoresLinhaMapa
{
    bool aPagar = false;
    Currency valor;
    bool comTaxa = false;
    Currency taxa;       // |F|
    Currency valorFinal; // |VALOR − F|
    Currency finalComSinal; // VALOR − F
};
ValoresLinhaMapa ValoresDaLinhaMapa(const LinhaMapaLancamentos &linha, bool proprietarios);

struct TotaisMapaLancamentos
{
    Currency aPagar;
    Currency aReceber;
    Currency taxa;
    Currency valorFinal;
};
TotaisMapaLancamentos TotalizarMapa(const QList<LinhaMapaLancamentos> &linhas, bool proprietarios);
