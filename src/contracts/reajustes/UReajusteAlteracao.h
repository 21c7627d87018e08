#pragma once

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

    void DBEdtPercentualExit();
    void DBEdtValorExit();
    void BtnGravarClick();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void editar();
    void mostrarValores();

    RevisaoReajustes &m_revisao;
};
