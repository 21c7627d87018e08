#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QLineEdit;
class QPushButton;
namespace ds {
class DataSet;
}

// "Boleto Selecionado": the three instruction lines of the current title of
// a title list (RM_CONTA, RM_NOSSONUMERO, RM_INSTRUCAO_1…3), empty lines
// proposed from the title account's slip messages; saved on that title, or
// on every listed title. The caller reads its list again afterwards.
class TFrm_CobrancaBancaria_Instrucao : public QDialog
{
    Q_OBJECT

public:
    TFrm_CobrancaBancaria_Instrucao(const QSqlDatabase &db, ds::DataSet &titulos, QWidget *dono = nullptr);

    void BitBtn1Click();

    QLineEdit *Linha1;
    QLineEdit *Linha2;
    QLineEdit *Linha3;
    QCheckBox *ChkTodos;
    QPushButton *BitBtn1;
    QPushButton *BtnCancelar;

private:
    bool gravar(int conta, const QString &nossoNumero);

    QSqlDatabase m_db;
    ds::DataSet &m_titulos;
};
