#pragma once

#include "entries/RepasseProprietarios.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariantMap>

// The save of a new tenant entry: the entry, the instalments of its run,
// their owner entries and pass-on links, all in one transaction; a refusal
// anywhere leaves none of them.
namespace GravacaoLancLoc {

struct Novo
{
    QVariantMap colunas;         // the LL_ columns typed (value, due date, month, destination, …)
    int parcelas = 1;            // instalments of the run (below 1: 1)
    bool numerar = false;        // " - Parcela kk/NN" in the descriptions
    int parcelaInicial = 1;
    bool repassar = false;       // "Repassar ao Proprietário"
    RepasseProprietarios::Opcoes opcoes;
    int imovel = 0;              // the rental's property, for the co-owners
};

struct Gravado
{
    QList<int> codigos;          // the tenant entries, in run order
    QList<int> proprietarios;    // the owner entries written with them
    QList<int> contaPagar;       // the tenant entries marked for a supplier payable (-1)
};

Gravado Gravar(const QSqlDatabase &db, const Novo &novo);

} // namespace GravacaoLancLoc
