#pragma once

#include "common/reports/LinhasPorChave.h"
#include "common/reports/URelPai.h"
#include "platform/report/FonteDados.h"

#include <memory>
#include <vector>

class TDMReport;

// "Relação de Interessados" in three layouts over the report module's
// prospect list: analytic (each prospect's block with its brokers,
// attendances and selected properties), synthetic (the block alone) and
// summary (one line each).
class TFrm_RelInteressadosRelacao : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_RelInteressadosRelacao(QObject *owner, TDMReport &dmReport)
        : TFrm_RelInteressadosRelacao(owner, dmReport, false)
    {
    }

protected:
    // The analytic block also shows the scheduled attendance.
    TFrm_RelInteressadosRelacao(QObject *owner, TDMReport &dmReport, bool agendamento);
    // The prospect's block on the detail band, from its top; gives its height.
    qreal BlocoInteressado(bool agendamento);
    rel::Banda *RLDetail;
    TDMReport &m_dmReport;
};

class TFrm_RelInteressadosRelacao2 : public TFrm_RelInteressadosRelacao
{
    Q_OBJECT

public:
    TFrm_RelInteressadosRelacao2(QObject *owner, TDMReport &dmReport);
    ~TFrm_RelInteressadosRelacao2() override;

    // The sub-lists show the rows of the prospect being printed.
    void DsDataChange();

private:
    std::vector<std::unique_ptr<rel::FonteMemoria>> m_titulos;
    // Brokers, attendances and selected properties of every listed
    // prospect, read once when the report starts.
    std::vector<std::unique_ptr<LinhasPorChave>> m_sublistas;
};

class TFrm_RelInteressadosRelacao3 : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelInteressadosRelacao3(QObject *owner, TDMReport &dmReport);
};
