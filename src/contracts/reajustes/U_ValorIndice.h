#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

// One monthly variation of an index: a new month (proposed after the index's
// last one) or a new value for the current month of the value list.
class TFrm_ValorIndice : public QDialog
{
    Q_OBJECT

public:
    TFrm_ValorIndice(QWidget *dono, TDM &dm, bool incluindo);

    QLabel *LblIndice;
    QLineEdit *EdtMes;
    QLineEdit *EdtValor;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

    void BtnOKClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void EdtMesExit();
    bool mesJaCadastrado(int indice, const QString &mes) const;

    TDM &m_dm;
    bool m_incluindo;
};
