#pragma once

#include <QDialog>

class QLabel;

// The about box: the program's title and version, and the agency's corporate
// name, city and state from the settings row.
class TFrmSobre : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSobre(QWidget *parent = nullptr);

    QLabel *Label4;
    QLabel *LabelEmpresa;
    QLabel *LabelCidade;
    QLabel *Label5;
};
