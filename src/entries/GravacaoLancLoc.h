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

// The reference month typed for an entry of rental `locacao` and the due
// date it gives: the pay day (the rental's, else the settings', else 5) in
// that month when the rental charges rent in advance, else in the next one.
// A month whose last day falls before the rental's start becomes the
// start's month (`substituido`). A pay day the month does not have gives no
// due date.
struct MesDoLancamento
{
    QString mesRef;
    bool substituido = false;
    QDate vencimento;
};
// Whose pay day: the tenant's (above); the owner's (LO_DIAPGTOPROP, else
// CF_DIAPGTOPROP, else 10; also for a property entry, with no rental); a
// schedule's first instalment (the tenant's day, always the next month;
// the settings' day for a property schedule, with no rental).
enum class Pagamento { Locatario, Proprietario, Programado };
MesDoLancamento VencimentoDoMes(const QSqlDatabase &db, int locacao, const QString &digitado, Pagamento pagamento = Pagamento::Locatario);

} // namespace GravacaoLancLoc
