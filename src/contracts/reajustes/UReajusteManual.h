#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

// A new rent set by hand for the current contract, recorded as an adjustment.
class TFrm_ReajusteManual : public QDialog
{
    Q_OBJECT

public:
    TFrm_ReajusteManual(QWidget *dono, TDM &dm);

    QLineEdit *EdtDescr;
    QLineEdit *EdtValor;
    QLineEdit *EdtData;
    QLineEdit *EdtValorNovo;
    QLineEdit *EdtPercentual;
    QLineEdit *EdtMotivo;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    void BtnOKClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void EdtValorNovoChange();

    TDM &m_dm;
};
