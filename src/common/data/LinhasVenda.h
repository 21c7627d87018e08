#pragma once

#include "common/data/Cadeia.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// Where a sale-ledger row's money line goes, chosen with its save: the cash
// book ("C") under an agency (none: empty), a bank account ("B"; none or 0:
// the default account), or nowhere (anything else). The code is the chosen
// item's own, never read back from its text.
struct DestinoLinhaVenda
{
    QString livro;
    std::optional<int> codigo;

    bool lanca() const { return livro == QStringLiteral("C") || livro == QStringLiteral("B"); }
};

// One sale-ledger line (origin "0", under a number of its own).
struct PedidoLinhaVenda
{
    DestinoLinhaVenda destino;
    QDate data;
    QString documento;
    QString tipo;  // "E" in, "S" out
    Currency valor;
    QString historico;
};

// The line of a ledger row: "E" for a received row, "S" for a paid one; the
// history names the broker, or the agency when there is none.
PedidoLinhaVenda LinhaDoLancamentoVenda(const QSqlDatabase &db, int venda, const QVariant &corretor, const QString &debCred,
                                        const QDate &data, Currency valor, const DestinoLinhaVenda &destino);
// Posts it through the ledger in the caller's transaction; gives its code.
int LancarLinhaVenda(const QSqlDatabase &db, const PedidoLinhaVenda &linha);
// Removes the line of that code from the book of `destino` ("C" or "B"); an
// empty code names none.
void ExcluirLinhaVenda(const QSqlDatabase &db, const QString &destino, const QVariant &codigo);

// Posts the sale-ledger row being edited in `vl` (the chain's own line
// rules) with the agency or bank account chosen for it; the choice holds for
// this post only.
void PostarComDestino(Cadeia &vl, std::optional<int> codigo);

// ---- the sale's main broker (rules of the sale chain, UDM_Vendas.cpp) ----

// The sale's main broker (VE_CORRETOR), however he came (look-up, typed code,
// the typed property's capturing broker): his rate (CO_COMISSAO) and agency
// (CO_CODAGENCIA) read from CORRETOR and his share set (below). None when the
// code names no broker.
std::optional<QVariant> CorretorPrincipalDaVenda(ds::DataSet &venda, const QSqlDatabase &db);
// The sale's property (VE_IMOVEL), however it came (typed, look-up): its
// owner and listing agent shown, and, while the sale is edited, its price as
// the sale's value and its listing agent (or none) as the main broker.
void ImovelDaVenda(ds::DataSet &venda, const QSqlDatabase &db);
// VE_COMISSAOCORRETOR = VE_COMISSAO × CO_COMISSAO / 100, to the cent; without
// a main broker his rate and share are emptied.
void AtualizarComissaoCorretorPrincipal(ds::DataSet &venda);
