#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TFrm_RecibosLocacoes;
namespace ds {
class DataSource;
}

// "ITENS - Altera Itens dos Recibos": what is paid of one line of a receipt
// not yet settled; for an adjustment line also its text, its kind and the
// month it is carried to.
class TFrm_AlteraItens : public QDialog
{
    Q_OBJECT

public:
    TFrm_AlteraItens(QWidget *dono, TFrm_RecibosLocacoes &recibos);
    ~TFrm_AlteraItens() override;

    enum { MesAtual, ProximoMes };

    void RGTipoChange();
    void RGMesClick();
    void BtnOKClick();

    QLineEdit *EdtDescr;
    QLineEdit *EdtValor;
    QLineEdit *DBEdit1;
    QGroupBox *CaixaTipo;
    QButtonGroup *RGTipo;
    QGroupBox *CaixaMes;
    QButtonGroup *RGMes;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;

private:
    bool ajuste() const;

    TFrm_RecibosLocacoes &m_recibos;
    ds::DataSource *DsDRecLocTemp;
};
