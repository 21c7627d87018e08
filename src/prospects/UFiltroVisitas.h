#pragma once

#include "common/reports/UFiltroListaPai.h"
#include "common/reports/URelPai.h"

class QCheckBox;
class QComboBox;

// "Visitas - Relatórios": the visits listed by guarantee, user, property,
// kind of visitor, status, interest, keys taken and a period, and their
// report.
class TFrm_FiltroVisitas : public TFrm_FiltroListaPai
{
    Q_OBJECT

public:
    TFrm_FiltroVisitas(QWidget *owner, TDM &dm);

    QComboBox *CBGarantia;
    QComboBox *CBUsuario;
    QComboBox *CBTipoCliente;
    QComboBox *CBStatus;
    QComboBox *CBTipoInteresse;
    QCheckBox *CKChaves;
    QComboBox *CBData;
    QLineEdit *EdtDe;
    QLineEdit *EdtAte;

protected:
    std::unique_ptr<TFrm_RelPai> CriarRelatorio() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Leaving a date box: a text that is no date is refused, else the list
    // is built again.
    void DataExit();
    // A period asked for with an empty date is dropped, saying so.
    bool PeriodoCompleto();

    bool m_conferindoData = false;
};

// "Relatório de Visitas de Imóveis".
class TFrm_RelVisitaImoveis : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelVisitaImoveis(QObject *owner, TDM &dm);
};
