#pragma once

#include "platform/core/Currency.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class RevisaoReajustes;

// Corrects a review row's percentage, new rent or notes; one follows the other.
class TFrm_ReajusteAlteracao : public QDialog
{
    Q_OBJECT

public:
    TFrm_ReajusteAlteracao(QWidget *dono, RevisaoReajustes &revisao);
    ~TFrm_ReajusteAlteracao() override;

    QLineEdit *DBEdtPercentual;
    QLineEdit *DBEdtValor;
    QLineEdit *DBEdtObs;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;

    // Apply what was typed; false when it was refused (the edit keeps the focus).
    bool DBEdtPercentualExit();
    bool DBEdtValorExit();
    void BtnGravarClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void editar();
    void mostrarValores();
    bool aplicarDigitado(QLineEdit *edit, const char *campo, void (RevisaoReajustes::*alterar)(Currency));

    RevisaoReajustes &m_revisao;
    bool m_conferindo = false;
};
