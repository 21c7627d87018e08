#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QListWidget;
class QPushButton;

// "Conta para Geração da Remessa": the account whose remittance file is to
// be written, chosen from the accounts the caller lists (code and label; the
// code is kept with its line, whatever its length).
class TFrm_CobrancaBancaria_SelecionaConta : public QDialog
{
    Q_OBJECT

public:
    TFrm_CobrancaBancaria_SelecionaConta(const QList<QPair<int, QString>> &contas, QWidget *dono = nullptr);

    void BtnOKClick();
    // The chosen account once the dialog closed with OK.
    int ContaRemessa = -1;

    QListWidget *LBConta;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

protected:
    void showEvent(QShowEvent *evento) override;
};
