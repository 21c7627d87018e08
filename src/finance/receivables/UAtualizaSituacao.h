#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QButtonGroup;
class QPushButton;
class QRadioButton;

// "Situação": opens, interrupts (asking the reason) or finalises a
// receivable; "&Gravar" writes the account and its open instalments together.
class TFrm_AtualizaSituacao : public QDialog
{
    Q_OBJECT

public:
    TFrm_AtualizaSituacao(QWidget *pai, const QSqlDatabase &db, int conta, const QString &situacao);

    QButtonGroup *RGSituacao;
    QPushButton *BtnGravar;
    QPushButton *BtnVoltar;

private:
    void BtnGravarClick();

    QSqlDatabase m_db;
    int m_conta;
};
