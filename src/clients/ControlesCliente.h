#pragma once

#include "common/forms/ControlesEdicao.h"

#include <QString>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QVBoxLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace ds {
class DataSource;
class DbGrid;
}

// The controls the client screens and dialogs build alike.

// An edit bound to a column, named "Edt" and the column without its prefix.
QLineEdit *EditDoCampo(QWidget *pai, ds::DataSource *fonte, const char *campo);

// A new page `nome` at the end of `abas`.
QWidget *AdicionarAba(QTabWidget *abas, const char *nome, const QString &titulo);

// A push button named `nome`.
QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto);
// The look-up button "..." beside a code, out of the Tab order.
QPushButton *BotaoConsulta(QWidget *pai, const char *nome);

// Radio buttons in `linha` (named `nome` and their index), grouped.
QButtonGroup *Radios(QWidget *pai, const char *nome, QHBoxLayout *linha, const QStringList &textos);

// A page of label/control pairs, two pairs a row unless a control spans.
class GradeCampos
{
public:
    explicit GradeCampos(QWidget *aba);
    // Label and control in the next free half row, or a whole row.
    QLabel *par(const QString &rotulo, QWidget *controle, bool inteira = false);
    QLabel *par(const QString &rotulo, QLayout *controles, bool inteira = false);
    void linha(QWidget *w);
    void quebrar();

private:
    QWidget *m_aba;
    QGridLayout *m_grade;
    int m_linha = 0;
    int m_coluna = 0;
};

// A read-only grid over `fonte` showing only `colunas` (after
// MostrarColunas, which runs again whenever the dataset's fields change).
ds::DbGrid *GradeColunas(QWidget *pai, ds::DataSource *fonte, const QStringList &colunas);
void MostrarColunas(ds::DbGrid *grade);

