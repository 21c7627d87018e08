#pragma once

#include "common/reports/URelPai.h"
#include "finance/forecast/PrevisaoMes.h"

#include <QList>

namespace rel {
class FonteMemoria;
}

// What the filter window asks of one report.
struct PedidoPrevisao
{
    QString mes;
    QString ordem;               // "Odenado por …"
    QString filtro;              // the active filter's description; empty for none
    bool totalizador = false;    // "Totalizador por Proprietário"
    OpcoesPrevisao opcoes;
};

// The printed rent forecast of a month (landscape): a line per listed
// rental with its tenant and owner sides, the owners' footers with the
// totaliser, the totals line and, without a filter, the month's summary of
// the entries of every rental. The lines are computed before it prints.
class TFrm_RelPrevisaoFinanceiraAlugueis : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelPrevisaoFinanceiraAlugueis(QObject *owner, TDM &dm, const PedidoPrevisao &pedido, PrevisaoMes previsao);
    ~TFrm_RelPrevisaoFinanceiraAlugueis() override;

    const PrevisaoMes &previsao() const { return m_previsao; }

    rel::Rotulo *LblMes;
    rel::Rotulo *LblFiltro;
    rel::Banda *RLBand5;  // the owner's footer

private:
    void montarCabecalho();
    void montarDetalhe();
    void montarRodapeProprietario();
    void montarResumo();

    PedidoPrevisao m_pedido;
    PrevisaoMes m_previsao;
    std::unique_ptr<rel::FonteMemoria> m_linhas;
    int m_grupoAtual = 0;
};
