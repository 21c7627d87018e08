#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "sales/RelatoriosVendas.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class TDM;
class TDMReport;

// "VENDAS - Relatório": sales by situation, broker, property agency, date
// and code, printed with values, payment forms, or by seller and agent
// (simplified or complete).
class TFrm_FiltroVendas : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroVendas(QWidget *owner, TDM &dm, TDMReport &relatorios);

    void BtnImprimirClick() override;
    // What the controls ask for; false (after the message) when a date is no date.
    bool LerFiltro(FiltroRelVendas &filtro);

    QGroupBox *GbCodigo;
    QCheckBox *CBIntervaloData;
    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QButtonGroup *RGOrdemValores;
    QButtonGroup *RgSituacao;
    QComboBox *CBcorretor;
    QButtonGroup *RGTipo;
    QGroupBox *GbForma;
    QButtonGroup *RadioGroup1;
    QComboBox *CbAgencia;
    QGroupBox *GbOpcoes;
    QCheckBox *CbPularPag;

protected:
    void done(int resultado) override;

private:
    void RGOrdemClick();
    void RadioGroup1Click();

    TDM &m_dm;
    TDMReport &m_relatorios;
    QString m_sqlOriginal;
    QString m_sqlBase;
};
