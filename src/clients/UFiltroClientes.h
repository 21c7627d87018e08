#pragma once

#include "common/reports/UFiltro_Pai.h"

class QCheckBox;
class QGroupBox;
class TDMReport;

// The client reports' filter: the short list, the birthday list of a date
// interval and one sheet per client, over the report module's clients.
class TFrm_FiltroClientes : public TFrm_FiltroPai
{
    Q_OBJECT

public:
    TFrm_FiltroClientes(QWidget *owner, TDMReport &dmReport);

    enum Tipo { Simplificado, Aniversariantes, Ficha };
    // The registry's "&Relação": the sheet of that one client.
    void AbrirFicha(int codigoCliente);

    void BtnImprimirClick() override;
    void BtnMarcadosClick();
    // " Tipo" and " Seleção": what each report type asks for.
    void RGTipoClick();

    QList<QRadioButton *> RGTipo;
    QButtonGroup *RGTipoGrupo;
    QGroupBox *GBIntervalo;
    QLineEdit *EdtDataIni;
    QLineEdit *EdtDataFim;
    QList<QRadioButton *> RGSelecao;
    QButtonGroup *RGSelecaoGrupo;
    QList<QRadioButton *> rgClientes;
    QButtonGroup *rgClientesGrupo;
    QCheckBox *CBQuebra;
    QPushButton *BtnMarcados;

private:
    void imprimirAniversariantes();

    TDMReport &m_dmReport;
};
