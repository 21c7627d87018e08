#pragma once

#include "finance/movements/Movimento.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

// The forecast's records as a plain list with their count and totals, read
// from the open movements centre.
class Tfrm_Movimentacoes : public QDialog
{
    Q_OBJECT

public:
    Tfrm_Movimentacoes(QWidget *parent, const QList<Movimento> &movimentos);

    QLineEdit *edtIni;
    QLineEdit *edtFim;
    QTableWidget *DBGrid1;
    QLabel *lbTotalRegistros;
    QLabel *lbTotalReceberPagar;
    QLabel *lbTotalRecebidoPago;
};
