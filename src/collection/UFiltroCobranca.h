#pragma once

#include "common/reports/UFiltro_Pai.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class TDMReport;

// "COBRANÇA - Relatório": the collection titles of a period by issue, due
// or payment date, of a state and account, in one of four reports. The
// statement is built afresh from its base at every print, values bound; a
// date that is no date is refused with a message and prints nothing.
class TFrm_FiltroCobranca : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroCobranca(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;

    QButtonGroup *RGOrdemCobranca;
    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QButtonGroup *RGSituacao;
    QButtonGroup *RGTipo;
    QButtonGroup *RGTipo2;
    QComboBox *CBConta;

private:
    TDMReport &m_dmReport;
};

class RegistroJanelas;
void RegistrarRelatorioCobranca(RegistroJanelas &registro);
