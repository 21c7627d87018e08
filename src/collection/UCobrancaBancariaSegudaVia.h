#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "BOLETOS - Emissão de Segunda Via": a new due date (today or later) and
// value (not below the original) for an overdue title's slip. Opens with
// today and the value brought up to today; the caller reads DataVencimento
// and ValorDocumento after an accepted dialog.
class TFrm_CobrancaBancaria_SegundaVia : public QDialog
{
    Q_OBJECT

public:
    TFrm_CobrancaBancaria_SegundaVia(Currency valorOriginal, const QDate &vencimentoOriginal, Currency valorAtualizado,
                                     QWidget *dono = nullptr);

    void BtnOKClick();

    QDate DataVencimento;
    Currency ValorDocumento;

    QLabel *LblValorOriginal;
    QLabel *LblVencimentoOriginal;
    QLineEdit *EdtVencimento;
    QLineEdit *EdtValor;
    QPushButton *BtnOK;

private:
    Currency m_valorOriginal;
};
