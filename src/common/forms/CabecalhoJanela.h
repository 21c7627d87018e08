#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

// The band at the top of a window: its title in bold, four points larger,
// and the program's mark at the right. Gives the title label.
QLabel *CabecalhoJanela(QWidget *janela, QHBoxLayout *faixa, const QString &titulo, const QString &marca);
