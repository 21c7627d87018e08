#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TDM;

namespace ds {
class DataSource;
}

// The termination fine's settings of the current contract of `cds_locacoes`:
// whether a fine is charged, its amount and the months of occupation after
// which one rent is charged instead.
class TFrm_MultaRescisoria : public QDialog
{
    Q_OBJECT

public:
    TFrm_MultaRescisoria(QWidget *dono, TDM &dm);

    ds::DataSource *DtSrc;
    QCheckBox *DBCheckBox1;
    QWidget *Painel;
    QLineEdit *EdtValor;
    QLineEdit *DBEdit1;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;

    void AtualizarPainel();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void DtSrcDataChange();
    void BtnGravarClick();
    void BtnCancelarClick();
    void DBEdit1Exit();

    TDM &m_dm;
};
