#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small controls the filter, selection and payout dialogs share.

// An edit of at most `digitos` digits.
QLineEdit *EditNumero(QWidget *pai, int digitos);
// A date edit with the mask "!99/99/0000;1;_" (or the one given).
QLineEdit *EditData(QWidget *pai, const QString &mascara = QStringLiteral("!99/99/0000;1;_"));
// A button that Enter does not press on its own (the dialogs take Enter).
QPushButton *Botao(QWidget *pai, const QString &texto);
// The bold heading at the top of a dialog.
QLabel *Titulo(QWidget *pai, const QString &texto);
// A "Todos"/"Todas" box, ticked, that disables its choice while ticked.
QCheckBox *CaixaTodos(const QString &texto, QComboBox *escolha, QWidget *pai);
