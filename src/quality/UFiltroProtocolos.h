#pragma once

#include "common/reports/UFiltro_Pai.h"

class QButtonGroup;
class QComboBox;
class TDM;
class TDMReport;

// "PROTOCOLOS - Relatório": the protocol list by situation, group, user,
// code range and period (the last 365 days to start with).
class TFrm_FiltroProtocolos : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroProtocolos(QWidget *owner, TDM &dm, TDMReport &relatorios);

    void BtnImprimirClick() override;

    QButtonGroup *RGSituacao;
    QComboBox *CbGrupo, *CbUsuario;
    QLineEdit *EdtCodigoIni, *EdtCodigoFim, *EdtDataIni, *EdtDataFim;

private:
    TDM &m_dm;
    TDMReport &m_relatorios;
};
