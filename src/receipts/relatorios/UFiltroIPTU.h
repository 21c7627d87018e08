#pragma once

#include "common/reports/UFiltro_Pai.h"

#include <functional>
#include <memory>

class Cadeia;
class RegistroJanelas;
class TDMReport;
class TFrm_RelIPTU;
namespace ds {
class DataSource;
class DbGrid;
}

// The IPTU report's filter: all cities or the one chosen in the list, all
// properties or the rented ones, over the report module's selection of the
// properties with a municipal registration.
class TFrm_FiltroIPTU : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroIPTU(QWidget *owner, TDMReport &dmReport);
    ~TFrm_FiltroIPTU() override;

    void BtnImprimirClick() override;

    QButtonGroup *RGCidades;    // "&Todas", "&Selecionada"
    QButtonGroup *RGImoveis;    // "&Todos", "&Locados"
    ds::DbGrid *GridCidades;

    // Where the report goes once built; unset: preview or print.
    std::function<void(TFrm_RelIPTU &relatorio, bool visualizar)> Saida;

private:
    TDMReport &m_dmReport;
    std::unique_ptr<Cadeia> m_cidades;
    ds::DataSource *m_fonteCidades;
};

void RegistrarRelatorioIPTU(RegistroJanelas &registro, std::function<TDMReport *()> dmReport);
