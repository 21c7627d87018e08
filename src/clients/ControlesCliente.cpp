/*
 * Builds the controls that client screens have in common and places them on a page grid of four
 * columns. GradeCampos keeps a row and column cursor that its methods advance, so the order of the
 * calls is the order on the page. A column grid is made in two steps: GradeColunas stores the
 * wanted names on the widget and MostrarColunas later applies them.
 */
#include "clients/ControlesCliente.h"

#include "common/forms/FuncoesDataSet.h"

#include "platform/ui/DbGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

QLineEdit *EditDoCampo(QWidget *pai, ds::DataSource *fonte, const char *campo)
{
    // Drops the first three characters whatever they are, so "CL_PAI" gives the object name
    // "EdtPAI"; the column's prefix must be three characters long.
    return EditLigado(pai, (QByteArray("Edt") + QByteArray(campo).mid(3)).constData(), fonte, campo);
}

QWidget *AdicionarAba(QTabWidget *abas, const char *nome, const QString &titulo)
{
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(nome));
    abas->addTab(w, titulo);
    return w;
}

QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QPushButton *BotaoConsulta(QWidget *pai, const char *nome)
{
    QPushButton *b = Botao(pai, nome, QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(30);
    return b;
}

QButtonGroup *Radios(QWidget *pai, const char *nome, QHBoxLayout *linha, const QStringList &textos)
{
    auto *g = new QButtonGroup(pai);
    g->setObjectName(QString::fromLatin1(nome));
    for (int i = 0; i < textos.size(); ++i) {
        auto *r = new QRadioButton(textos.at(i), pai);
        r->setObjectName(QString::fromLatin1(nome) + QString::number(i));
        // The id is the position in `textos`, so a caller that binds the group lists its stored
        // values in the same order.
        g->addButton(r, i);
        linha->addWidget(r);
    }
    linha->addStretch();
    return g;
}

GradeCampos::GradeCampos(QWidget *aba)
    : m_aba(aba)
    , m_grade(new QGridLayout)
{
    // The layout is installed on the page, which then owns it and the grid, so a GradeCampos may
    // be a local object. The page must not have a layout yet.
    auto *v = new QVBoxLayout(aba);
    v->addLayout(m_grade);
    v->addStretch();
    m_grade->setColumnStretch(1, 1);
    m_grade->setColumnStretch(3, 1);
}

QLabel *GradeCampos::par(const QString &rotulo, QWidget *controle, bool inteira)
{
    if (inteira && m_coluna != 0)
        quebrar();
    auto *l = new QLabel(rotulo, m_aba);
    l->setBuddy(controle);
    m_grade->addWidget(l, m_linha, m_coluna);
    // Columns 0 and 2 hold labels, 1 and 3 controls. A half pair moves the cursor from 0 to 2, the
    // next one from 2 to 4, which closes the row; a whole pair spans columns 1 to 3 and goes to 4
    // at once.
    m_grade->addWidget(controle, m_linha, m_coluna + 1, 1, inteira ? 3 : 1);
    m_coluna = inteira ? 4 : m_coluna + 2;
    if (m_coluna >= 4)
        quebrar();
    return l;
}

QLabel *GradeCampos::par(const QString &rotulo, QLayout *controles, bool inteira)
{
    auto *w = new QWidget(m_aba);
    controles->setContentsMargins(0, 0, 0, 0);
    w->setLayout(controles);
    return par(rotulo, w, inteira);
}

void GradeCampos::linha(QWidget *w)
{
    if (m_coluna != 0)
        quebrar();
    m_grade->addWidget(w, m_linha, 0, 1, 4);
    quebrar();
}

void GradeCampos::quebrar()
{
    ++m_linha;
    m_coluna = 0;
}

ds::DbGrid *GradeColunas(QWidget *pai, ds::DataSource *fonte, const QStringList &colunas)
{
    auto *grade = new ds::DbGrid(pai);
    grade->setDataSource(fonte);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setProperty("colunas", colunas);
    return grade;
}

void MostrarColunas(ds::DbGrid *grade)
{
    MostrarSoColunas(*grade, grade->property("colunas").toStringList());
    grade->resizeColumnsToContents();
}

