#pragma once

#include "contracts/relatorios/ControlesRelatorio.h"

#include "common/reports/UFiltro_Pai.h"
#include "contracts/relatorios/PedidoLocacoes.h"

class QCheckBox;
class QGroupBox;
class TDMReport;

// The six contract listings (values, addresses, phones and guarantors, fire
// insurance, rent-guarantee insurance, kinds of guarantee) over the contract
// frame narrowed by the generic or special filter or the marked contracts.
class TFrm_FiltroLocacoes : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    // The contract query holds the contract frame while the filter lives.
    TFrm_FiltroLocacoes(QWidget *owner, TDMReport &dmReport);

    void BtnImprimirClick() override;
    void BtnMarcadosClick();
    // "Tipo", " Ordem " and "Situação": what each listing shows.
    void RGTipoClick();
    void RGFormatoClick();
    void CBIntervaloDataClick();
    // False (after the message) when the edit holds no integer.
    bool ValidarCodigo(QLineEdit *edit);

    // What the window holds, for the listing.
    PedidoLocacoes Pedido() const;

    QList<QRadioButton *> RGTipo;
    QButtonGroup *RGTipoGrupo;
    QGroupBox *GBFormato;
    QList<QRadioButton *> RGFormato;
    QButtonGroup *RGFormatoGrupo;
    QGroupBox *GBSituacao;
    QList<QRadioButton *> RgSituacao;
    QButtonGroup *RgSituacaoGrupo;
    QGroupBox *GBCodigo;
    QLineEdit *EdtCodigoIni;
    QLineEdit *EdtCodigoFim;
    QGroupBox *GBDatas;
    QLabel *LblDataIni;
    QLabel *LblDataFim;
    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QCheckBox *CBIntervaloData;
    QPushButton *BtnMarcados;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void imprimirLista(const PedidoLocacoes &pedido);
    void imprimirGarantia(const PedidoLocacoes &pedido);
    bool semLinhas(ds::DataSet &linhas);

    TDMReport &m_dmReport;
    QuadroTrocado m_quadro;
};
