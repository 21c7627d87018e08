#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDM;

namespace ds {
class DataSource;
}

// The vacancy notice of the current contract of `cds_locacoes`: when the
// tenant gave notice, the expected vacancy, and whether the property is
// published with the notice. Contract and property are written together.
class TFrm_AvisoDesocupacao : public QDialog
{
    Q_OBJECT

public:
    TFrm_AvisoDesocupacao(QWidget *dono, TDM &dm);

    ds::DataSource *DtSrc;
    QCheckBox *CbAviso;
    QLineEdit *EdtDataAviso;
    QLineEdit *EdtPrevisao;
    QCheckBox *CbDivulgar;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void BtnOKClick();

    TDM &m_dm;
};
