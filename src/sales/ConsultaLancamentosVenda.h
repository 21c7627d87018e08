#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>

// The lists and totals of one sale's ledger (VENDALANCAMENTOS), for the
// ledger screen's "Consulta" page and the registry's movements tab. Every
// value is bound.

enum class TipoLancamentos { Todos, Comissoes, Outras };

struct FiltroLancamentos
{
    TipoLancamentos tipo = TipoLancamentos::Todos;
    bool previsoes = true;    // "Listar Previsões"
    bool realizados = true;   // "Listar Recebidos/Pagos"
    std::optional<int> corretor;  // "Corretor Selecionado": that broker's entries
    // The registry's tab lists a row without type under either type.
    bool semTipoEmAmbos = false;
};

// The conditions after "where VL.VL_VENDA = :PVL_VENDA", with their values
// (the sale's among them).
struct ConsultaSql
{
    QString sql;
    QVariantMap parametros;
};
inline const QString SqlLancamentosVenda = QStringLiteral(
    "select VL.*, CO.CO_CODIGO, CO.CO_NOME from VENDALANCAMENTOS VL left outer join  CORRETOR CO on CO.CO_CODIGO = VL.VL_CORRETOR");
ConsultaSql ConsultaLancamentos(int venda, const FiltroLancamentos &f);

// The ledger screen's figures.
struct TotaisLancamentos
{
    Currency outrasRecebido, outrasPago;
    Currency previstoOutrasReceber, previstoOutrasPagar;
    Currency previstoComissoesReceber, previstoComissoesPagar;
    Currency comissoesRecebido, comissoesPago;
    Currency saldo, totalComissao;
    bool temPrevisoes = false;  // the forecast panels are shown
};
// With a broker: that broker's entries and participant value; without, the
// agency's own entries and every participant.
TotaisLancamentos CalcularTotais(const QSqlDatabase &db, int venda, std::optional<int> corretor);

// The registry tab's five figures.
struct TotaisMovimentacoes
{
    Currency recebido, pago, saldo, previstoReceber, previstoPagar;
};
TotaisMovimentacoes CalcularTotaisMovimentacoes(const QSqlDatabase &db, int venda, const FiltroLancamentos &f);

// The movement report's filter ("VENDAS - Movimentação"): each choice as
// its index among the screen's items, the first being "no condition".
struct FiltroMovimentacao
{
    int pagador = 0;          // Todos, Comprador, Vendedor
    bool previsoes = false;   // "Lançamentos de": Recebimentos/Pagamentos or Previsões
    int movimentacoes = 0;    // Todos, Comissões, Outras Movimentações
    int tipo = 0;             // Todos, Pago, Recebido
    int corretor = -1;        // -1 TODOS, 0 SEM CORRETOR, else that broker
    std::optional<std::pair<QDate, QDate>> periodo;
};
ConsultaSql ConsultaMovimentacao(int venda, const FiltroMovimentacao &f);
// The broker's own entries of the sale (the ledger screen's broker report).
ConsultaSql ConsultaMovimentacaoCorretor(int venda, int corretor);
