#pragma once

#include "platform/core/Currency.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace ds {
class MemDataSet;
}

// "TÍTULO - Dados": the current assembled title's due date and discount.
// A changed discount moves the value with it, so that value less discount
// stays what it was. Closing any other way leaves the title as it was.
class TFrmRemessaBancoAlteraData : public QDialog
{
    Q_OBJECT

public:
    TFrmRemessaBancoAlteraData(ds::MemDataSet &titulos, QWidget *dono = nullptr);

    void BtnOKClick();

    QLabel *LblNossoNumero;
    QLabel *LblSacado;
    QLabel *LblCidade;
    QLabel *LblEstado;
    QLabel *LblEndereco;
    QLabel *LblValor;
    QLineEdit *EdtVencimento;
    QLineEdit *EdtDesconto;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;

private:
    ds::MemDataSet &m_titulos;
    Currency m_descontoInicial;
};
