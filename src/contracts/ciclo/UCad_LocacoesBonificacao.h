#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDM;

namespace ds {
class DataSource;
class FieldBinding;
}

// The bonus of the current contract of `cds_locacoes`: its percentage and
// value (the fee follows on the rent net of the bonus), an optional period
// recorded in the bonus history, and an optional grace in days.
class TFrm_Cad_LocacoesBonificacao : public QDialog
{
    Q_OBJECT

public:
    TFrm_Cad_LocacoesBonificacao(QWidget *dono, TDM &dm);

    ds::DataSource *DtSrc;
    QLineEdit *EdtBonif;
    QLineEdit *EdtBonifValor;
    QCheckBox *CbPeriodo;
    QLineEdit *EdtMesInicio;
    QLineEdit *EdtPeriodo;
    QCheckBox *CbCarencia;
    QLineEdit *EdtCarencia;
    QLineEdit *EdtCodigo;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;
    QPushButton *BtnHistorico;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void EdtBonifExit();
    void EdtBonifValorExit();
    void CbPeriodoClick(bool marcado);
    void CbCarenciaClick(bool marcado);
    void BtnGravarClick();
    void BtnHistoricoClick();

    TDM &m_dm;
    ds::FieldBinding *m_bonif;
    ds::FieldBinding *m_bonifValor;
    bool m_periodoAlterado = false;
};
