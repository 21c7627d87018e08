#pragma once

#include "contracts/relatorios/ControlesRelatorio.h"

#include "common/reports/UFiltro_Pai.h"

class TDMReport;

// The contracts whose term ends in a period, for renewal: the contract
// frame narrowed by the generic or special filter or the marked contracts,
// then by the period, which each print adds to the text in force and takes
// away again.
class TFrm_FiltroRenovacao : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    // The contract query holds the contract frame while the filter lives.
    TFrm_FiltroRenovacao(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;
    void BtnMarcadosClick();

    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QPushButton *BtnMarcados;

private:
    void imprimir(const QDate &inicio, const QDate &fim);

    TDMReport &m_dmReport;
    QuadroTrocado m_quadro;
};
