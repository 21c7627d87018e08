#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The pending entries that follow a rental when it is archived (rental to
// property) or a new rental of a property (property to rental), without
// widgets: what is listed, and what applying the user's choices writes.

struct LinhaTransferencia
{
    QString locPro;       // "L" tenant side, "P" owner side; empty property to rental
    int codigo = 0;       // the entry's code in its table
    QString proPrg;       // "LOC" LANCLOC, "PRO" LANCPRO, "PRG" LANCPRG
    QString descricao;
    QString mesRef;       // a schedule's first month
    int principal = 0;    // the person shown when the row is not a co-owner's
    int participante = 0; // the co-owner named by an owner entry, 0 when none
    QString nome;
    QString debCred;
    Currency valor;
    QDate vencimento;
};

// Lists are kept in this order: co-owner, then due date.
void OrdenarTransferencias(QList<LinhaTransferencia> &linhas);

// Tenant entries, tenant-side schedules, owner entries, owner-side schedules
// of a rental.
QList<LinhaTransferencia> CarregarLocacaoParaImovel(const QSqlDatabase &db, int locacao);
// Owner entries and schedules of a property.
QList<LinhaTransferencia> CarregarImovelParaLocacao(const QSqlDatabase &db, int imovel);

// Deletes the rows of `excluir` and moves those of `transferir` to the
// property: a schedule becomes the property's owner schedule, an owner entry
// the property's, a tenant entry a new owner entry of the property (the
// owner-entry key rule, direction, group, supplier and payable kept). One
// transaction: a refusal leaves every entry as it was and reaches the caller.
void AplicarLocacaoParaImovel(const QSqlDatabase &db, const QList<LinhaTransferencia> &excluir,
                              const QList<LinhaTransferencia> &transferir, int imovel);

// Deletes the rows of `excluir` and moves those of `transferir` to the
// rental, on `db` in the caller's transaction when one is open (the new
// rental's insert).
void EfetivarImovelParaLocacao(const QSqlDatabase &db, const QList<LinhaTransferencia> &excluir,
                               const QList<LinhaTransferencia> &transferir, int locacao);
