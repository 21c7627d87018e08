#pragma once

#include "common/reports/URelPai.h"
#include "platform/report/FonteDados.h"

#include <functional>

class QWidget;
namespace ds {
class DataSet;
}

// "Ficha de Visitas do Cliente Interessado": the prospect's data, one band
// per active visit with its keys and dates, and the blocks the visitor signs
// when the keys leave and come back.
class TFrm_RelVisitasAtivas : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelVisitasAtivas(QObject *owner, TDM &dm, const ds::DataSet &interessado, ds::DataSet &visitas);
    ~TFrm_RelVisitasAtivas() override;

    // How the sheet is shown: a modal preview; tests keep it instead.
    static std::function<void(TFrm_RelVisitasAtivas &, QWidget *)> &Emissao();
};

// The sheet of the visits (already narrowed to the active ones) of the prospect.
void ImprimirVisitasAtivas(QWidget *dono, TDM &dm, const ds::DataSet &interessado, ds::DataSet &visitas);
