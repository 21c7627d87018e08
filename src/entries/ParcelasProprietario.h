#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The rows an owner entry multiplies into when it is saved: its monthly
// instalments and one entry per co-owner share. Rows are maps of LANCPRO
// column → value; LP_VALOR holds a Currency. Nothing here writes: the caller stores the rows in the save's
// transaction (InserirLancPro).
namespace ParcelasProprietario {

struct Coproprietario
{
    int cliente = 0;
    Currency percentual;
};

// Where the shares of an entry come from, which also decides the columns the
// share rows carry.
enum class Origem {
    LocacaoEncerrada,  // the shares recorded with the ended rental, by name
    LocacaoEmVigor,    // the shares of the running rental's property
    Imovel,            // a property entry: the property's shares
};

struct Cotas
{
    Origem origem = Origem::Imovel;
    QList<Coproprietario> lista;
};

// The co-owners of a rental entry (by whether the rental has ended) or of a
// property entry, as stored for the main owner's co-owners.
Cotas CotasDaLocacao(const QSqlDatabase &db, int locacao);
Cotas CotasDoImovel(const QSqlDatabase &db, int imovel);

// An amount split among the co-owners, in their order, each share rounded to
// the cent, and then the main owner, last, who takes the remainder.
QList<Currency> Partes(Currency valor, const QList<Coproprietario> &coproprietarios);

struct Pedido
{
    int quantidade = 1;       // N
    bool controle = false;    // " - Parcela K/K+N-1" on every row
    int inicial = 1;          // K
};

// The saved row's link and payable mark, kept for the rows built after it.
struct Mantidos
{
    QString vinculo;        // LP_REPASSARPARA as saved
    bool marcaContaPagar = false;
    QVariant fornecedor;    // LP_FORNECEDOR as saved
};
Mantidos MantidosDe(const QVariantMap &salvo);

struct Resultado
{
    QVariantMap atual;          // the saved row as it is to be stored
    QList<QVariantMap> novas;   // the rows written after it, in order
};

// The saved row numbered when the control is asked, and its instalments 2 … N.
Resultado Parcelas(const QVariantMap &atual, const Pedido &pedido, const Mantidos &mantidos);

// The main owner's part on the saved row, one row per share after it, every
// row followed by its N instalments. No shares: the saved row as it is.
Resultado Divisao(const QVariantMap &atual, const Cotas &cotas, const Pedido &pedido, const Mantidos &mantidos);

// A new owner entry's defaults (those of the owner-entry chain) and derived
// columns, as it is stored.
void PrepararLancPro(QVariantMap &linha);

// Stores one new owner entry in the caller's transaction: its derived columns
// and key by the entry rules, the value absolute and rounded to cents. The key.
int InserirLancPro(const QSqlDatabase &db, QVariantMap linha);

} // namespace ParcelasProprietario
