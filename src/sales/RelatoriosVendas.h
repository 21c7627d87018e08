#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The sales report filter's choices as data, and the condition they make
// on the report query (VENDAS VE with the property IM and agency AC), every
// value bound.

enum class SituacaoVendas { Todas, Ativas, Excluidas };

// "TODOS"/"TODAS", "SEM CORRETOR"/"SEM AGÊNCIA", or one by its item's code.
struct EscolhaCodigo
{
    enum class Tipo { Todos, Nenhum, Um };
    Tipo tipo = Tipo::Todos;
    int codigo = 0;
};

struct FiltroRelVendas
{
    SituacaoVendas situacao = SituacaoVendas::Todas;
    EscolhaCodigo corretor;
    EscolhaCodigo agencia;
    bool periodo = false;
    QDate de;
    QDate ate;
    // "Código Venda": either bound may be empty.
    std::optional<int> codigoIni;
    std::optional<int> codigoFim;
};

struct CondicaoSql
{
    QString texto;  // " WHERE …"
    QVariantMap parametros;
};

// The pieces in the filter's order: code range, situation, broker, dates,
// agency. "&Todas" keeps every sale whose flag is set (archived ones too).
CondicaoSql CondicaoRelVendas(const FiltroRelVendas &f);

// The complete report's order: sale month (year, then month, so 1999 comes
// before 2013), property agency, date.
inline const QString OrdemRelVendasCompleto =
    QStringLiteral(" ORDER BY EXTRACT(YEAR FROM VE.VE_DATA), EXTRACT(MONTH FROM VE.VE_DATA), IM.IM_AGENCIA, VE.VE_DATA");

// The order items and their fields per "Tipo" (0 values, 1 payment forms,
// 2 seller and agent).
QStringList ItensOrdemVendas(int tipo);
QString CampoOrdemVendas(int tipo, int item);
