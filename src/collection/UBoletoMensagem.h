#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TDM;
namespace ds {
class DataSource;
}

// "Boletos - Mensagem Instruções": the main account's three slip message
// lines and whether the rental's code and address go with them, typed into
// the main settings row; the configuration window saves them with the rest.
class TFrm_BoletoMensagem : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_BoletoMensagem(TDM &dm, QWidget *parent = nullptr);

    QLineEdit *Linha1 = nullptr;
    QLineEdit *Linha2 = nullptr;
    QLineEdit *Linha3 = nullptr;
    QCheckBox *CodigoLocacao = nullptr;
    QCheckBox *Endereco = nullptr;
    QPushButton *BtnOK = nullptr;

    void BtnOKClick();

private:
    ds::DataSource *m_fonte = nullptr;
};
