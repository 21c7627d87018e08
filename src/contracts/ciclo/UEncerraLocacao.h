#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDM;

namespace ds {
class DataSource;
}

// Closes the current contract of `cds_locacoes`: the closing date, whether
// it was terminated early, the owner shares copied again, the property's
// notice cleared and its asking rent carried over, all in one write with the
// contract; then the termination agreement for a terminated contract.
class TFrm_EncerraLocacao : public QDialog
{
    Q_OBJECT

public:
    TFrm_EncerraLocacao(QWidget *dono, TDM &dm);

    ds::DataSource *DtSrc;
    QLineEdit *EdtData;
    QCheckBox *CbRescindido;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void BtnOKClick();
    void LabelRescindidoClick();

    TDM &m_dm;
};
