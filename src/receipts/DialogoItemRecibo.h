#pragma once

#include <QString>

class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TFrm_RecibosLocacoes;
namespace ds {
class Field;
}

// What the two item dialogs of the receipts form share: caption and bold
// heading, the description edit, "&Gravar" and "&Cancelar" (Enter presses
// neither), and the layout around the dialog's own fields.
struct DialogoItemRecibo
{
    QLineEdit *EdtDescr;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;
    QFormLayout *campos;  // the dialog's labelled fields, the description among them
    QVBoxLayout *caixas;  // boxes below the fields, above the buttons
};

DialogoItemRecibo MontarDialogoItem(QDialog *dialogo, const QString &nome, const QString &titulo, const QString &cabecalho,
                                    const QString &dicaDescricao);

// An edit of an item dialog, named, with its hint.
QLineEdit *EditItem(QDialog *dialogo, const char *nome, const QString &dica);

// A field of the receipts form's current item.
ds::Field &CampoItem(TFrm_RecibosLocacoes &recibos, const char *campo);
