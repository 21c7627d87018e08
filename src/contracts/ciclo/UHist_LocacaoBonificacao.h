#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TDM;

// The bonus periods recorded for one contract.
class Tfrm_locacoesBonificacao_Historico : public QDialog
{
    Q_OBJECT

public:
    Tfrm_locacoesBonificacao_Historico(QWidget *dono, TDM &dm);

    // The contract's code as text; "NULL" when there is none.
    QString CodigoLocacao;

    QLabel *LblLocacao;
    QTableWidget *Grade;
    QPushButton *BtnFechar;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    TDM &m_dm;
};
