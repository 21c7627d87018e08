#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDM;

namespace ds {
class DataSource;
}

// The guarantee of the current contract of `cds_locacoes`: whether the owner
// is paid before the tenant pays, and for how many months.
class TFrm_Cad_LocacoesGarantia : public QDialog
{
    Q_OBJECT
    // The registry opens the dialog ticking the box.
    Q_PROPERTY(bool comGarantia READ comGarantia WRITE setComGarantia)

public:
    TFrm_Cad_LocacoesGarantia(QWidget *dono, TDM &dm);

    bool comGarantia() const;
    void setComGarantia(bool marcar);

    ds::DataSource *DtSrc;
    QCheckBox *CBGarantia;
    QLineEdit *EdtPeriodo;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;

public slots:
    void reject() override;
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void BtnGravarClick();
    void LimparPeriodoSemGarantia();

    TDM &m_dm;
};
