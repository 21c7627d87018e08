#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// How an owner's payout is split among accounts (CLIFORMAPAG and
// CLIFORMAPAGCONTA): the programme in force on a date and each account's
// amount, in Currency. The owners' deposit list and the payout simulation
// use it.
struct ContaRateio
{
    int sequencial = 0;
    // A percentage in a "P" programme, an amount in a "V" one, where 0 (or
    // nothing) marks the account that receives the balance.
    Currency valor;
};

struct ProgramacaoRateio
{
    int codigo = 0;
    QString fixo;  // "P" permanent, "T" temporary
    QDate inicio;  // CF_DATAINI / CF_DATAFIM of a temporary programme
    QDate fim;
    QString tipo;  // "P" percentages, "V" amounts
    QList<ContaRateio> contas;
};

// The owner's programmes with their accounts, in the list's order (permanent
// first, then by code) and by account number.
QList<ProgramacaoRateio> LerProgramacoesRateio(const QSqlDatabase &db, int cliente);
// Every client's programmes, by client code, in two statements: for lists
// that split many owners at once.
QHash<int, QList<ProgramacaoRateio>> LerProgramacoesRateioDeTodos(const QSqlDatabase &db);

// The programme in force on a date: the temporary one whose interval covers
// it, else the permanent one; nullptr when there is none.
const ProgramacaoRateio *ProgramacaoVigente(const QList<ProgramacaoRateio> &programacoes, const QDate &data);

struct ParteRateio
{
    int sequencial = 0;
    Currency valor;
    bool calculado = true;  // false: the value could not be given (see the result's situation)
};

struct ResultadoRateio
{
    enum Situacao {
        Ok,
        PercentualIncorreto,  // "P": the shares do not make exactly 100
        SemContaSaldo,        // "V": no account takes the balance
        ContasSaldoDemais,    // "V": more than one account with 0
        SaldoNegativo,        // "V": the amounts exceed the payout
    } situacao = Ok;
    QList<ParteRateio> partes;  // one per account, in the programme's order
};

// Whether the programme can split a payout: "P" shares must make exactly
// 100 (none fails); "V" needs exactly one account with 0.
ResultadoRateio::Situacao ConferirProgramacao(const ProgramacaoRateio &programacao);

// Each account's amount in cents. "P": payout × share / 100; when the shares
// make exactly 100 the last account takes what the rounding left, so the
// parts add up to the payout. "V": each account with an amount gets it and
// the one with 0 gets the payout less their sum; a negative balance is never
// given: that account is left without a value and the situation says why.
ResultadoRateio Ratear(const ProgramacaoRateio &programacao, Currency pagamento);
