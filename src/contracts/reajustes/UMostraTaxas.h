/*
 * Declares a dialog whose caller sets tipo and codigo before showing it, since showEvent is what
 * triggers the reading; it keeps only a reference to the TDM, which must outlive it.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TDM;

// The fee chain of a contract, property or client, read only.
class TFrm_MostraTaxas : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString tipo READ tipo WRITE setTipo)
    Q_PROPERTY(int codigo READ codigo WRITE setCodigo)

public:
    TFrm_MostraTaxas(QWidget *dono, TDM &dm);

    QString tipo() const;
    void setTipo(const QString &tipo);
    int codigo() const;
    void setCodigo(int codigo);

    QLabel *LblTipo;
    QLabel *LblCodigo;
    QLabel *LblCadastro;
    QTableWidget *SGrid;
    QPushButton *BtnOK;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void preencher();

    TDM &m_dm;
};
