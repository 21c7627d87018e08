#pragma once

#include <QDate>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QWidget;

// What the sales report filters build their boxes with.

// " 0004 - Ana": a broker's or an agency's list item, the code with four
// digits at least (the code itself goes as the item's data).
QString ItemCodigoNome(int codigo, const QString &nome);

// The "Intervalo de Data" box: its check box over "Inicial" and "Final",
// a year back and today, both enabled only while the box is ticked.
struct IntervaloDatas
{
    QGroupBox *caixa;
    QCheckBox *marca;
    QLineEdit *inicial;
    QLineEdit *final;
};
IntervaloDatas CriarIntervaloDatas(QWidget *dono);

// The date typed in a dd/MM/yyyy box; invalid when it is none.
QDate DataDigitada(const QLineEdit *caixa);
