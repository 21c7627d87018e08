#pragma once

#include "contracts/reajustes/CalculoReajuste.h"
#include "platform/core/Currency.h"
#include "platform/core/DecimalExato.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <optional>

// The adjustment records (REAJUSTE) and the contract columns that go with
// them: an index run's apply, the reversal both windows share and the manual
// adjustment. Each writes in one transaction or not at all.

// An index with its type and every month's value, read once per run.
struct IndiceReajuste
{
    QString tipo;           // of its first value row, empty without values
    ValoresIndice valores;
};
QHash<int, IndiceReajuste> LerIndicesReajuste(const QSqlDatabase &db);

// One computed adjustment waiting to be applied.
struct ReajustePendente
{
    int locacao = 0;
    QDate dataReajuste;
    Currency valorAnterior;
    DecimalExato percentual;   // exact; the record keeps it rounded to cents
    Currency valorReajustado;
    std::optional<int> indice;
    QString obs;
};

// Writes one record per row and the contract's new rent, date, bonus and fee,
// all in one transaction; keys are read inside it and counted up. A key
// another workstation took meanwhile retries the whole apply (three attempts).
// Returns the record keys in the rows' order; throws with nothing written.
QList<int> AplicarReajustes(const QSqlDatabase &db, const QList<ReajustePendente> &linhas, const QDate &hoje);

// Whether an adjustment is still the contract's latest: same date and the
// rent within 0.03 of what it wrote.
bool ReajusteEhOUltimo(const QDate &ultimoReajuste, Currency valorAtual, const QDate &dataReajuste, Currency valorReajustado);

// What a reversed first adjustment leaves as the contract's last adjustment.
enum class DataSemAnterior {
    InicioContrato,  // the history's rule
    Vazia,           // the review window's rule
};
// Restores the rent and date before record `codigo`, with the bonus and fee
// recomputed from the restored rent, and deletes the record, in one
// transaction. False, with nothing changed, when the record is not the
// contract's latest adjustment (or is gone).
bool EstornarReajuste(const QSqlDatabase &db, int codigo, DataSemAnterior semAnterior);

// A manual adjustment's record and the contract update, together. Returns the record's key.
struct ReajusteManual
{
    int locacao = 0;
    QDate data;
    Currency novoValor;
    QString motivo;
};
int GravarReajusteManual(const QSqlDatabase &db, const ReajusteManual &reajuste, const QDate &hoje);

// The manual adjustment's checks in order; the first refusal's message, or
// nothing when the adjustment may be written.
struct ContratoManual
{
    Currency valor;
    QDate inicio;
    QDate ultimoReajuste;
};
enum class CampoManual { NovoValor, Motivo, Data };
struct RecusaManual
{
    CampoManual campo;
    QString mensagem;
};
std::optional<RecusaManual> VerificarReajusteManual(const ContratoManual &contrato, Currency novoValor, const QString &motivo,
                                                    const QDate &data);
// (novo / atual − 1) × 100, exact; zero for a rent of zero.
DecimalExato PercentualManual(Currency atual, Currency novo);
