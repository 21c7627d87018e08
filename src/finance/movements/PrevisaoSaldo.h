#pragma once

#include "finance/movements/Movimento.h"

#include <QList>
#include <QSqlDatabase>

// The balances a forecast period opens with and the running balance of
// each of its days, over the records and balances a filter leaves visible.

struct SaldoInicial
{
    QString descricao;  // 50 characters at most
    Currency valor;
    // -1 the cash book, a bank account's code, 1 every bank line when no
    // bank account is registered.
    int contaBancaria = -1;
};

// The cash book's balance, then each bank account's (or one of every bank
// line when there is none), before `de`, by the books' one balance rule.
QList<SaldoInicial> LerSaldosIniciais(const QSqlDatabase &db, const QDate &de);

// What the movements screen's options leave visible.
struct FiltroMovimentos
{
    enum class Saldo { Todos, Caixa, ContaBancaria };
    enum class Valores { Todos, ReceberPagar, RecebidoPago };

    QString informacoesSobre;  // empty: every kind
    Saldo saldo = Saldo::Todos;
    std::optional<int> conta;  // with ContaBancaria; none: every bank account
    QDate dia;                 // invalid: every day
    Valores valores = Valores::Todos;

    // A record with no forecast account (a settled receipt's line) shows
    // under "Todos" only, and an amount left empty under no value filter.
    bool aceita(const Movimento &m) const;
    bool aceita(const SaldoInicial &s) const;
};

struct DiaPrevisao
{
    QDate data;
    Currency valor;  // the running balance at the end of the day
    std::optional<Currency> receber;  // the day's open amounts to receive, none when 0
    std::optional<Currency> pagar;    // … to pay (negative)
};

// Every day of [de, ate]: the running balance from `saldoInicial`, settled
// records counted on their settlement day, open ones on their due day
// (both are the record's VENCTO_PGTO).
QList<DiaPrevisao> PrevisaoDiaria(const QDate &de, const QDate &ate, const QList<const Movimento *> &visiveis, Currency saldoInicial);
