#pragma once

#include "common/reports/URelPai.h"
#include "platform/core/Currency.h"
#include "platform/report/Elementos.h"

// The movements of one sale's ledger as the caller's rows hold them, in
// their order: realised movements, forecasts (ModoPrevisao "S") or one
// broker's (ModoRelatorio "C", red and black swapped and the balance
// negated), with running totals.
class TFrm_RelVendasMovimentacao : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelVendasMovimentacao(QObject *owner, TDM &dm, ds::DataSet &lancamentos, int venda);

    QString ModoRelatorio;
    QString ModoPrevisao = QStringLiteral("N");
    Currency SaldoMovimento;
    Currency TotalRecebido;
    Currency TotalPago;

    // The order text under the title.
    void SetOrdem(const QString &ordem);
    // The three summary captions (the broker mode's are the caller's).
    void SetLegendasTotais(const QString &recebido, const QString &pago, const QString &saldo);

    rel::Rotulo *LblImovel;
    rel::Rotulo *LblVenda;
    rel::Rotulo *LblCorretor;
    rel::Rotulo *LblTituloData;
    rel::Rotulo *LblLegendaRecebido;
    rel::Rotulo *LblLegendaPago;
    rel::Rotulo *LblLegendaSaldo;
    rel::Rotulo *LblTotalRecebido;
    rel::Rotulo *LblTotalPago;
    rel::Rotulo *LblSaldo;

private:
    ds::DataSet &m_lancamentos;
    rel::TextoCampo *m_data;
};
