#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

// The base date of instalment generation, asked when the payment method
// says so: shown on the proposed date, "&OK" confirms the picked one.
class TFrm_Cad_Contas_Data : public QDialog
{
    Q_OBJECT

public:
    TFrm_Cad_Contas_Data(QWidget *pai, const QDate &data);

    // The picked date after "&OK", else `data` unchanged.
    static QDate Perguntar(QWidget *pai, const QDate &data);

    QDateEdit *EdtData;
    QPushButton *BtnOk;
};
