#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "entries/MapaLancamentos.h"

#include <memory>

class QCheckBox;
class TDM;

namespace ds {
class MemDataSet;
}

// The monthly entries map's filter: reference month, side, entry group,
// fee columns, only entries not passed on, order; "&Visualizar" previews
// and "&Imprimir" prints the map.
class TFrm_FiltroLancamentos : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroLancamentos(TDM &dm, QWidget *parent = nullptr);
    ~TFrm_FiltroLancamentos() override;

    void EdtMesExit();
    void EdtCodGrupoExit();
    void BtnGrupoClick();
    void RGTipoClick();
    void BtnVisualizar2Click();
    void BtnImprimir2Click();

    QLineEdit *EdtMes;
    QList<QRadioButton *> RGTipo;
    QLineEdit *EdtCodGrupo;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QCheckBox *CbTaxaAdm;
    QCheckBox *CbSemRepasse;
    QPushButton *BtnVisualizar2;
    QPushButton *BtnImprimir2;

private:
    bool proprietarios() const;

    TDM &m_dm;
    // The base form's order list: the report keeps its lines in memory.
    std::unique_ptr<ds::MemDataSet> m_ordem;
};
