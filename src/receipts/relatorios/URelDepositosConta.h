#pragma once

#include "common/reports/URelPai.h"
#include "platform/report/FonteDados.h"
#include "receipts/relatorios/RelacaoDeposito.h"

// "Relatório de Depósitos" per bank (an empty bank name is "Carteira":
// "Cheque Banco" and "Nominal" columns, no account). The synthetic list
// prints one line per deposit (consecutive lines of one bank, owner,
// agency, account and group); the analytic list prints every line and
// closes each deposit with its total.
class TFrm_RelDepositosConta : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelDepositosConta(QObject *owner, TDM &dm, const QList<LinhaDeposito> &linhas, bool quebraPagina,
                           bool analitica = false);
    ~TFrm_RelDepositosConta() override;

    int Depositos() const { return m_depositos; }
    Currency Total() const { return m_total; }

private:
    std::unique_ptr<rel::FonteMemoria> m_linhas;
    int m_depositos = 0;
    Currency m_total;
};

class TFrm_RelDepositosContaAnalitica : public TFrm_RelDepositosConta
{
    Q_OBJECT

public:
    TFrm_RelDepositosContaAnalitica(QObject *owner, TDM &dm, const QList<LinhaDeposito> &linhas, bool quebraPagina)
        : TFrm_RelDepositosConta(owner, dm, linhas, quebraPagina, true)
    {
    }
};

// The labels of the deposit lines, three across, one per line: bank,
// agency, account, owner, amount, rental, payee (the holder) and type.
class TFrm_RelDepositosContaEtiqueta : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelDepositosContaEtiqueta(QObject *owner, TDM &dm, const QList<LinhaDeposito> &linhas);
    ~TFrm_RelDepositosContaEtiqueta() override;

private:
    std::unique_ptr<rel::FonteMemoria> m_etiquetas;
};
