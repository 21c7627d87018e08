#pragma once

#include "common/reports/UFiltroListaPai.h"
#include "common/reports/URelPai.h"

class QComboBox;

// "Reservas - Relatórios": the reservations listed by user, property,
// status, kind of person, interest and one date, and their report.
class TFrm_FiltroReservas : public TFrm_FiltroListaPai
{
    Q_OBJECT

public:
    TFrm_FiltroReservas(QWidget *owner, TDM &dm);

    QComboBox *CBUsuario;
    QComboBox *CBStatus;
    QComboBox *CBTipoCliente;
    QComboBox *CBTipoInteresse;
    QComboBox *CBData;
    QComboBox *CBCondicao;
    QLineEdit *EdtData;

protected:
    std::unique_ptr<TFrm_RelPai> CriarRelatorio() override;

private:
    void EdtDataExit();
};

// "Relatório de Reservas de Imóveis".
class TFrm_RelReservasImoveis : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelReservasImoveis(QObject *owner, TDM &dm);
};
