#pragma once

#include "platform/core/Currency.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDM;

namespace ds {
class DataSource;
class DbGrid;
class MemDataSet;
}

// Turns the early termination of the current contract of `cds_locacoes`
// into tenant and owner entries: the rent of the last days and the fine,
// in parcels the user may edit, written on "Aplicar Acordo".
class TFrm_RescisaoLocacao : public QDialog
{
    Q_OBJECT

public:
    TFrm_RescisaoLocacao(QWidget *dono, TDM &dm);
    ~TFrm_RescisaoLocacao() override;

    QGroupBox *gbCritica;
    QListWidget *ListaCriticas;
    // Tenant side.
    QLineEdit *EdtProporcional;
    QLineEdit *EdtMulta;
    QLineEdit *EdtParcelasLoc;
    QLineEdit *EdtValorParcelaLoc;
    QLineEdit *EdtDiaLoc;
    QLineEdit *EdtDescricaoLoc;
    // Owner side.
    QLineEdit *EdtTaxa;
    QLineEdit *EdtTotalPro;
    QLineEdit *EdtParcelasPro;
    QLineEdit *EdtValorParcelaPro;
    QLineEdit *EdtDiaPro;
    QLineEdit *EdtDescricaoPro;
    QLineEdit *EdtMesRef;
    QCheckBox *CbDimob;

    ds::MemDataSet *cds_LancLoc;
    ds::MemDataSet *cds_lancpro;
    ds::DbGrid *GridLocatario;
    ds::DbGrid *GridProprietario;
    QPushButton *BtnGerar;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;

    void CalcularValores();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void BtnGerarClick();
    void BtnGravarClick();
    void GerarParcelasLocatario();
    void GerarParcelasProprietario();
    // A due day left in an edit: 1 to 28, else the contract's own is put back.
    void ConferirDia(QLineEdit *edit, const char *campoContrato);

    TDM &m_dm;
    ds::DataSource *m_fonteLoc;
    ds::DataSource *m_fontePro;
    Currency m_totalLocatario;
    Currency m_totalProprietario;
};
