#pragma once

#include "common/reports/UFiltro_Pai.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class TDM;

// "VENDAS - Movimentação": which of the sale's ledger rows the movement
// report prints, and in what order. It works on the main data module's
// ledger rows and leaves them as the registry lists them when it closes.
class TFrm_FiltroVendaMovimentacao : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroVendaMovimentacao(QWidget *owner, TDM &dm, int venda);

    void BtnImprimirClick() override;

    QButtonGroup *RgPagador;
    QButtonGroup *RgLancamentos;
    QButtonGroup *RgMovimentacoes;
    QButtonGroup *RgTipo;
    QComboBox *CbCorretor;
    QCheckBox *CbIntervalo;
    QLineEdit *EdtInicial;
    QLineEdit *EdtFinal;
    QButtonGroup *RgOrdemCrescente;

protected:
    void done(int resultado) override;

private:
    TDM &m_dm;
    int m_venda;
};
