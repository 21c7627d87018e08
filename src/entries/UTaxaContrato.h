#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDM;

namespace ds {
class DataSource;
}

// The contract fee of the current rental of `cds_locacoes`, asked after a
// new rental is saved: proposed from the fee settings, written as owner
// debits (one transaction for all of them) on "&Lançar".
class TFrm_TaxaContrato : public QDialog
{
    Q_OBJECT

public:
    TFrm_TaxaContrato(QWidget *dono, TDM &dm);

    ds::DataSource *Ds_LancPro;
    QLineEdit *EdtPercentual;
    QLabel *LblValor;
    QLineEdit *EdtValor;
    QLineEdit *EdtMes;
    QLineEdit *EdtDescricao;
    QLineEdit *DBEdit4;
    QLineEdit *EdtGrupo;
    QPushButton *BtnGrupo;
    QLineEdit *EdtParcelas;
    QGroupBox *DBRLancar;
    QRadioButton *RbPrincipal;
    QRadioButton *RbTodos;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    void reject() override;

private:
    void FormCreate();
    void BtnOKClick();
    void BtnGrupoClick();
    void EdtPercentualExit();
    void EdtValorExit();
    void EdtMesExit();
    void EdtParcelasExit();
    void DBRLancarClick();

    TDM &m_dm;
    QButtonGroup *m_lancar;
};
