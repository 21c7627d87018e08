#pragma once

#include "common/reports/UFiltro_Pai.h"
#include "properties/reports/ConsultaRelatorioImoveis.h"

#include <QVariant>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDMReport;

// "IMÓVEIS - Relatório": the property reports (list, sheet, agents,
// simplified, situation, sale-listing validity) over the report dataset,
// narrowed by status, offer, agent, registration dates, IPTU and the
// registry's marked properties. The registry opens it on one property
// through the properties tipoRelatorio, ordem, codigoInicial, codigoFinal.
class TFrm_FiltroImoveis : public TFrm_FiltroPai
{
    Q_OBJECT
    Q_PROPERTY(int tipoRelatorio MEMBER m_tipoPedido)
    Q_PROPERTY(int ordem MEMBER m_ordemPedida)
    Q_PROPERTY(QVariant codigoInicial MEMBER m_codigoInicial)
    Q_PROPERTY(QVariant codigoFinal MEMBER m_codigoFinal)

public:
    TFrm_FiltroImoveis(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;
    void RGTipoClick();
    void CbSimplificadoClick();
    void RadioGroup1Click();
    void BtnMarcadosClick();

    // What the screen holds.
    ConsultaRelatorioImoveis Consulta() const;

    QButtonGroup *RGTipo;
    QButtonGroup *RGSelecao;
    QButtonGroup *RGOferta;
    QButtonGroup *RGPara;
    QButtonGroup *RadioGroup1;
    QButtonGroup *rgIsentoIPTU;
    QLineEdit *MaskEdit5;
    QLineEdit *MaskEdit1;
    QCheckBox *CBQuebra;
    QCheckBox *CBOcultarProp;
    QCheckBox *CbSimplificado;
    QLabel *LblAgenciador;
    QComboBox *CbAgenciador;
    QPushButton *BtnMarcados;
    QGroupBox *GBOpcoes;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void ajustarTamanho();
    QGroupBox *caixa(QButtonGroup *grupo) const;
    void CarregarAgenciadores();
    void imprimir(const ConsultaRelatorioImoveis &consulta);

    TDMReport &m_dmReport;
    int m_tipoPedido = -1;
    int m_ordemPedida = -1;
    QVariant m_codigoInicial;
    QVariant m_codigoFinal;
};
