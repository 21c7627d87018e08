#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The rules every writer of entries follows (the entry chains, and the
// services that write entries with SQL): new keys and the columns derived
// from what was typed. A row is a map of column → value.

// New keys. Owner and programmed entries count the codes already copied into
// receipt items, so a code settled once is never handed out again.
int ChaveLancLoc(const QSqlDatabase &db);
int ChaveLancPro(const QSqlDatabase &db);
int ChaveLancPrg(const QSqlDatabase &db);

// Runs `gravar` in one transaction on `db` (a savepoint when the caller has
// one open) that waits for a row another workstation holds no longer than
// the workstation's limit (EsperaTrava). A key another workstation took in
// between (-803), or a counter it advanced while this save waited (-913),
// rolls it all back and runs it again, three attempts in all; any other
// refusal, the third collision (a row another workstation still holds among
// them: ErroBanco::esperaEsgotada) and a collision inside a caller's
// transaction reach the caller with nothing of `gravar` written.
void GravarComChaves(const QSqlDatabase &db, const std::function<void()> &gravar);

// A new pass-on link, shared by a tenant entry and the owner entries built
// from it: the settings' counter advanced in the caller's transaction. Never
// 0 and never handed out twice; a rolled-back save takes its number back
// with everything that used it.
int NovoCodigoRepasse(const QSqlDatabase &db);

// An empty pass-on code and 0 both mean the entry is passed on to no one.
bool TemCodigoRepasse(const QVariant &codigo);

// Columns a new entry derives from its link ("Vinculado com"), its payable
// and its pass-on code. Called for new entries only.
void DerivarNovoLancLoc(QVariantMap &lancamento);
void DerivarNovoLancPro(QVariantMap &lancamento);
void DerivarNovoLancPrg(QVariantMap &lancamento);

// A scheduled entry (LANCPRG) as far as its instalments go.
struct LancamentoProgramado
{
    QString mesAnoIni;         // LLP_MESANOINI, "MM/YY" of the first instalment
    int quantParc = 1;         // LLP_QUANTPARC
    QDate vencimento;          // LLP_VENCIMENTO, due date of the first instalment
    Currency valor;            // LLP_VALOR, the same for each instalment
    QString descricao;         // LLP_DESCRICAO
    bool controleParcelas = false; // LLP_CONTRPARC "S"

    // From a row's LLP_ columns.
    static LancamentoProgramado DoRegistro(const QVariantMap &colunas);
};

struct ParcelaDeProgramado
{
    int numero = 0;            // k, 1 … N
    int total = 0;             // N
    QDate vencimento;          // first due date + k − 1 months, on the month's last day when shorter
    Currency valor;
    QString descricao;         // with " - Parcela k/N" when instalments are numbered
};

// The instalment a schedule yields in the reference month `mesRef`; none
// when the month is outside its run (or either month is not one).
std::optional<ParcelaDeProgramado> ParcelaProgramada(const LancamentoProgramado &programado, const QString &mesRef);
