#pragma once

#include "platform/mail/Smtp.h"

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The agency's SMTP account ("EDITAR CONFIGURAÇÕES DE ENVIO"). The stored
// password is never shown nor filled back: an empty box keeps it, the check
// box clears it.
class TFrmConfigurarEmail : public QDialog
{
    Q_OBJECT

public:
    TFrmConfigurarEmail(const QSqlDatabase &db, QWidget *parent = nullptr);

    void BtnGravarClick();
    void BtnTesteClick();

    QLineEdit *EdtServidor;
    QSpinBox *EdtPorta;
    QComboBox *CbSeguranca;
    QLineEdit *EdtUsuario;
    QLineEdit *EdtSenha;
    QCheckBox *CkLimparSenha;
    QLineEdit *EdtRemetente;
    QPushButton *BtnTeste;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;

private:
    // The account as the boxes say, with the stored password where the box is empty.
    Mail::Conta contaDigitada() const;
    bool servidorInformado();

    QSqlDatabase m_db;
    Mail::Conta m_gravada;
};
