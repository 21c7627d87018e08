#pragma once

#include <QDialog>

class QLabel;
class TDM;

// The about box: the program's title and version, and the agency's corporate
// name, city and state from the settings row of `dm` (by default the main
// window's data module; without either those labels stay empty).
class TFrmSobre : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSobre(QWidget *parent = nullptr, TDM *dm = nullptr);

    QLabel *Label4;
    QLabel *LabelEmpresa;
    QLabel *LabelCidade;
    QLabel *Label5;
};
