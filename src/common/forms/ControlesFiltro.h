#pragma once

#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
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
// Radio buttons numbered in order laid into `caixa`, one under the other or
// side by side, `marcado` checked (none when negative); the group gives the
// choice.
QButtonGroup *PreencherOpcoes(QGroupBox *caixa, const QStringList &textos, int marcado = 0, Qt::Orientation sentido = Qt::Vertical);
// A titled box of radio buttons numbered in order, `marcado` checked, added
// to `destino`; the group gives the choice.
QButtonGroup *GrupoOpcoes(QWidget *dono, const QString &titulo, const QStringList &textos, int marcado, QLayout *destino);
// A "Todos"/"Todas" box, ticked, that disables its choice while ticked.
QCheckBox *CaixaTodos(const QString &texto, QComboBox *escolha, QWidget *pai);
// A named choice box holding `itens`.
QComboBox *Escolha(QWidget *pai, const char *nome, const QStringList &itens);
// The date the filters show in and read from their date boxes.
inline const QString FormatoDataFiltro = QStringLiteral("dd/MM/yyyy");
