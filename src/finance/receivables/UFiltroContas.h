#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "common/reports/URelPai.h"
#include "finance/receivables/CondicoesRelatorioContas.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class TDMReport;
namespace rel {
class Agregado;
}

// The receivables ("CONTAS A RECEBER - Relatório") and payables ("CONTAS A
// PAGAR - Relatório") reports' filter: the instalments due, or settled,
// within two dates, by situation, agency and, for receivables, the
// account's state and slips; one line per instalment and their total.
class TFrm_FiltroContas : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroContas(QWidget *owner, TDMReport &dmReport, LadoConta::Tipo tipo);

    void BtnImprimirClick() override;

    QGroupBox *GBData;
    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QButtonGroup *RGSituacao;
    QButtonGroup *RgContas = nullptr;
    QButtonGroup *RgBoletos = nullptr;
    QWidget *pnAgenciaBottom;
    QCheckBox *cbBottomGerente;
    QComboBox *cbAgenciaNome;

    // The request the controls make (dates as typed, unchecked).
    PedidoRelatorioContas Pedido() const;

private:
    void ordemMudou();
    void restaurar(const QString &sql);

    TDMReport &m_dmReport;
    const LadoConta &m_lado;
    QString m_agenciaUsuario;
};

class TFrm_FiltroContasReceber : public TFrm_FiltroContas
{
    Q_OBJECT

public:
    TFrm_FiltroContasReceber(QWidget *owner, TDMReport &dmReport)
        : TFrm_FiltroContas(owner, dmReport, LadoConta::Receber)
    {
    }
};

class TFrm_FiltroContasPagar : public TFrm_FiltroContas
{
    Q_OBJECT

public:
    TFrm_FiltroContasPagar(QWidget *owner, TDMReport &dmReport)
        : TFrm_FiltroContas(owner, dmReport, LadoConta::Pagar)
    {
    }
};

// One line per instalment with the sum of the values printed.
class TFrm_RelContas : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelContas(QObject *owner, TDM &dm, const LadoConta &lado);

    rel::Rotulo *LblIntervalo;
    rel::Agregado *RLTotal;
};

class TFrm_RelContasReceber : public TFrm_RelContas
{
    Q_OBJECT

public:
    TFrm_RelContasReceber(QObject *owner, TDM &dm)
        : TFrm_RelContas(owner, dm, LadoConta::De(LadoConta::Receber))
    {
    }
};

class TFrm_RelContasPagar : public TFrm_RelContas
{
    Q_OBJECT

public:
    TFrm_RelContasPagar(QObject *owner, TDM &dm)
        : TFrm_RelContas(owner, dm, LadoConta::De(LadoConta::Pagar))
    {
    }
};
