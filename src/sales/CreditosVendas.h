#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <map>
#include <vector>

// The credits-received report's figures without a window: for the sales
// the registry lists, the ledger credits (and debits) of one movement type
// ("C" commissions, "O" other) and kind ("M" realised, "P" forecast), which
// sales print, and twelve monthly sums over the printed sales. Each figure
// comes from one grouped read; the printed sales are picked in code, never
// pasted into the SQL.

struct ConfiguracaoCreditos
{
    bool detalhado = true;
    QString tipo = QStringLiteral("C");       // VL_TIPO
    QString lancamento = QStringLiteral("M");  // VL_LANCAMENTOTIPO

    bool previsao() const { return lancamento == QStringLiteral("P"); }
};

struct LinhaCredito
{
    QDate data;  // VL_DATA, or VL_PREVISAO for a forecast
    QString pagador;
    QString lancado;
    QString historico;
    QString forma;
    Currency valor;
};

struct VendaCredito
{
    int venda = 0;
    QString comprador;
    QString endereco;
    Currency comissao;  // VE_COMISSAO
    Currency creditos;
    Currency debitos;
    int quantidade = 0;  // credit rows
    std::vector<LinhaCredito> linhas;  // detailed form only
    // What the sale line's first amount shows: the sale's commission for
    // realised commissions, else the debits.
    Currency primeiroValor(const ConfiguracaoCreditos &c) const;
};

struct MesCreditos
{
    QDate inicio;
    Currency creditos;
    Currency debitos;
};

struct RelatorioCreditos
{
    std::vector<VendaCredito> vendas;  // the printed ones, in the list's order
    std::vector<MesCreditos> meses;    // twelve, from the current month
    Currency totalCreditos;
    Currency totalDebitos;
};

// The twelve months from the current one: backwards for realised, forwards
// for forecast.
std::vector<QDate> MesesCreditos(const QDate &hoje, bool previsao);

// The report over `vendas` (the registry's list, in its order). A forecast
// prints only the sales with a credit above 0.
RelatorioCreditos CalcularCreditos(const QSqlDatabase &db, const std::vector<int> &vendas, const ConfiguracaoCreditos &c, const QDate &hoje);
